// The names file read a block at a time reads the same rows and outcome as its text
// read at once, wherever the blocks cut it.
#include "NamesFileFixture.h"

#include "platform/TextFile.h"
#include "settings/NamesFileFormat.h"

#include <QBuffer>
#include <QDir>

namespace {

const QDate Today(2026, 12, 15);

// Everything a row holds, as one text to compare.
QStringList RowTexts(const std::vector<EmployeeRecord>& rows)
{
    QStringList texts;
    for (const EmployeeRecord& row : rows)
        texts.append(row.EmployeeFullName + u'|' + row.EmployeeBadge + u'|' + FormatNamesLine(row));
    return texts;
}

struct Read {
    NamesFileReading reading;
    QStringList rows;
};

Read ReadAtOnce(const QByteArray& bytes, const Settings& settings)
{
    std::vector<EmployeeRecord> rows;
    const NamesFileReading reading = ReadNamesText(DecodeText(bytes), rows, settings, Today);
    return {reading, RowTexts(rows)};
}

// Read with the threads given for a file of any size.
Read ReadInBlocks(const QByteArray& bytes, qint64 blockBytes, const Settings& settings, int threads = 1)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    std::vector<EmployeeRecord> rows;
    const NamesFileReading reading =
        ReadNamesFile(buffer, blockBytes, rows, settings, Today, NamesParseThreads{threads, 0});
    return {reading, RowTexts(rows)};
}

void ExpectSameReading(const QByteArray& bytes, const Settings& settings, const std::string& name)
{
    const Read whole = ReadAtOnce(bytes, settings);
    // Blocks of one byte cut between every two bytes; the others cut lines, characters
    // and CR LF pairs at ever other places. On threads, each piece of whole lines is
    // parsed alone, up to a line or two each, several ahead of the pieces joined.
    for (const int threads : {1, 3})
        for (const qint64 blockBytes : {1, 2, 3, 5, 7, 64, 1 << 20}) {
            SCOPED_TRACE(name + " in blocks of " + std::to_string(blockBytes)
                         + " on threads: " + std::to_string(threads));
            const Read blocks = ReadInBlocks(bytes, blockBytes, settings, threads);
            EXPECT_EQ(blocks.reading.outcome, whole.reading.outcome);
            EXPECT_EQ(blocks.reading.linesRead, whole.reading.linesRead);
            EXPECT_EQ(blocks.rows, whole.rows);
        }
}

Settings LoaderSettings()
{
    Settings settings;
    SetNamesDefaults(settings);
    return settings;
}

