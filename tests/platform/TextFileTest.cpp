#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(TextFile, DecodesUtf8Utf16AndFallsBackToWindows1252)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"plain ascii", "Doe, Jane", QStringLiteral("Doe, Jane")},
        {"utf-8", "M\xC3\xBCller", QStringLiteral("Müller")},
        {"utf-8 with bom", "\xEF\xBB\xBFM\xC3\xBCller", QStringLiteral("Müller")},
        {"utf-16 le with bom", QByteArray("\xFF\xFEM\x00\xFC\x00", 6), QStringLiteral("Mü")},
        {"utf-16 be with bom", QByteArray("\xFE\xFF\x00M\x00\xFC", 6), QStringLiteral("Mü")},
        // 0x80 and 0x92 are the euro sign and a right quote in Windows-1252, not Latin-1 controls.
        {"windows-1252", "M\xFC" "ller \x80 O\x92" "Brien", QString::fromUtf8("Müller € O’Brien")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.text) << c.name;
}

// Every byte where Windows-1252 and Latin-1 part, against the system's own
// converter; the five bytes that code page leaves unassigned stay the control
// characters of the same value.
TEST(TextFile, EveryByteFrom0x80To0x9FDecodesAsWindows1252)
{
    QStringDecoder reference("windows-1252");
    ASSERT_TRUE(reference.isValid());
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        const QByteArray bytes(1, char(byte));
        const QString expected = reference(bytes);
        EXPECT_EQ(DecodeWindows1252(bytes), expected) << "byte 0x" << std::hex << byte;
        // A file that is not UTF-8 takes the same road.
        EXPECT_EQ(DecodeText("a" + bytes), u'a' + expected) << "byte 0x" << std::hex << byte;
    }
}

TEST(TextFile, EncodesUnicodeAsUtf16LittleEndianWithMark)
{
    EXPECT_EQ(EncodeText(QStringLiteral("Aé"), TextEncoding::Unicode), QByteArray("\xFF\xFE" "A\x00\xE9\x00", 6));
    EXPECT_EQ(EncodeText(QStringLiteral("Aé"), TextEncoding::SystemCodePage), QByteArray("A\xC3\xA9"));
}

TEST(TextFile, SplitsCrLfAndLfAlikeKeepingALastLineWithoutItsEnd)
{
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\nb\nc")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitTextLines(QString()), QStringList());
    EXPECT_EQ(JoinCrLfLines({"a", "b"}), QStringLiteral("a\r\nb\r\n"));
}

TEST(TextFile, FindsNamesWithoutRegardToCaseAndReadsBackslashAsSeparator)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Station1"));
    Write(dir.path() + QStringLiteral("/Station1/Log.txt"), "x");

    EXPECT_EQ(ResolvePath(dir.path() + QStringLiteral("\\STATION1\\LOG.TXT")),
              dir.path() + QStringLiteral("/Station1/Log.txt"));
    EXPECT_EQ(FindFileCaseBlind(dir.path() + QStringLiteral("/station1/"), QStringLiteral("log.TXT")),
              dir.path() + QStringLiteral("/Station1/Log.txt"));
    // A file that does not exist yet keeps the name the caller gave.
    EXPECT_EQ(ResolvePath(dir.path() + QStringLiteral("/station1/NAMES.TXT")),
              dir.path() + QStringLiteral("/Station1/NAMES.TXT"));
    ASSERT_TRUE(ReadTextFile(dir.path() + QStringLiteral("/STATION1/log.txt")).has_value());
    EXPECT_FALSE(ReadTextFile(dir.path() + QStringLiteral("/missing.txt")).has_value());
}

TEST(TextFile, RewriteReplacesTheFileWholeAndAFailedOneLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/NAMES.TXT");
    Write(path, "old\r\n");
    ASSERT_TRUE(RewriteFile(path, "new\r\n"));
    EXPECT_EQ(ReadTextFile(path).value(), QStringLiteral("new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"NAMES.TXT"}) << "no temporary file left";

    QString error;
    EXPECT_FALSE(RewriteFile(dir.path() + QStringLiteral("/no/such/dir/file.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadTextFile(path).value(), QStringLiteral("new\r\n"));
}
