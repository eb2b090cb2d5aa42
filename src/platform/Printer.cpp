/*
 * Gathers printed lines into a document, page by page, and hands it to the derived class's print()
 * when it ends. A line or page break outside a document begins one, and beginning one while
 * another is open ends that one first, so at most one is being gathered.
 */
#include "platform/Printer.h"

#include <algorithm>

QStringList PrintDocument::lines() const
{
    QStringList all;
    for (const QStringList& page : pages)
        all += page;
    return all;
}

void DocumentPrinter::beginDocument(const QString& jobName, int copies)
{
    if (inDocument_)
        endDocument();
    // The one empty page gives printLine() a last page to append to.
    document_ = PrintDocument{jobName, std::max(copies, 1), fontName_, fontSize_, orientation_, {QStringList()}};
    inDocument_ = true;
}

bool DocumentPrinter::printLine(const QString& text)
{
    if (!inDocument_)
        beginDocument(QStringLiteral("Tolvane"), 1);
    document_.pages.back().append(text);
    return true;
}

void DocumentPrinter::newPage()
{
    if (!inDocument_)
        beginDocument(QStringLiteral("Tolvane"), 1);
    document_.pages.emplace_back();
}

int DocumentPrinter::pageCount() const
{
    return inDocument_ ? countPages(document_) * document_.copies : 0;
}

bool DocumentPrinter::endDocument(const PageProgress& progress)
{
    error_.clear();
    cancelled_ = false;
    writtenFiles_.clear();
    if (!inDocument_)
        return true;
    // The document is moved out and the state reset before print() runs, so it is gone whatever
    // the result.
    inDocument_ = false;
    const PrintDocument document = std::move(document_);
    document_ = PrintDocument{};
    const PrintResult result = print(document, progress, error_);
    cancelled_ = result == PrintResult::Cancelled;
    return result == PrintResult::Printed;
}

int CountPages(const PrintDocument& document, int linesPerPage)
{
    linesPerPage = std::max(linesPerPage, 1);
    int pages = 0;
    // At 60 lines a page, 61 lines give (61 + 59) / 60 = 2 pages; an empty page gives 0, raised to
    // 1.
    for (const QStringList& page : document.pages)
        pages += std::max(1, int((page.size() + linesPerPage - 1) / linesPerPage));
    return pages;
}

void DocumentPrinter::abortDocument()
{
    inDocument_ = false;
    document_ = PrintDocument{};
}
