#pragma once

#include <QString>

// What poppler's tools read out of a PDF; a test failure when they cannot.

// The text of every page, laid out as printed (pdftotext -layout).
QString PdfText(const QString& path);
// The number of pages (pdfinfo); -1 when it cannot be read.
int PdfPageCount(const QString& path);
