/*
 * Runs poppler's command line tools on a PDF and picks the results out of their standard output. A
 * tool that fails is recorded as a test failure and yields an empty string, so the callers return
 * empty text, -1 or no words and the test goes on.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString Poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // Covers a tool that cannot be started, one that outlasts QProcess's default wait of 30
    // seconds, and one that reports an error.
    if (!process.waitForFinished() || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " could not read " << arguments.join(u' ').toStdString()
                      << " (poppler-utils installed?)";
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString PdfText(const QString& path)
{
    return Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

int PdfPageCount(const QString& path)
{
    const QString info = Poppler(QStringLiteral("pdfinfo"), {path});
    const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
    // Skips the 6 characters of the label and takes the rest of that line: "Pages:   3" gives 3.
    return at < 0 ? -1 : info.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
}

std::vector<PdfWord> PdfWords(const QString& path)
{
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    const QString html = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // The words of all pages go into one list without a page number, so boxes from different pages
    // can overlap.
    for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.push_back({match.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}
