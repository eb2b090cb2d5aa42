#include "platform/Printer.h"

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

bool DocumentPrinter::endDocument()
{
    if (!inDocument_)
        return true;
    inDocument_ = false;
    const PrintDocument document = std::move(document_);
    document_ = PrintDocument{};
    error_.clear();
    return print(document, error_);
}

void DocumentPrinter::abortDocument()
{
    inDocument_ = false;
    document_ = PrintDocument{};
}