TEST(ReadNamesFile, ReadsTheTestFilesAsTheirWholeText)
{
    const Settings settings = LoaderSettings();
    int files = 0;
    for (const char* folder : {"names", "mainwindow", "admin"}) {
        const QDir directory(TestDataPath(QString::fromLatin1(folder)));
        for (const QFileInfo& file : directory.entryInfoList(QDir::Files)) {
            QFile f(file.absoluteFilePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            ExpectSameReading(f.readAll(), settings, file.fileName().toStdString());
            ++files;
        }
    }
    EXPECT_GT(files, 15);
}

// Lines whose fields repeat the line before's, so a repeat is compared with a line
// of the block before; characters of two, three and four bytes; CR LF pairs; comment
// and empty lines between employees.
QByteArray MixedFile()
{
    const QByteArray tail = ", 1-5, 000.750, 010.00, 000.750, 099.98, -1,  0, V, 10/14/2026, 10/20/2026, T, "
                            "01/14/2027, "
                            + QByteArray(372, 'S') + ", 0, , 1";
    QByteArray file = "# header\r\n# example\r\n";
    file += "Øverby, Åsa" + tail + "\r\n";
    file += "García, José" + tail + "\n";
    file += "\r\n; a comment between\r\n";
    file += "Nakamura, 健二" + tail + "\r\n";
    file += "Smith, 𝔘nicode" + tail + "\r\n";
    file += "Ng, Li" + tail; // the last line without its end
    return file;
}

TEST(ReadNamesFile, ReadsTheSameWhereverABlockEnds)
{
    const Settings settings = LoaderSettings();
    const QByteArray utf8 = MixedFile();
    ExpectSameReading(utf8, settings, "utf-8");
    ExpectSameReading("\xEF\xBB\xBF" + utf8, settings, "utf-8 with its mark");
    ExpectSameReading(EncodeText(QString::fromUtf8(utf8), TextEncoding::Unicode), settings, "utf-16");
    // Valid UTF-8 up to its very last byte, so the whole file is Windows-1252.
    ExpectSameReading(utf8 + "\r\nLast, Byte\xE9", settings, "windows-1252 at the end");
    ExpectSameReading(utf8 + "\r\nCut, Character\xE2\x82", settings, "a character cut by the end");
    ExpectSameReading(QByteArray(), settings, "empty");
    ExpectSameReading("\r\n\r\n", settings, "empty lines");
    // A read error in the second block stops the reading there.
    ExpectSameReading(utf8.left(200) + "\nBad, Flag, 1-2, 1, 2, 3, 4, 99999\n" + utf8, settings, "error after a block");
    // A line without a last name is an error only before the first employee, which
    // a block after the first one cannot know by itself.
    ExpectSameReading("# header\r\n# example\r\n, no last name\r\n" + utf8, settings, "no name before the first");
    ExpectSameReading(utf8 + "\r\n, no last name\r\n" + utf8, settings, "no name after the first");
    // Lines without an ID take their row number, counted over the blocks before.
    ExpectSameReading(utf8 + "\r\nJones, Ann\r\nKay\r\n" + utf8 + "\r\nLee, Bo\r\n", settings, "IDs by row");

    const Read whole = ReadAtOnce(utf8, settings);
    ASSERT_EQ(whole.reading.outcome, NamesFileReading::Outcome::Employees);
    EXPECT_EQ(whole.rows.size(), 5);
    EXPECT_TRUE(whole.rows[2].startsWith(QStringLiteral("Nakamura, 健二|5|")));
}

// Of a UTF-8 or Windows-1252 file each field is decoded from its own bytes: the
// characters that decode otherwise alone than within the whole text (a mark), that
// make a field longer in bytes than in characters, or that the number and date
// readers meet, in every kind of field.
TEST(ReadNamesFile, DecodesEachFieldFromItsBytesAsWithinTheWholeText)
{
    const Settings settings = LoaderSettings();
    const auto line = [](const QByteArray& name, const QByteArray& number, const QByteArray& date,
                         const QByteArray& attendance) {
        return name + ", 1-2:3, " + number + ", 10.00, 0.75, 99.98, -1, 0, V, " + date + ", 10/20/2026, T, 01/14/2027, "
               + attendance + ", 0, kiwi, 1\r\n";
    };
    const QByteArray letters(372, 'A');
    const QByteArray number = "0.750";
    const QByteArray date = "10/14/2026";
    // clang-format off
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"a second mark after the file's own", "\xEF\xBB\xBF\xEF\xBB\xBF" + line("Berg, Ann", number, date, letters)},
        {"a mark opening the first line", "\xEF\xBB\xBF" + line("Berg, Ann", number, date, letters)},
        {"a mark opening a later line", line("Berg, Ann", number, date, letters)
                                            + "\xEF\xBB\xBF" + line("Lind, Bo", number, date, letters)},
        {"a mark opening a field", line("Berg, \xEF\xBB\xBF" "Ann", number, date, letters)},
        {"attendance of 372 characters in more bytes",
         line("Berg, Ann", number, date, QString(372, QChar(0xE9)).toUtf8())},
        {"attendance of 372 bytes in fewer characters",
         line("Berg, Ann", number, date, QString(186, QChar(0xE9)).toUtf8())},
        {"characters of four bytes in a number and a date",
         line("Berg, Ann", "0.5\xF0\x9D\x94\x98", "10/14/2026\xF0\x9D\x94\x98", letters)},
        {"a number longer than the room widened in place",
         line("Berg, Ann", QByteArray(70, '0') + "0.5", date, letters)},
        {"the same non-ASCII fields line after line",
         line("Øverby, Åsa", number, date, QString(372, QChar(0xC5)).toUtf8())
             + line("Øverby, Åsa", number, date, QString(372, QChar(0xC5)).toUtf8())},
        {"Windows-1252 in every kind of field",
         line("\xD8verby, \x80sa", "0.5\x80", "10/14/2026\xE9", QByteArray(372, '\xE9'))
             + line("\xD8verby, \x80sa", "0.5\x80", "10/14/2026\xE9", QByteArray(372, '\xE9'))},
        {"Windows-1252 made so by the last line only",
         line("Berg, Ann", number, date, letters) + line("Lind\x92s, Bo", number, date, letters)},
    };
    // clang-format on
    for (const auto& c : cases) {
        ExpectSameReading(c.file, settings, c.name);
        EXPECT_EQ(ReadAtOnce(c.file, settings).reading.outcome, NamesFileReading::Outcome::Employees) << c.name;
    }
}

