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
    // clang-format off
    const Case cases[] = {
        {"plain ascii", "Doe, Jane", QStringLiteral("Doe, Jane")},
        {"utf-8", "M\xC3\xBCller", QStringLiteral("Müller")},
        {"utf-8 with bom", "\xEF\xBB\xBFM\xC3\xBCller", QStringLiteral("Müller")},
        {"utf-16 le with bom", QByteArray("\xFF\xFEM\x00\xFC\x00", 6), QStringLiteral("Mü")},
        {"utf-16 be with bom", QByteArray("\xFE\xFF\x00M\x00\xFC", 6), QStringLiteral("Mü")},
        // 0x80 and 0x92 are the euro sign and a right quote in Windows-1252, not Latin-1 controls.
        {"windows-1252", "M\xFC" "ller \x80 O\x92" "Brien", QString::fromUtf8("Müller € O’Brien")},
    };
    // clang-format on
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
    EXPECT_EQ(EncodeText(QStringLiteral("Aé"), TextEncoding::Unicode), QByteArray("\xFF\xFE"
                                                                                  "A\x00\xE9\x00",
                                                                                  6));
    EXPECT_EQ(EncodeText(QStringLiteral("Aé"), TextEncoding::SystemCodePage), QByteArray("A\xC3\xA9"));
}

TEST(TextFile, SplitsCrLfAndLfAlikeKeepingALastLineWithoutItsEnd)
{
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\nb\nc")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitTextLines(QString()), QStringList());
    EXPECT_EQ(JoinCrLfLines({"a", "b"}), QStringLiteral("a\r\nb\r\n"));
}

// Read line by line, a file gives the lines of its whole decoding, and a line's
// bytes are its characters wherever it is ASCII.
TEST(TextFile, LinesReadOneByOneAreTheLinesOfTheWholeFilesDecoding)
{
    const auto utf16 = [](const QString& text, bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            bytes += bigEndian ? QByteArray{high, low} : QByteArray{low, high};
        }
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // clang-format off
    const Case cases[] = {
        {"empty", ""},
        {"a byte order mark alone", "\xEF\xBB\xBF"},
        {"CR LF and LF mixed, empty lines, a last line without its end", "a\r\n\nb\n\r\nc,d"},
        {"a lone CR stays in its line", "a\rb\r\n"},
        {"a UTF-8 line among ASCII lines", "Berg\r\nM\xC3\xBCller\r\nLind\r\n"},
        // One byte that is not UTF-8 makes the whole file Windows-1252, also a line
        // that would be UTF-8 by itself.
        {"a Windows-1252 line among ASCII lines", "Berg\r\nM\xFCller\r\nJos\xC3\xA9\r\n"},
        {"a UTF-8 sequence cut at the end", "Berg\r\nM\xC3"},
        {"an overlong UTF-8 form", "Berg\r\n\xC0\xAF\r\n"},
        {"a UTF-8 surrogate", "Berg\r\n\xED\xA0\x80\r\n"},
        // Only the text's start loses a mark: after the file's own, one more.
        {"two marks at the start", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" "Berg\r\n"},
        {"a mark at a later line's start", "Berg\r\n\xEF\xBB\xBFLind\r\n"},
        {"a mark without a file mark", "\xEF\xBB\xBF" "Berg\r\n\xEF\xBB\xBFLind"},
        {"a mark in a Windows-1252 file", "\xEF\xBB\xBF\xEF\xBB\xBFM\xFCller\r\n"},
        {"UTF-16 little endian", utf16(QStringLiteral("Berg\r\nMüller\nLind"), false)},
        {"UTF-16 big endian", utf16(QStringLiteral("Berg\r\nMüller\r\n"), true)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileLines lines(c.bytes);
        QStringList read;
        while (lines.next()) {
            const QString text = lines.text().toString();
            read.append(text);
            EXPECT_EQ(lines.utf16(), c.bytes.startsWith("\xFF\xFE") || c.bytes.startsWith("\xFE\xFF"));
            if (!lines.utf16() && IsAsciiLine(lines.bytes())) {
                EXPECT_EQ(QLatin1StringView(lines.bytes().data(), lines.bytes().size()), text);
            }
        }
        EXPECT_EQ(read, SplitTextLines(DecodeText(c.bytes)));
    }
}

// The bytes are looked at eight at a time and the last ones in a word that
// overlaps those seen: a byte past ASCII at every place of every short length.
TEST(TextFile, AByteAsciiDoesNotHoldIsFoundAtEveryPlace)
{
    for (qsizetype size = 0; size <= 40; ++size) {
        const QByteArray ascii(size, '\x7f');
        EXPECT_TRUE(IsAsciiLine(ascii)) << size;
        for (qsizetype at = 0; at < size; ++at) {
            QByteArray line = ascii;
            line[at] = '\x80';
            EXPECT_FALSE(IsAsciiLine(line)) << size << " " << at;
        }
    }
}

TEST(TextFile, ReadingBytesReusesTheRoomAndTellsAFileThatCannotBeOpened)
{
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.txt"));
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    Write(large, QByteArray(100000, 'x'));
    Write(small, "abc\r\n");
    QByteArray bytes;
    bool opened = false;
    ASSERT_TRUE(ReadFileBytes(large, bytes, &opened));
    EXPECT_TRUE(opened);
    EXPECT_EQ(bytes, QByteArray(100000, 'x'));
    const char* const room = bytes.constData();
    ASSERT_TRUE(ReadFileBytes(small, bytes));
    EXPECT_EQ(bytes, "abc\r\n");
    EXPECT_EQ(bytes.constData(), room);
    EXPECT_FALSE(ReadFileBytes(dir.filePath(QStringLiteral("missing.txt")), bytes, &opened));
    EXPECT_FALSE(opened);
    EXPECT_EQ(ReadTextFile(dir.filePath(QStringLiteral("missing.txt"))), std::nullopt);
    EXPECT_EQ(ReadTextFile(small), QStringLiteral("abc\r\n"));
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
