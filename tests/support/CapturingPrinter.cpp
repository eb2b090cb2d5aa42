#include "support/CapturingPrinter.h"

bool CapturingPrinter::setFontName(const QString& name)
{
    if (name.isEmpty() || rejectedFonts_.contains(name))
        return false;
    takeFontName(name);
    return true;
}

bool CapturingPrinter::setFontSize(double points)
{
    if (!(points > 0))
        return false;
    takeFontSize(points);
    return true;
}

bool CapturingPrinter::printLine(const QString& text)
{
    return !failLine_ && DocumentPrinter::printLine(text);
}

bool CapturingPrinter::endDocument()
{
    ++endCalls_;
    // A broken printer fails even when it has nothing to print.
    return DocumentPrinter::endDocument() && !failEnd_;
}

void CapturingPrinter::abortDocument()
{
    if (inDocument())
        ++aborted_;
    DocumentPrinter::abortDocument();
}

bool CapturingPrinter::print(const PrintDocument& document, QString& error)
{
    if (failEnd_) {
        error = QStringLiteral("The test printer is broken");
        return false;
    }
    documents_.push_back(document);
    return true;
}