// What depends on the lines before a piece, on a file of 20 short lines in pieces of
// a line or two, parsed on threads: each case reads as the whole text does and as
// the case says.
TEST(ReadNamesFile, SettlesWhatDependsOnThePiecesBeforeOnThreads)
{
    const Settings settings = LoaderSettings();
    const auto file = [](int changedLine, const QByteArray& changed) {
        QByteArray bytes;
        for (int line = 1; line <= 20; ++line)
            bytes += line == changedLine ? changed + "\r\n"
                     : line <= 2         ? "# header " + QByteArray::number(line) + "\r\n"
                                 : "Row" + QByteArray::number(line) + ", Ann, 1-" + QByteArray::number(line) + "\r\n";
        return bytes;
    };
    // clang-format off
    const struct {
        const char* name;
        QByteArray file;
        NamesFileReading::Outcome outcome;
        int linesRead;
        int rows;
    } cases[] = {
        {"every line read", file(0, {}), NamesFileReading::Outcome::Employees, 20, 18},
        {"a missing ID in a later piece", file(15, "Late, Ann"), NamesFileReading::Outcome::Employees, 20, 18},
        {"an error line in a later piece, valid rows after it", file(12, "Bad, Ann, 1-2, 1, 2, 3, 4, 99999"),
         NamesFileReading::Outcome::ReadError, 12, 10},
        {"a line without last name after the first row", file(12, ", Ann"),
         NamesFileReading::Outcome::Employees, 20, 17},
        {"a line without last name before any row, in a later piece",
         file(0, {}).replace("Row", "#Row").replace("#Row12", ", Ann") .replace("#Row14", "Row14"),
         NamesFileReading::Outcome::ReadError, 12, 0},
        {"Windows-1252 found on the last line: read again", file(20, "Last\xE9, Ann"),
         NamesFileReading::Outcome::Employees, 20, 18},
        {"an error before the Windows-1252 line", file(20, "Last\xE9, Ann").replace("Row8, Ann, 1-8", "Bad, Ann, 1-2, 1, 2, 3, 4, 99999"),
         NamesFileReading::Outcome::ReadError, 8, 6},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameReading(c.file, settings, c.name);
        for (const int threads : {2, 4}) {
            const Read read = ReadInBlocks(c.file, 40, settings, threads);
            EXPECT_EQ(read.reading.outcome, c.outcome);
            EXPECT_EQ(read.reading.linesRead, c.linesRead);
            EXPECT_EQ(read.rows.size(), c.rows);
        }
    }
    const Read missingId = ReadInBlocks(file(15, "Late, Ann"), 40, settings, 4);
    EXPECT_TRUE(missingId.rows[12].startsWith(QStringLiteral("Late, Ann|12|")));
    const Read restarted = ReadInBlocks(file(20, "Last\xE9, Ann"), 40, settings, 4);
    EXPECT_TRUE(restarted.rows.back().startsWith(QStringLiteral("Last\u00E9, Ann|")));
}

