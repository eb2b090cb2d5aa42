/*
 * Lets a test break single steps of printing while the DocumentPrinter base does the rest. Refused
 * fonts and sizes never reach the base. A document handed to print is kept only after its progress
 * callback has accepted every page.
 */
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
    // Written this way round so that NaN is refused too.
    if (!(points > 0))
        return false;
    takeFontSize(points);
    return true;
}

bool CapturingPrinter::printLine(const QString& text)
{
    return !failLine_ && DocumentPrinter::printLine(text);
}

bool CapturingPrinter::endDocument(const PageProgress& progress)
{
    // Counted before the outcome is known, so failed and cancelled calls count as well.
    ++endCalls_;
    // A broken printer fails even when it has nothing to print.
    return DocumentPrinter::endDocument(progress) && !failEnd_;
}

void CapturingPrinter::abortDocument()
{
    // Asked before the base aborts; an abort with no document in progress is not counted.
    if (inDocument())
        ++aborted_;
    DocumentPrinter::abortDocument();
}

CapturingPrinter::PrintResult CapturingPrinter::print(const PrintDocument& document, const PageProgress& progress,
                                                      QString& error)
{
    if (failEnd_) {
        error = QStringLiteral("The test printer is broken");
        return PrintResult::Failed;
    }
    // Progress runs over all copies: 3 pages in 2 copies report 1 to 6 of 6.
    const int pages = countPages(document) * document.copies;
    for (int page = 1; page <= pages; ++page)
        if (progress && !progress(page, pages))
            return PrintResult::Cancelled;
    documents_.push_back(document);
    // The number is taken after the document is kept, so the first file is print-1.pdf and a
    // cancelled document uses up no number.
    if (!filesDirectory_.isEmpty())
        noteWrittenFile(filesDirectory_ + QStringLiteral("/print-%1.pdf").arg(documents_.size()));
    return PrintResult::Printed;
}
