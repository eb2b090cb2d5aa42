#pragma once

#include <QRectF>
#include <QString>

#include <vector>

// What poppler's tools read out of a PDF; a test failure when they cannot.

// The text of every page, laid out as printed (pdftotext -layout).
QString PdfText(const QString& path);
// The number of pages (pdfinfo); -1 when it cannot be read.
int PdfPageCount(const QString& path);

// A word and where it lands on its page, in points from the paper's top left (pdftotext -bbox).
struct PdfWord {
    QString text;
    QRectF box;
};
std::vector<PdfWord> PdfWords(const QString& path);