// The capacity at its edge, both sides, with the row beyond it at a piece's start,
// at a piece's end and within a piece, on one thread and on several: a full table
// reads, one row more stops at its line, and the rows numbered by row carry on
// across the pieces.
TEST(ReadNamesFile, HoldsTheCapacityOverThePieces)
{
    const Settings settings = LoaderSettings();
    const qsizetype fullLines = 1 + EmployeeTable::FullCapacity + 1;
    // A comment line, then rows of five bytes: blocks of a multiple of five bytes end
    // at line ends, so pieces end at every block. The last row that fits ends at byte
    // 5 * fullLines after a comment of 5, the row beyond at 5 * (fullLines + 2) after
    // one of 10.
    // clang-format off
    const struct {
        const char* where;
        int commentBytes;
        qint64 blockBytes;
    } cases[] = {
        {"the last row that fits ends a piece", 5, 5 * fullLines / 42},
        {"the row beyond ends a piece", 10, 5 * (fullLines + 2) / 92},
        {"within a piece", 5, 4096},
        {"all in one piece", 5, 1 << 20},
    };
    // clang-format on
    ASSERT_EQ(fullLines % 42, 0);
    ASSERT_EQ((fullLines + 2) % 92, 0);
    for (const auto& c : cases) {
        QByteArray full = '#' + QByteArray(c.commentBytes - 2, 'h') + '\n';
        for (qint32 row = 0; row <= EmployeeTable::FullCapacity; ++row)
            full += "A, B\n";
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(std::string(c.where) + " on threads: " + std::to_string(threads));
            QBuffer buffer;
            buffer.setData(full);
            buffer.open(QIODevice::ReadOnly);
            std::vector<EmployeeRecord> rows;
            NamesFileReading reading =
                ReadNamesFile(buffer, c.blockBytes, rows, settings, Today, NamesParseThreads{threads, 0});
            EXPECT_EQ(reading.outcome, NamesFileReading::Outcome::Employees);
            EXPECT_EQ(reading.linesRead, fullLines);
            ASSERT_EQ(rows.size(), size_t(EmployeeTable::FullCapacity) + 1);
            EXPECT_EQ(rows[5000].EmployeeBadge, QStringLiteral("5000"));
            EXPECT_EQ(rows.back().EmployeeBadge, QString::number(EmployeeTable::FullCapacity));

            QBuffer over;
            over.setData(full + "C, D\nE, F\n");
            over.open(QIODevice::ReadOnly);
            reading = ReadNamesFile(over, c.blockBytes, rows, settings, Today, NamesParseThreads{threads, 0});
            EXPECT_EQ(reading.outcome, NamesFileReading::Outcome::ReadError);
            EXPECT_EQ(reading.linesRead, fullLines + 1);
            ASSERT_EQ(rows.size(), size_t(EmployeeTable::FullCapacity) + 1);
            EXPECT_EQ(rows.back().EmployeeLastName, QStringLiteral("A"));
        }
    }
}

// A device that fails after its first bytes.
class FailingDevice : public QIODevice {
public:
    FailingDevice() { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        if (given_)
            return -1;
        given_ = true;
        const QByteArray line = "Smith, John\r\n";
        const qint64 size = std::min<qint64>(most, line.size());
        std::memcpy(data, line.constData(), size_t(size));
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool given_ = false;
};

TEST(ReadNamesFile, AFileThatFailsToBeReadIsAReadErrorOfNoLine)
{
    FailingDevice device;
    std::vector<EmployeeRecord> rows;
    const NamesFileReading reading = ReadNamesFile(device, 4, rows, LoaderSettings(), Today);
    EXPECT_EQ(reading.outcome, NamesFileReading::Outcome::ReadError);
    EXPECT_EQ(reading.linesRead, 0);
}

} // namespace
