#include "reports/LogFileReader.h"

#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

QStringList ReadAll(LogFileReader& reader)
{
    QStringList lines;
    QStringView line;
    while (reader.readLine(line))
        lines.append(line.toString());
    return lines;
}

} // namespace

TEST(LogFileReader, GivesTheSameLinesWhateverTheChunksTheFileIsReadIn)
{
    TestProgram test;
    // CR LF and LF ends, an empty line, a UTF-8 and a Windows-1252 line, no end after the last.
    const QByteArray bytes("first\r\nsecond\n\r\nM\xc3\xbcller, J\r\nM\xfcller, J\r\nlast");
    test.writeFile(QStringLiteral("LOG.TXT"), bytes);
    const QStringList expected{QStringLiteral("first"),     QStringLiteral("second"),    QString(),
                               QStringLiteral("Müller, J"), QStringLiteral("Müller, J"), QStringLiteral("last")};
    for (qint64 chunk = 1; chunk <= bytes.size() + 1; ++chunk) {
        LogFileReader reader(test.path(QStringLiteral("log.txt")), chunk);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_EQ(ReadAll(reader), expected) << "chunks of " << chunk;
        EXPECT_FALSE(reader.failed());
    }
}

TEST(LogFileReader, AnEmptyOrMissingFileHasNoLines)
{
    TestProgram test;
    test.writeFile(QStringLiteral("LOG.TXT"), QByteArray());
    LogFileReader empty(test.path(QStringLiteral("LOG.TXT")));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_TRUE(ReadAll(empty).isEmpty());
    LogFileReader missing(test.path(QStringLiteral("NONE.TXT")));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(ReadAll(missing).isEmpty());
}
