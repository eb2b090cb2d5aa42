#include "support/CapturingPrinter.h"

QStringList CapturingPrinter::Document::lines() const
{
    QStringList all;
    for (const QStringList& page : pages)
        all += page;
    return all;
}

bool CapturingPrinter::setFontName(const QString& name)
{
    if (name.isEmpty() || rejectedFonts_.contains(name))
        return false;
    fontName_ = name;
    return true;
}

bool CapturingPrinter::setFontSize(double points)
{
    if (!(points > 0))
        return false;
    fontSize_ = points;
    return true;
}

void CapturingPrinter::beginDocument(const QString& jobName, int copies)
{
    if (inDocument_)
        endDocument();
    current_ = Document{jobName, std::max(copies, 1), fontName_, fontSize_, orientation_, {QStringList()}};
    inDocument_ = true;
}

bool CapturingPrinter::printLine(const QString& text)
{
    if (failLine_) {
        error_ = QStringLiteral("The test printer refuses lines");
        return false;
    }
    if (!inDocument_)
        beginDocument(QStringLiteral("Tolvane"), 1);
    current_.pages.back().append(text);
    return true;
}

void CapturingPrinter::newPage()
{
    if (!inDocument_)
        beginDocument(QStringLiteral("Tolvane"), 1);
    current_.pages.emplace_back();
}

bool CapturingPrinter::endDocument()
{
    ++endCalls_;
    if (!inDocument_)
        return !failEnd_;
    inDocument_ = false;
    if (failEnd_) {
        error_ = QStringLiteral("The test printer is broken");
        return false;
    }
    documents_.push_back(std::move(current_));
    return true;
}

void CapturingPrinter::abortDocument()
{
    if (inDocument_)
        ++aborted_;
    inDocument_ = false;
}
