/*
 * Checks the settings file in both directions: how held values become lines, and how lines, whole
 * or damaged, become values. The file is a header line followed by one entry per line, made of a
 * value, a comma and a comment. Entries are known by their place alone and a comma ends an item
 * wherever it stands, so one comma too many shifts the entries after it. A test typically takes
 * the default file, changes a value in its bytes or in memory, passes it through a read or a
 * write, and looks at values, lines and messages. A read also applies range rules, derives paths
 * and flags, and sets the path that the next write uses, so reading comes before writing.
 */
#include "settings/SettingsFile.h"

#include "platform/PasswordHash.h"
#include "support/FileSizeLimit.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <unistd.h>

namespace {

using S = Settings;
using Shown = ScriptedUserInterface::Shown;

// The file written from the start-up values, for a program started in /nonexistent/tolvane.
QByteArray DefaultFile()
{
    return ReadTestData(QStringLiteral("settings/default.ini"));
}

// Gives the lines without their line ends, so that the index of a line is its entry number and 0
// is the header. "a\r\nb\r\n" gives "a" and "b"; a file cut in the middle of a line keeps the
// piece as its last line.
QList<QByteArray> Lines(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    // The split leaves an empty piece after the last line end. Kept, it would count as one line
    // more and break the line counts checked below.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// Ends each line with CR LF, the last one too, and so undoes Lines for a file that is written
// whole.
QByteArray JoinLines(const QList<QByteArray>& lines)
{
    QByteArray file;
    for (const QByteArray& line : lines)
        file += line + "\r\n";
    return file;
}

// The default file with the value part of some lines replaced. With one station
// block, line k holds entry k (line 0 is the header).
QByteArray WithValues(const std::map<int, QString>& values, const QByteArray& file = DefaultFile())
{
    QList<QByteArray> lines = Lines(file);
    for (const auto& [entry, value] : values) {
        QByteArray& line = lines[entry];
        // Only the part before the first comma is replaced; the comma and the comment stay. " 3"
        // for entry 1 turns " 1, #ComboComport number(1-4)" into " 3, #ComboComport number(1-4)".
        // The value goes in as given, so one with a comma of its own adds an item, which the tests
        // of damaged files make use of.
        line = value.toUtf8() + line.mid(line.indexOf(','));
    }
    return JoinLines(lines);
}

// The header and the lines up to and including entry lastEntry (at most 67).
QByteArray EndingAfterEntry(int lastEntry, const QByteArray& file = DefaultFile())
{
    // One more than the entry number, because the header takes index 0: entry 3 as the last one
    // keeps four lines.
    return JoinLines(Lines(file).mid(0, lastEntry + 1));
}

// Gives each test its own program and directory, with s as a short name for the settings inside
// that program. The helpers go through the real file on disk, so the bytes, the file name and the
// messages are tested along with the values.
class SettingsFileTest : public testing::Test {
protected:
    TestProgram t;
    Settings& s = t.program.settings;

    // Leaves the messages of the read in the scripted interface, so the caller can check for them,
    // or for none, afterwards.
    void readFile(const QByteArray& bytes)
    {
        t.writeFile(QStringLiteral("TOLVANE.INI"), bytes);
        ReadSettingsFile(t.program);
    }

    // Writes to the path that the last read has set, which is why the callers read a file first.
    // The write may also change memory, for it brings the station count into range.
    QList<QByteArray> writtenLines()
    {
        WriteSettingsFile(t.program);
        return Lines(t.readFile(QStringLiteral("TOLVANE.INI")));
    }

    // Takes the shown messages and expects the warning to be the only one. A failed ASSERT here
    // leaves this helper, not the test that called it, so the test goes on with its other checks.
    void expectDefaultValuesMessage()
    {
        const std::vector<Shown> shown = t.ui.takeShown();
        // Stops before shown[0] is touched when nothing was shown.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, Shown::Kind::MessageBox);
        EXPECT_EQ(shown[0].text, QStringLiteral("Error opening ") + t.path(QStringLiteral("TOLVANE.INI"))
                                     + QStringLiteral(".  Will use default values"));
        EXPECT_EQ(shown[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(shown[0].icon, MessageIcon::Warning);
    }

    // Values of entries past the required ones, and the rules after reading, as a missing file leaves them.
    void expectStartupValuesAfterEntry6()
    {
        EXPECT_EQ(s.BarCodeFlag, 0);
        EXPECT_EQ(s.IgnoreWorkGroup, QStringLiteral("!M!"));
        EXPECT_EQ(s.DefaultWristMin, -1.0f);
        EXPECT_EQ(s.ProximityComport, 2);
        EXPECT_EQ(s.SecondsToRetest, 10);
        EXPECT_EQ(s.EmailAttachments, 3);
        EXPECT_EQ(s.TrainingIntervalMonths, 12);
        EXPECT_EQ(s.TrainingDbPath, t.path(QStringLiteral("TrainingRecords/ScoStudentRecords.mdb")));
        EXPECT_EQ(s.NamesDbSqlRead, QStringLiteral("SELECT * FROM ESD_EMP_BADGE"));
        EXPECT_EQ(s.RemoteMeterCount, 1);
        // Checked although only one station is in use: the start-up texts fill the unused places
        // too, so raising the count gives named stations.
        EXPECT_EQ(s.StationName[2], QStringLiteral("Station 2"));
        // Stations are numbered from 1, so 16 is a valid index and the last one.
        EXPECT_EQ(s.StationStatus[16], QStringLiteral("Not Active"));
        EXPECT_EQ(s.LogDbRFootResField, QStringLiteral("RFOOT_RESISTANCE"));
        EXPECT_EQ(s.PortCheckSeconds, 60);
        EXPECT_EQ(s.GoodReadingSeconds, 5.0f);
        EXPECT_EQ(s.TestTimeoutSecs, 30);
        EXPECT_EQ(s.TestStationId, QStringLiteral("A01"));
        EXPECT_EQ(s.LogDirectory, t.directoryPath());
        // The directory is put in front of the name without a separator being added, so it has to
        // end in one itself.
        EXPECT_EQ(s.LogFilePath, t.path(QStringLiteral("LOG.TXT")));
        EXPECT_EQ(s.NamesFilePath, t.path(QStringLiteral("NAMES.TXT")));
        EXPECT_EQ(s.DailyCsvPath, t.path(QStringLiteral("DAILY.CSV")));
        EXPECT_EQ(s.NamesDbUsage, 4);
        EXPECT_EQ(s.ResultsDbUsage, 4);
        EXPECT_EQ(s.AcceptNameEntry, 0);
        // "Auto" and eight languages.
        EXPECT_EQ(s.LanguageNames.size(), 9);
    }
};

// ---- Writing ---------------------------------------------------------------

TEST(SettingsFileDefault, StartupValuesAreWrittenByteForByte)
{
    TestProgram t;
    // A second program on the same test services, because the default file holds paths below its
    // start directory and could not be compared byte for byte if that were the test's own,
    // changing directory. The blanks around the path and the missing slash at its end are part of
    // the test: the message below shows the path trimmed and joined with a slash.
    Program program(PlatformServices{t.clock, t.ui, t.serialPorts, t.system, t.database, t.printer, t.instances,
                                     t.processes, t.mail},
                    QStringLiteral("  /nonexistent/tolvane "));
    ReadSettingsFile(program);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"Error opening /nonexistent/tolvane/TOLVANE.INI.  Will use default values"});

    // Set after the read, which puts in the path below the program directory; that directory does
    // not exist and could not take the file.
    program.settings.SettingsFilePath = t.path(QStringLiteral("TOLVANE.INI"));
    WriteSettingsFile(program);
    EXPECT_EQ(t.readFile(QStringLiteral("TOLVANE.INI")), DefaultFile());
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(SettingsFileTest, EachFormWritesItsValueAsTheLineExpects)
{
    // One row changes one held value and names the whole line it must give. The N form puts a
    // blank before a number that is not negative and none after it, the P form also adds one after
    // it, and the D form adds none. For .75 the P form gives " .75 ", without a zero before the
    // point. The B form writes 1 or 0 from the lowest bit, so -1 gives 1 and 2 gives 0. The T form
    // trims the text, the R form leaves its blanks.
    struct Case {
        const char* name;
        std::function<void(Settings&)> hold;
        int line;
        QByteArray expected;
    };
    // clang-format off
    const Case cases[] = {
        {"N form of 1", [](S& v) { v.ComboComport = 1; }, 1, " 1, #ComboComport number(1-4)"},
        {"N form of a single rounds to 7 digits", [](S& v) { v.PrinterFontSize = 0.1f; }, 2, " .1, PrinterFontSize (7.5)"},
        {"N form of 5", [](S& v) { v.GoodReadingSeconds = 5; }, 100,
         " 5, RS232 window stay open for good reading interval in secs(normally 5)"},
        {"N form of 2.5", [](S& v) { v.GoodReadingSeconds = 2.5f; }, 100,
         " 2.5, RS232 window stay open for good reading interval in secs(normally 5)"},
        {"N form of a negative", [](S& v) { v.PortCheckSeconds = -5; }, 99,
         "-5, Port status check interval in secs(normally 60  0=disable"},
        {"P form of -1", [](S& v) { v.DefaultWristMin = -1; }, 16, "-1 , Wrist RMin default (-1 = automatic)"},
        {"P form of .75", [](S& v) { v.DefaultWristMin = 0.75f; }, 16, " .75 , Wrist RMin default (-1 = automatic)"},
        {"P form of 0", [](S& v) { v.CertWarningDays = 0; }, 22,
         " 0 , Certification expiration advanced warning in days."},
        {"P form of an empty text", [](S& v) { v.IgnoreWorkGroup.clear(); }, 11,
         ", Workgroup to ignore in exception report (!M!)"},
        {"P form of a text", [](S& v) { v.DefaultWorkGroup = QStringLiteral(" LINE1"); }, 15,
         " LINE1, Work group default id"},
        {"B form of -1", [](S& v) { v.ShowLastPerson = -1; }, 31, " 1, ShowLastPerson(0=no 1=yes)"},
        {"B form takes the lowest bit", [](S& v) { v.ShowLastPerson = 2; }, 31, " 0, ShowLastPerson(0=no 1=yes)"},
        {"D form of 0", [](S& v) { v.PasswordMinutes = 0; }, 35, "0, Minutes to use password(0=infinite)"},
        {"D form of a value outside 0 to 4", [](S& v) { v.EmployeeSelectionType = 7; }, 42,
         "7, EmployeeSelectionType (0=select name  1=type name  2= type badge#  3 = type id#  4 = name id or badge)"},
        {"T form drops surrounding blanks", [](S& v) { v.CompanyName = QStringLiteral("  Acme Works  "); }, 4,
         "Acme Works, Company Name (Acme Inc.)"},
        {"R form keeps a trailing blank", [](S& v) { v.PrinterFontName = QStringLiteral("Courier "); }, 3,
         "Courier , PrinterFontName (Courier)"},
        {"a comma in a text cannot shift later entries", [](S& v) { v.CompanyName = QStringLiteral("Acme, Inc."); },
         4, "Acme; Inc., Company Name (Acme Inc.)"},
        {"a line end in a text cannot shift later entries",
         [](S& v) { v.NamesDbConnect = QStringLiteral("DSN=a\r\nUID=b"); }, 52,
         "DSN=a  UID=b, Remote employee data base connection string"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starts each row from the default values again, so a value held by one row cannot show up
        // in the lines of the next.
        readFile(DefaultFile());
        c.hold(s);
        const QList<QByteArray> lines = writtenLines();
        // The header, 101 entries that do not depend on the stations, and five for the one
        // station. The check comes before the line is picked by its index.
        ASSERT_EQ(lines.size(), 107) << c.name;
        EXPECT_EQ(lines[c.line], c.expected) << c.name;
    }
}

TEST_F(SettingsFileTest, NumbersAreWrittenAndReadWithAPointWhateverTheLocale)
{
    // Holds the default locale of the process, which outlives this test and has to be put back.
    const QLocale saved;
    // German writes 2.5 as "2,5". In this file the comma would end the item after the 2 and shift
    // the entries behind it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    readFile(WithValues({{100, QStringLiteral(" 2.5")}}));
    EXPECT_EQ(s.GoodReadingSeconds, 2.5f);
    const QList<QByteArray> lines = writtenLines();
    // Put back before the lines are checked, so the checks and the later tests run under the usual
    // locale.
    QLocale::setDefault(saved);
    EXPECT_EQ(lines[2], QByteArray(" 7.5, PrinterFontSize (7.5)"));
    EXPECT_EQ(lines[100], QByteArray(" 2.5, RS232 window stay open for good reading interval in secs(normally 5)"));
}

// A count below 0 becomes 0 and one above 16 becomes 16, and the file must hold just that many
// blocks of five lines. The checks cover a line before the blocks, lines inside them and lines
// after them, then read the file back to see that count and blocks agree.
TEST_F(SettingsFileTest, StationCountIsBroughtIntoRangeAndDecidesTheStationBlock)
{
    struct Case {
        qint32 held;
        qint32 written;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{16, 16}, Case{17, 16}, Case{20, 16}, Case{-1, 0}, Case{-3, 0}}) {
        readFile(DefaultFile());
        s.RemoteMeterCount = c.held;
        // Fills all sixteen places even when fewer are written, so that a block too many or in the
        // wrong order would show itself by its name.
        for (int n = 1; n <= Settings::MaxRemoteMeters; ++n) {
            s.StationName[n] = QStringLiteral("Bench %1").arg(n);
            // Two above the station number, so that a port cannot be mistaken for the number in
            // the comment: station 1 has port 3.
            s.StationMeterPort[n] = QString::number(n + 2);
        }
        // Stands in the last entry, so it reads back correctly only if the entries after the
        // blocks kept their places.
        s.TestStationId = QStringLiteral("B07");
        const QList<QByteArray> lines = writtenLines();
        // The write corrects the count in memory as well as in the file.
        EXPECT_EQ(s.RemoteMeterCount, c.written) << c.held;
        // Gives 102 lines for no station, 107 for one and 182 for sixteen.
        ASSERT_EQ(lines.size(), 1 + 101 + 5 * c.written) << c.held;
        EXPECT_EQ(lines[67], QByteArray::number(c.written) + ", Number of remote meters connected to this computer");
        for (int n = 1; n <= c.written; ++n) {
            EXPECT_EQ(lines[63 + 5 * n],
                      "Bench " + QByteArray::number(n) + ", Name of remote meter " + QByteArray::number(n));
            EXPECT_EQ(lines[65 + 5 * n],
                      QByteArray::number(n + 2) + ", ComPort number of remote meter " + QByteArray::number(n));
        }
        // The first line after the last block: 68 without stations, 148 with sixteen.
        EXPECT_EQ(lines[68 + 5 * c.written], QByteArray(", Spare parameter for remote meters")) << c.held;

        ReadSettingsFile(t.program);
        EXPECT_TRUE(t.ui.nothingShown());
        EXPECT_EQ(s.RemoteMeterCount, c.written);
        for (int n = 1; n <= c.written; ++n)
            EXPECT_EQ(s.StationName[n], QStringLiteral("Bench %1").arg(n));
        EXPECT_EQ(s.TestStationId, QStringLiteral("B07")) << c.held;
    }
}

TEST_F(SettingsFileTest, StationLinesOfStartupValuesCarryTheStationNumber)
{
    readFile(DefaultFile());
    s.RemoteMeterCount = 2;
    const QList<QByteArray> lines = writtenLines();
    const QList<QByteArray> station2{
        "Station 2, Name of remote meter 2",   "0, ComPort number of remote card reader at meter  2",
        "0, ComPort number of remote meter 2", "Not Active, Station Status (Active or Inactive) 2",
        ", Spare parameter for meter  2",
    };
    EXPECT_EQ(lines.mid(73, 5), station2);
}

TEST_F(SettingsFileTest, FailedWriteShowsItsMessageAndKeepsMemory)
{
    // A directory in the file's place cannot be replaced by a file.
    ASSERT_TRUE(QDir(t.directoryPath()).mkdir(QStringLiteral("TOLVANE.INI")));
    // The directory has the right name but cannot be read as a file, so this ends like a missing
    // file. It also sets the path for the write below.
    ReadSettingsFile(t.program);
    expectDefaultValuesMessage();

    s.CompanyName = QStringLiteral("Acme");
    s.RemoteMeterCount = 20;
    WriteSettingsFile(t.program);
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Shown::Kind::ErrorWindow);
    EXPECT_EQ(shown[0].text, QStringLiteral("Error writing ") + t.path(QStringLiteral("TOLVANE.INI")));
    EXPECT_EQ(shown[0].ticks, 48 * 4);
    EXPECT_FALSE(shown[0].beepWhileCounting);
    EXPECT_EQ(shown[0].style, ErrorWindowRequest::Style::Neutral);
    EXPECT_EQ(s.CompanyName, QStringLiteral("Acme"));
    // The count is corrected even though nothing reached the disk; a failed write does not put 20
    // back.
    EXPECT_EQ(s.RemoteMeterCount, 16);
    EXPECT_TRUE(QFileInfo(t.path(QStringLiteral("TOLVANE.INI"))).isDir());
}

TEST_F(SettingsFileTest, FileIsReplacedWholeNeverRewrittenInPlace)
{
    readFile(DefaultFile());
    // A second name for the old file: writing in place would change it too.
    ASSERT_EQ(::link(QFile::encodeName(t.path(QStringLiteral("TOLVANE.INI"))).constData(),
                     QFile::encodeName(t.path(QStringLiteral("Previous.INI"))).constData()),
              0);
    // The new content has to differ from the old, or the second name would look the same whichever
    // way the file was written.
    s.CompanyName = QStringLiteral("Acme");
    const QList<QByteArray> lines = writtenLines();
    EXPECT_EQ(lines[4], QByteArray("Acme, Company Name (Acme Inc.)"));
    // Both names stood for the same file. The old bytes under this one show that the new content
    // went into another file, which then took over the name.
    EXPECT_EQ(t.readFile(QStringLiteral("Previous.INI")), DefaultFile());
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(SettingsFileTest, FullDiskKeepsTheOldFileWholeAndSaysSo)
{
    readFile(DefaultFile());
    s.CompanyName = QStringLiteral("Acme");
    // A third of the default file's size is too little for the new one, so the write stops
    // partway. The result tells the outcomes apart: 1 if the write claims success, 2 if it fails
    // with other texts than expected, 0 if all is right.
    const int result = RunWithFileSizeLimit(DefaultFile().size() / 3, [&] {
        const bool written = WriteSettingsFile(t.program);
        const QStringList expected{QStringLiteral("Error writing ") + t.path(QStringLiteral("TOLVANE.INI"))};
        return written ? 1 : t.ui.takeShownTexts() == expected ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: reported as written, 2: without its message";
    EXPECT_EQ(t.readFile(QStringLiteral("TOLVANE.INI")), DefaultFile());
    // A write that prepares its content in another file has to remove that file when it fails; one
    // left behind would be listed here.
    EXPECT_EQ(QDir(t.directoryPath()).entryList(QDir::Files), QStringList{QStringLiteral("TOLVANE.INI")})
        << "no temporary file stays";
}

TEST_F(SettingsFileTest, FileNameMatchesWithoutRegardToCase)
{
    t.writeFile(QStringLiteral("tolvane.ini"), WithValues({{1, QStringLiteral(" 3")}}));
    ReadSettingsFile(t.program);
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_EQ(s.ComboComport, 3);

    s.ComboComport = 4;
    // Goes to the name that the read found, in small letters. A second file in capitals would
    // leave two that match, and the next read could take the old one.
    WriteSettingsFile(t.program);
    EXPECT_FALSE(t.fileExists(QStringLiteral("TOLVANE.INI")));
    EXPECT_EQ(Lines(t.readFile(QStringLiteral("tolvane.ini")))[1], QByteArray(" 4, #ComboComport number(1-4)"));
}

// ---- Reading ---------------------------------------------------------------

TEST_F(SettingsFileTest, WrittenValuesReadBackAndWriteTheSameFile)
{
    readFile(DefaultFile());
    // The values below lie inside the ranges that a read accepts. One outside would come back
    // changed and spoil the comparison of the two files: a retest time of 45 would return as 30.
    s.ComboComport = 3;
    s.PrinterFontSize = 12.25f;
    s.PrinterFontName = QStringLiteral("Liberation Mono");
    s.CompanyName = QStringLiteral("Acme Works");
    s.AdminPassword = HashPassword(QStringLiteral("boss"), 1000);
    s.BarCodeFlag = 4;
    s.BarcodeSkipChars = -3;
    s.DefaultWorkGroup = QStringLiteral("LINE1");
    s.DefaultFootMax = 99.98f;
    s.DefaultFootRequired = 0;
    s.CertWarningDays = 14;
    s.CertExpiredAccess = 2;
    // Written as " 1" and read back as -1, so the two sides agree in memory although the file
    // holds another number.
    s.ShowLastPerson = -1;
    s.PasswordMinutes = 15;
    s.AltViewerPath = QStringLiteral("/usr/bin/less");
    s.SecondsToRetest = 20;
    s.WelcomeMessage = QStringLiteral("Welcome to line 1");
    s.IdNotFoundMessage = QStringLiteral("Please ask at the desk");
    s.EmployeeSelectionType = 3;
    // Takes the type by reference and may correct it, so the member itself is passed. It also sets
    // the four flags that go with type 3, as choosing the type in the program would leave them.
    ApplySelectionType(s, s.EmployeeSelectionType);
    s.EmailAttachments = 6;
    s.ReportCsvDirectory = QStringLiteral("\\\\server\\reports\\");
    s.TrainingIntervalMonths = 24;
    s.NamesDbConnect = QStringLiteral("DSN=people;UID=esd");
    s.NamesDbCertExpireField = QStringLiteral("CERT_END");
    // Three stations, so that the values given to station 3 below are inside the written blocks.
    s.RemoteMeterCount = 3;
    s.StationName[3] = QStringLiteral("Packing");
    s.StationReaderPort[3] = QStringLiteral("5");
    s.StationStatus[3] = QStringLiteral("Active");
    s.StationSpare[2] = QStringLiteral("spare 2");
    s.LogDbGmtDiffField = QStringLiteral("GMT_DIFF");
    s.LanguageSetting = 1036;
    s.LockLogFile = -1;
    s.PortCheckSeconds = 30;
    s.GoodReadingSeconds = 7.5f;
    s.NamesDbUsage = 2;
    s.ResultsDbUsage = 3;
    s.NoKeyboardFlag = -1;
    s.TestTimeoutSecs = 12;
    s.LogExitTime = -1;
    s.TestStationId = QStringLiteral("Z9");
    WriteSettingsFile(t.program);
    const QByteArray first = t.readFile(QStringLiteral("TOLVANE.INI"));

    ReadSettingsFile(t.program);
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_EQ(s.PrinterFontSize, 12.25f);
    EXPECT_EQ(s.DefaultFootMax, 99.98f);
    EXPECT_EQ(s.BarcodeSkipChars, -3);
    EXPECT_EQ(s.ShowLastPerson, -1);
    EXPECT_EQ(s.IdNotFoundMessage, QStringLiteral("Please ask at the desk"));
    EXPECT_EQ(s.EmployeeSelectionType, 3);
    // Follows from selection type 3, which turns on entry by id and turns off entry by name.
    EXPECT_EQ(s.AcceptIdEntry, -1);
    // Not held in the file but derived after the read: the directory from its entry with the file
    // name put behind it.
    EXPECT_EQ(s.ReportCsvPath, QStringLiteral("\\\\server\\reports\\REPORT.CSV"));
    EXPECT_EQ(s.StationName[3], QStringLiteral("Packing"));
    EXPECT_EQ(s.StationSpare[2], QStringLiteral("spare 2"));
    // Derived from language setting 1036, as in the language table further down.
    EXPECT_EQ(s.LanguageOffset, 700);
    EXPECT_EQ(s.GoodReadingSeconds, 7.5f);
    EXPECT_TRUE(VerifyPassword(QStringLiteral("boss"), s.AdminPassword));

    // Reading and writing again must change nothing. A value that lost a digit or gained a blank
    // on each pass would differ here even if the checks above missed it.
    WriteSettingsFile(t.program);
    EXPECT_EQ(t.readFile(QStringLiteral("TOLVANE.INI")), first);
}

TEST_F(SettingsFileTest, RulesAfterReadingTable)
{
    // Makes a getter from a pointer to a member, so that whole numbers and singles fit into one
    // column of texts. QString::number gives six significant digits, so the single nearest to .001
    // still reads "0.001".
    const auto number = [](auto S::*member) {
        return std::function<QString(const S&)>([member](const S& v) { return QString::number(double(v.*member)); });
    };
    const auto text = [](QString S::*member) {
        return std::function<QString(const S&)>([member](const S& v) { return v.*member; });
    };
    // The four flags in one text, in the order names hidden, badge used, id entry, name entry.
    // Type 1 gives "-1 -1 0 -1".
    const auto selectionFlags = std::function<QString(const S&)>([](const S& v) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(v.DontShowNamesFlag)
            .arg(v.UseBadgeToIdentifyFlag)
            .arg(v.AcceptIdEntry)
            .arg(v.AcceptNameEntry);
    });
    // The map goes from entry number to the new value part. Some rows need two entries, because
    // one decides what becomes of the other: a database usage of 0 becomes 1 with a connection
    // text of three characters, but 4 with two.
    struct Case {
        const char* name;
        std::map<int, QString> values;
        std::function<QString(const S&)> value;
        QString expected; // "<app>" stands for the program directory
    };
    // clang-format off
    const Case cases[] = {
        {"retest 0", {{37, "0"}}, number(&S::SecondsToRetest), "30"},
        {"retest 1 stays", {{37, "1"}}, number(&S::SecondsToRetest), "1"},
        {"retest 30 stays", {{37, "30"}}, number(&S::SecondsToRetest), "30"},
        {"retest 31", {{37, "31"}}, number(&S::SecondsToRetest), "30"},
        {"retest 45", {{37, "45"}}, number(&S::SecondsToRetest), "30"},
        {"retest 12 stays", {{37, "12"}}, number(&S::SecondsToRetest), "12"},
        {"test time-out 0", {{104, "0"}}, number(&S::TestTimeoutSecs), "30"},
        {"test time-out 1 stays", {{104, "1"}}, number(&S::TestTimeoutSecs), "1"},
        {"test time-out 29 stays", {{104, "29"}}, number(&S::TestTimeoutSecs), "29"},
        {"test time-out 31", {{104, "31"}}, number(&S::TestTimeoutSecs), "30"},
        {"port check 1", {{99, " 1"}}, number(&S::PortCheckSeconds), "10"},
        {"port check 5", {{99, " 5"}}, number(&S::PortCheckSeconds), "10"},
        {"port check 9", {{99, " 9"}}, number(&S::PortCheckSeconds), "10"},
        {"port check 10 stays", {{99, " 10"}}, number(&S::PortCheckSeconds), "10"},
        {"port check 0 stays off", {{99, " 0"}}, number(&S::PortCheckSeconds), "0"},
        {"port check 65 stays", {{99, " 65"}}, number(&S::PortCheckSeconds), "65"},
        {"port check 66", {{99, " 66"}}, number(&S::PortCheckSeconds), "65"},
        {"port check 100", {{99, " 100"}}, number(&S::PortCheckSeconds), "65"},
        {"port check -5 stays", {{99, "-5"}}, number(&S::PortCheckSeconds), "-5"},
        {"good reading 0", {{100, " 0"}}, number(&S::GoodReadingSeconds), "5"},
        {"good reading .001 stays", {{100, " .001"}}, number(&S::GoodReadingSeconds), "0.001"},
        {"good reading 30 stays", {{100, " 30"}}, number(&S::GoodReadingSeconds), "30"},
        {"good reading 30.5", {{100, " 30.5"}}, number(&S::GoodReadingSeconds), "30"},
        {"good reading 31", {{100, " 31"}}, number(&S::GoodReadingSeconds), "30"},
        {"good reading 45", {{100, " 45"}}, number(&S::GoodReadingSeconds), "30"},
        {"good reading 2.5 stays", {{100, " 2.5"}}, number(&S::GoodReadingSeconds), "2.5"},
        {"good reading -1", {{100, "-1"}}, number(&S::GoodReadingSeconds), "5"},
        {"attachments 8", {{44, "8"}}, number(&S::EmailAttachments), "3"},
        {"attachments 13", {{44, "13"}}, number(&S::EmailAttachments), "5"},
        {"training interval -1", {{51, "-1"}}, number(&S::TrainingIntervalMonths), "12"},
        {"training interval 0", {{51, "0"}}, number(&S::TrainingIntervalMonths), "12"},
        {"training interval 1 stays", {{51, "1"}}, number(&S::TrainingIntervalMonths), "1"},
        {"training interval 60 stays", {{51, "60"}}, number(&S::TrainingIntervalMonths), "60"},
        {"training interval 61", {{51, "61"}}, number(&S::TrainingIntervalMonths), "60"},
        {"training interval 100", {{51, "100"}}, number(&S::TrainingIntervalMonths), "60"},
        {"training interval 2.5 rounds to even", {{51, "2.5"}}, number(&S::TrainingIntervalMonths), "2"},
        {"training interval 3.5 rounds to even", {{51, "3.5"}}, number(&S::TrainingIntervalMonths), "4"},
        {"names usage 0 with a connection", {{52, "DSN"}, {101, " 0"}}, number(&S::NamesDbUsage), "1"},
        {"names usage 0 with 2 characters", {{52, "DS"}, {101, " 0"}}, number(&S::NamesDbUsage), "4"},
        {"names usage 2 stays", {{52, "DSN=x"}, {101, " 2"}}, number(&S::NamesDbUsage), "2"},
        {"names usage 1 stays", {{101, " 1"}}, number(&S::NamesDbUsage), "1"},
        {"names usage 4 stays", {{101, " 4"}}, number(&S::NamesDbUsage), "4"},
        {"names usage 5", {{101, " 5"}}, number(&S::NamesDbUsage), "4"},
        {"names usage 7", {{101, " 7"}}, number(&S::NamesDbUsage), "4"},
        {"results usage 0 with a connection", {{74, "DSN=r"}, {102, " 0"}}, number(&S::ResultsDbUsage), "1"},
        {"results usage 0 with 2 characters", {{74, "DS"}, {102, " 0"}}, number(&S::ResultsDbUsage), "4"},
        {"results usage 1 stays", {{102, " 1"}}, number(&S::ResultsDbUsage), "1"},
        {"results usage 4 stays", {{102, " 4"}}, number(&S::ResultsDbUsage), "4"},
        {"results usage 5", {{102, " 5"}}, number(&S::ResultsDbUsage), "4"},
        {"results usage -1", {{102, "-1"}}, number(&S::ResultsDbUsage), "4"},
        {"station id A01 stays", {{106, "A01"}}, text(&S::TestStationId), "A01"},
        {"station id of 5 characters stays", {{106, "ABCDE"}}, text(&S::TestStationId), "ABCDE"},
        {"station id of 6 characters", {{106, "ABCDEF"}}, text(&S::TestStationId), "ABCDE"},
        {"station id of 9 characters", {{106, "ABCDEFGHI"}}, text(&S::TestStationId), "ABCDE"},
        {"station id cut before a blank", {{106, "ABCD EF"}}, text(&S::TestStationId), "ABCD"},
        {"selection type 7 stays", {{42, "7"}}, number(&S::EmployeeSelectionType), "7"},
        {"selection type 7 sets the flags of 4", {{42, "7"}}, selectionFlags, "-1 -1 -1 -1"},
        {"selection type 1", {{42, "1"}}, selectionFlags, "-1 -1 0 -1"},
        {"selection type 0", {{42, "0"}}, selectionFlags, "0 0 0 0"},
        {"selection type 3", {{42, "3"}}, selectionFlags, "-1 -1 -1 0"},
        {"selection type -1 sets the flags of 4", {{42, "-1"}}, selectionFlags, "-1 -1 -1 -1"},
        {"names flag gives type 1 when entry 42 is unreadable", {{9, "-1"}, {42, "x"}},
         number(&S::EmployeeSelectionType), "1"},
        {"badge flag gives type 2", {{10, "-1"}, {42, "x"}}, number(&S::EmployeeSelectionType), "2"},
        {"both flags give type 2", {{9, "-1"}, {10, "-1"}, {42, "x"}}, number(&S::EmployeeSelectionType), "2"},
        {"entry 42 replaces the flags' type", {{9, "-1"}, {42, "0"}}, selectionFlags, "0 0 0 0"},
        {"blank log directory", {{46, "   "}}, text(&S::LogDirectory), "<app>"},
        {"blank log directory path", {{46, "   "}}, text(&S::LogFilePath), "<app>LOG.TXT"},
        {"configured log directory is a prefix", {{46, "\\\\srv\\share\\"}}, text(&S::LogFilePath),
         "\\\\srv\\share\\LOG.TXT"},
        {"names directory", {{45, "/data/"}}, text(&S::NamesFilePath), "/data/NAMES.TXT"},
        {"text report directory", {{47, "/r/"}}, text(&S::RemovedTxtPath), "/r/REMOVED_EMPLOYEES.TXT"},
        {"comma report directory", {{48, "/c/"}}, text(&S::ExceptCsvPath), "/c/EXCEPT.CSV"},
        {"flag 1 is on", {{30, " 1"}}, number(&S::ShowNonRequiredStrapResults), "-1"},
        {"flag 5 is on", {{97, " 5"}}, number(&S::LockLogFile), "-1"},
        {"flag -1 is on", {{105, "-1"}}, number(&S::LogExitTime), "-1"},
        {"flag 0 is off", {{43, " 0"}}, number(&S::AutoStartEmailServer), "0"},
        {"built-in not-found text is emptied", {{41, "Sorry your ID was not found.  Please contact your supervisor."}},
         text(&S::IdNotFoundMessage), ""},
        {"own not-found text stays", {{41, "Ask at the desk"}}, text(&S::IdNotFoundMessage), "Ask at the desk"},
        {"blanks around an item are not part of it", {{3, "  Arial  "}}, text(&S::PrinterFontName), "Arial"},
        {"an empty number item is 0", {{26, ""}}, number(&S::ProximityComport), "0"},
        {"a whole number item rounds half to even", {{26, " 2.5"}}, number(&S::ProximityComport), "2"},
        {"a whole number item rounds 3.5 up", {{26, " 3.5"}}, number(&S::ProximityComport), "4"},
        {"an exponent is read", {{26, " 1E+01"}}, number(&S::ProximityComport), "10"},
        {"a later number outside its range keeps the start-up value", {{26, "70000"}},
         number(&S::ProximityComport), "2"},
        {"the largest 16-bit number is read", {{26, "32767"}}, number(&S::ProximityComport), "32767"},
        {"one above the 16-bit range is not", {{26, "32768"}}, number(&S::ProximityComport), "2"},
        {"the smallest 16-bit number is read", {{26, "-32768"}}, number(&S::ProximityComport), "-32768"},
        {"one below the 16-bit range is not", {{26, "-32769"}}, number(&S::ProximityComport), "2"},
        {"a later item that is no number keeps the start-up value", {{26, "COM3"}}, number(&S::ProximityComport),
         "2"},
        {"a number with text after it is no number", {{26, "3x"}}, number(&S::ProximityComport), "2"},
        {"a single below 1", {{16, " .75"}}, number(&S::DefaultWristMin), "0.75"},
    };
    // clang-format on
    for (const Case& c : cases) {
        readFile(WithValues(c.values));
        // The replaced values include unreadable ones, yet no message may come: entries after the
        // sixth fall back silently.
        EXPECT_TRUE(t.ui.nothingShown()) << c.name;
        QString expected = c.expected;
        // The directory ends in a separator, so "<app>LOG.TXT" becomes the full path.
        expected.replace(QStringLiteral("<app>"), t.directoryPath());
        EXPECT_EQ(c.value(s), expected) << c.name;
    }
}

TEST_F(SettingsFileTest, FileEndingAfterEntry40KeepsTheRestAtStartupValuesSilently)
{
    // The values are put in first and the file is cut afterwards, because a replaced entry has to
    // exist.
    readFile(EndingAfterEntry(40, WithValues({{9, "-1"}, {39, "Hello"}, {35, "5"}})));
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_EQ(s.WelcomeMessage, QStringLiteral("Hello"));
    EXPECT_EQ(s.PasswordMinutes, 5);
    // Entry 42, which would hold the type, is cut off. The type then comes from the flags in
    // entries 9 and 10; names hidden without badge use gives 1, and the entry flags below follow
    // from that.
    EXPECT_EQ(s.EmployeeSelectionType, 1);
    EXPECT_EQ(s.AcceptNameEntry, -1);
    EXPECT_EQ(s.AcceptIdEntry, 0);
    EXPECT_EQ(s.EmailAttachments, 3);
    EXPECT_EQ(s.NamesDbSqlWrite, QStringLiteral("INSERT INTO ESD_EMP_BADGE"));
    EXPECT_EQ(s.RemoteMeterCount, 1);
    EXPECT_EQ(s.StationName[1], QStringLiteral("Station 1"));
    EXPECT_EQ(s.PortCheckSeconds, 60);
    EXPECT_EQ(s.TestStationId, QStringLiteral("A01"));
    EXPECT_EQ(s.LogFilePath, t.path(QStringLiteral("LOG.TXT")));
}

TEST_F(SettingsFileTest, StationCountAboveSixteenReadsTheExtraStationsAsLaterEntries)
{
    readFile(DefaultFile());
    s.RemoteMeterCount = 16;
    for (int n = 1; n <= 16; ++n)
        s.StationName[n] = QStringLiteral("S%1").arg(n);
    // A regular file with sixteen blocks, which then gets a count of 20 and four more blocks. Such
    // a file has to be made by hand, since a write stops at sixteen.
    QList<QByteArray> lines = writtenLines();
    lines[67] = "20, Number of remote meters connected to this computer";
    for (int n = 17; n <= 20; ++n) {
        const QByteArray number = QByteArray::number(n);
        const QByteArray block[] = {"S" + number + ", Name of remote meter " + number,
                                    "0, ComPort number of remote card reader at meter  " + number,
                                    "0, ComPort number of remote meter " + number,
                                    "Not Active, Station Status (Active or Inactive) " + number,
                                    ", Spare parameter for meter  " + number};
        for (int i = 0; i < 5; ++i)
            lines.insert(63 + 5 * n + i, block[i]);
    }
    readFile(JoinLines(lines));
    EXPECT_TRUE(t.ui.nothingShown());
    // No message, although the entries behind the stations are now shifted by twenty lines; the
    // first six were read well.
    EXPECT_EQ(s.RemoteMeterCount, 16);
    EXPECT_EQ(s.StationName[16], QStringLiteral("S16"));
    // The read takes sixteen blocks and then goes on with the ordinary entries. The name of
    // station 17 therefore lands in the first entry after the blocks and its reader port, "0", in
    // the next.
    EXPECT_EQ(s.RemoteMetersSpare, QStringLiteral("S17"));
    EXPECT_EQ(s.LogDbConnect, QStringLiteral("0"));
    // Numbers that meet a text keep their start-up values.
    EXPECT_EQ(s.PortCheckSeconds, 60);
    EXPECT_EQ(s.TestTimeoutSecs, 30);
}

TEST_F(SettingsFileTest, FractionalStationCountReadsAndWritesAWholeNumberOfBlocks)
{
    readFile(DefaultFile());
    s.RemoteMeterCount = 2;
    s.TestStationId = QStringLiteral("B07");
    QList<QByteArray> lines = writtenLines();
    // Rounds half to even and so to 2, which fits the two blocks in the file. The number of blocks
    // has to come from the rounded count: one block more or less would move the entries after
    // them, and the station id in the last entry would be lost.
    lines[67] = "2.5, Number of remote meters connected to this computer";
    readFile(JoinLines(lines));
    EXPECT_EQ(s.RemoteMeterCount, 2);
    EXPECT_EQ(s.TestStationId, QStringLiteral("B07"));
    lines = writtenLines();
    EXPECT_EQ(lines.size(), 1 + 101 + 10);
    EXPECT_EQ(lines[67], QByteArray("2, Number of remote meters connected to this computer"));
}

TEST_F(SettingsFileTest, MissingFileGivesTheMessageAndStartupValues)
{
    // Set before the read, which works out the language even when there is no file.
    t.system.setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    ReadSettingsFile(t.program);
    expectDefaultValuesMessage();
    EXPECT_EQ(s.ComboComport, 1);
    EXPECT_EQ(s.PrinterFontSize, 7.5f);
    EXPECT_EQ(s.PrinterFontName, QStringLiteral("Courier"));
    EXPECT_EQ(s.AltViewerPath, QStringLiteral("/usr/bin/xdg-open"));
    EXPECT_EQ(s.AppDirectory, t.directoryPath());
    // Set although no file was found, so that a later write creates it there.
    EXPECT_EQ(s.SettingsFilePath, t.path(QStringLiteral("TOLVANE.INI")));
    EXPECT_EQ(s.TagTemplatePath, t.path(QStringLiteral("ZEBRA.TXT")));
    EXPECT_EQ(s.VersionText, QStringLiteral("9.47"));
    EXPECT_EQ(s.TitleText, QStringLiteral(" ISO-9000 ESD PROTECTION TEST"));
    // 100 is the offset for Spanish of Spain and comes from the locale, since the start-up
    // language setting leaves the choice to the computer.
    EXPECT_EQ(s.LanguageOffset, 100);
    expectStartupValuesAfterEntry6();
}

// The message depends on the first six entries alone. Damage there gives the warning but keeps the
// entries read before it, while damage further on leaves the start-up values in place without a
// word. The rows cover files that end early, commas that shift the items, and numbers that cannot
// be read or held.
TEST_F(SettingsFileTest, DamagedFilesGiveTheMessageOnlyWhenTheFirstSixEntriesFail)
{
    QByteArray garbage;
    // A fixed start value gives the same bytes in each run, so a failure can be repeated. The
    // unsigned product wraps at 32 bits by the rules of the language.
    quint32 seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Takes the top byte, because the low bits of such a generator repeat after few steps.
        garbage.append(char(seed >> 24));
    }
    struct Case {
        const char* name;
        QByteArray file;
        bool message;
        std::function<void(const S&)> check;
    };
    // clang-format off
    const Case cases[] = {
        {"empty", "", true, [](const S& v) { EXPECT_EQ(v.ComboComport, 1); }},
        {"header line only", " #TOLVANE.INI initialization file\r\n", true, nullptr},
        {"binary garbage", garbage, true, [](const S& v) { EXPECT_EQ(v.CompanyName, QString()); }},
        {"ends after entry 3", EndingAfterEntry(3, WithValues({{1, " 3"}, {3, "Arial"}})), true,
         [](const S& v) {
             // Entry 1 was read before the file ended and is kept, although the message speaks of
             // default values.
             EXPECT_EQ(v.ComboComport, 3);
             EXPECT_EQ(v.PrinterFontName, QStringLiteral("Arial"));
         }},
        {"comma in the company name", WithValues({{1, " 3"}, {4, "Acme, Inc."}}), true,
         [](const S& v) {
             EXPECT_EQ(v.ComboComport, 3);
             // The comma ends the name early, so " Inc." is taken as the comment and the real
             // comment moves into entry 5. That is no number, and being among the first six it
             // brings the message.
             EXPECT_EQ(v.CompanyName, QStringLiteral("Acme"));
         }},
        {"first entry no number", WithValues({{1, "COM1"}}), true,
         [](const S& v) { EXPECT_EQ(v.ComboComport, 1); }},
        {"first entry outside its range", WithValues({{1, " 40000"}}), true,
         [](const S& v) { EXPECT_EQ(v.ComboComport, 1); }},
        {"font size outside single range", WithValues({{2, " 1E+39"}}), true,
         [](const S& v) { EXPECT_EQ(v.PrinterFontSize, 7.5f); }},
        {"cut in the middle of entry 50", DefaultFile().left(DefaultFile().indexOf("/ScoStudent")), false,
         [](const S& v) {
             // An item cut off by the end of the file counts as read with what is there, so the
             // path ends in the middle. Entry 51 after it finds nothing and keeps 12.
             EXPECT_EQ(v.TrainingDbPath, QStringLiteral("/nonexistent/tolvane/TrainingRecords"));
             EXPECT_EQ(v.TrainingIntervalMonths, 12);
         }},
        {"comma in the welcome message", WithValues({{39, "Hello, world"}}), false,
         [](const S& v) {
             EXPECT_EQ(v.WelcomeMessage, QStringLiteral("Hello"));
             EXPECT_EQ(v.EmployeeSelectionType, 0);
             EXPECT_EQ(v.EmailAttachments, 3);
             EXPECT_EQ(v.RemoteMeterCount, 1);
             // The extra comma shifts the items by one, so number entries meet comments, cannot
             // read them and stay at their start-up values.
             EXPECT_EQ(v.PortCheckSeconds, 60);
             EXPECT_EQ(v.GoodReadingSeconds, 5.0f);
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Adds the row's name to failures inside the helpers, which do not know the row.
        SCOPED_TRACE(c.name);
        readFile(c.file);
        if (c.message) {
            expectDefaultValuesMessage();
            expectStartupValuesAfterEntry6();
        } else {
            EXPECT_TRUE(t.ui.nothingShown());
        }
        // A row may leave the check out; calling an empty std::function would throw.
        if (c.check)
            c.check(s);
    }
}

TEST_F(SettingsFileTest, FileCutAtAnyByteIsReadWithoutHarmAndWarnsOnlyBeforeEntry6IsRead)
{
    const QByteArray file = DefaultFile();
    // The comment of entry 6 is the twelfth item: a cut up to its comma leaves it unread.
    const qsizetype lastWarningCut = file.indexOf("\r\n, Password for administrator") + 3;
    // Runs from the empty file up to and including the whole one, so both ends are tested too.
    for (qsizetype cut = 0; cut <= file.size(); ++cut) {
        readFile(file.left(cut));
        // Takes the message away in each round, or the next cut would count it again.
        const std::vector<Shown> shown = t.ui.takeShown();
        ASSERT_EQ(shown.size(), cut <= lastWarningCut ? 1u : 0u) << "cut at " << cut;
    }
    EXPECT_EQ(s.TestStationId, QStringLiteral("A01"));
}

TEST_F(SettingsFileTest, KeptEntriesSurviveAReadOfAFileThatLacksThem)
{
    // Gives values other than the start-up ones to the entries that a read keeps, so that after
    // the second read a kept value can be told from one that was set anew.
    readFile(WithValues({{5, "-1"},
                         {7, " 1"},
                         {22, " 5 "},
                         {23, " 2 "},
                         {24, " 2 "},
                         {25, "pw"},
                         {27, " 3"},
                         {28, " 4"},
                         {29, " 2"},
                         {39, "Hi"},
                         {40, "Scan"},
                         {41, "Not here"},
                         {45, "/n/"},
                         {46, "/l/"},
                         {47, "/t/"},
                         {48, "/c/"}}));
    // Stands for a names file that was already loaded, with its time and size remembered. The read
    // below has to undo this.
    t.program.employees.EmployeeCount = 5;
    t.program.employees.changeRow(0).EmployeeLastName = QStringLiteral("Doe");
    t.program.employees.NamesFileTime = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
    t.program.employees.NamesFileSize = 100;

    // Only the first four entries are present. Entry 1 brings a new value, while entries 5 and 6
    // are missing, hence the message.
    readFile(EndingAfterEntry(4, WithValues({{1, " 2"}})));
    expectDefaultValuesMessage();
    EXPECT_EQ(s.ComboComport, 2);
    // Entry 5 is one of the six that the message depends on, yet its value from the first read
    // stays.
    EXPECT_EQ(s.Simulation, -1);
    EXPECT_EQ(s.CertWarningDays, 5);
    EXPECT_EQ(s.CertWarningInterval, 2);
    EXPECT_EQ(s.CertExpiredAccess, 2);
    EXPECT_EQ(s.CertExpiredPassword, QStringLiteral("pw"));
    EXPECT_EQ(s.SkipProxBits, 3);
    EXPECT_EQ(s.UseProxMiddleBits, 4);
    EXPECT_EQ(s.WelcomeMessage, QStringLiteral("Hi"));
    EXPECT_EQ(s.ScanBadgeMessage, QStringLiteral("Scan"));
    EXPECT_EQ(s.IdNotFoundMessage, QStringLiteral("Not here"));
    // The kept directories are used again when the paths are derived, so the paths also survive.
    EXPECT_EQ(s.NamesFilePath, QStringLiteral("/n/NAMES.TXT"));
    EXPECT_EQ(s.LogFilePath, QStringLiteral("/l/LOG.TXT"));
    EXPECT_EQ(s.DailyTxtPath, QStringLiteral("/t/DAILY.TXT"));
    EXPECT_EQ(s.DailyCsvPath, QStringLiteral("/c/DAILY.CSV"));
    // The others start again, and the employee table counts as empty and changed.
    EXPECT_EQ(s.BarCodeFlag, 0);
    EXPECT_EQ(s.TagType, 0);
    EXPECT_EQ(t.program.employees.EmployeeCount, 0);
    // Only the count goes back to 0; the row keeps its content. Code that walks the table has to
    // go by the count, not by what the rows hold.
    EXPECT_EQ(t.program.employees[0].EmployeeLastName, QStringLiteral("Doe"));
    EXPECT_FALSE(t.program.employees.NamesFileTime.isValid());
    // No file has this size or an invalid time, so a comparison with the names file on disk must
    // find a difference.
    EXPECT_EQ(t.program.employees.NamesFileSize, -1);
}

TEST_F(SettingsFileTest, PlainPasswordsFromAnOlderFileAreWrittenHashed)
{
    readFile(WithValues({{6, "s3cret"}, {25, "cert"}, {32, "vacation"}}));
    EXPECT_EQ(s.AdminPassword, QStringLiteral("s3cret"));
    // Hashes the passwords on their way into the file; the copies in memory stay plain until the
    // next read.
    const QList<QByteArray> lines = writtenLines();
    const struct {
        int line;
        const char* plain;
    } passwords[] = {{6, "s3cret"}, {25, "cert"}, {32, "vacation"}};
    for (const auto& p : passwords) {
        // The stored text ends at the first comma, so a hash with a comma in it would be cut here
        // and fail the check below.
        const QString stored = QString::fromUtf8(lines[p.line].left(lines[p.line].indexOf(',')));
        EXPECT_TRUE(IsHashedPassword(stored)) << p.plain;
        EXPECT_FALSE(stored.contains(u' ')) << p.plain;
        EXPECT_TRUE(VerifyPassword(QString::fromUtf8(p.plain), stored)) << p.plain;
        EXPECT_FALSE(VerifyPassword(QStringLiteral("guess"), stored)) << p.plain;
    }
    EXPECT_EQ(s.AdminPassword, QStringLiteral("s3cret"));

    ReadSettingsFile(t.program);
    EXPECT_TRUE(IsHashedPassword(s.AdminPassword));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("s3cret"), s.AdminPassword));
    // A stored hash is written as it is.
    EXPECT_EQ(writtenLines()[6], lines[6]);
}

TEST_F(SettingsFileTest, LanguageFollowsTheSettingOrTheComputerLocale)
{
    // The setting is the value part of entry 92. With 0 the language follows the computer's
    // locale; another number decides by itself, which is why 1033 gives offset 0 even on a
    // computer set to Taiwan. A number that is not known, such as 9999, also gives 0. The Chinese
    // mode goes with offset 400.
    struct Case {
        const char* setting;
        QLocale locale;
        qint16 offset;
        qint16 chineseMode;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const Case cases[] = {
        {" 0", us, 0, 0},
        {" 0", QLocale(QLocale::Spanish, QLocale::Mexico), 0, 0},
        {" 0", QLocale(QLocale::Spanish, QLocale::Spain), 100, 0},
        {" 0", QLocale(QLocale::Chinese, QLocale::Taiwan), 400, -1},
        {" 1033", us, 0, 0},
        {" 2058", us, 0, 0},
        {" 3082", us, 100, 0},
        {" 20490", us, 100, 0},
        {" 1046", us, 200, 0},
        {" 2070", us, 200, 0},
        {" 1040", us, 300, 0},
        {" 2064", us, 300, 0},
        {" 1028", us, 400, -1},
        {" 1033", QLocale(QLocale::Chinese, QLocale::Taiwan), 0, 0},
        {" 5124", us, 400, -1},
        {" 1045", us, 500, 0},
        {" 1038", us, 600, 0},
        {" 1036", us, 700, 0},
        {" 5132", us, 700, 0},
        {" 9999", us, 0, 0},
    };
    for (const Case& c : cases) {
        // Has to come before the read, which is when the offset and the Chinese mode are worked
        // out.
        t.system.setLocale(c.locale);
        readFile(WithValues({{92, QString::fromLatin1(c.setting)}}));
        EXPECT_EQ(s.LanguageOffset, c.offset) << c.setting << " " << c.locale.name().toStdString();
        EXPECT_EQ(s.ChineseMode, c.chineseMode) << c.setting << " " << c.locale.name().toStdString();
    }
    // Checked after the last row: the list of names is in English and does not grow with repeated
    // reads.
    EXPECT_EQ(s.LanguageNames, (QStringList{"Auto", "English", "Spanish", "Portuguese", "Italian", "Chinese-Taiwan",
                                            "Polish", "Hungarian", "French"}));
}

TEST_F(SettingsFileTest, ThreadLanguageIsTheLocaleIdentifier)
{
    t.system.setLocale(QLocale(QLocale::French, QLocale::Canada));
    EXPECT_EQ(GetThreadLanguage(t.program), 3084);
    t.system.setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    // The same language gives different numbers for different countries: 2058 is Mexico, and the
    // table above gives it another offset than 3082.
    EXPECT_EQ(GetThreadLanguage(t.program), 2058);
}

TEST(ApplySelectionType, SetsTheFourFlagsAndBringsOtherTypesTo4)
{
    // The flags are -1 for on and 0 for off. Types 1 to 4 share the first two flags and differ in
    // the last two: 1 allows names, 2 neither, 3 ids and 4 both.
    struct Case {
        qint16 type;
        qint16 dontShowNames, useBadge, acceptId, acceptName;
        qint16 typeAfter;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},      {1, -1, -1, 0, -1, 1},    {2, -1, -1, 0, 0, 2},   {3, -1, -1, -1, 0, 3},
        {4, -1, -1, -1, -1, 4}, {7, -1, -1, -1, -1, 4},   {-1, -1, -1, -1, -1, 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        Settings settings;
        // Neither on nor off, so the row for type 0 passes only if the flag is really written and
        // not just left alone.
        settings.DontShowNamesFlag = 5;
        // A copy, because the function takes the type by reference and may change it, while the
        // row is const.
        qint16 type = c.type;
        ApplySelectionType(settings, type);
        EXPECT_EQ(settings.DontShowNamesFlag, c.dontShowNames) << c.type;
        EXPECT_EQ(settings.UseBadgeToIdentifyFlag, c.useBadge) << c.type;
        EXPECT_EQ(settings.AcceptIdEntry, c.acceptId) << c.type;
        EXPECT_EQ(settings.AcceptNameEntry, c.acceptName) << c.type;
        // 7 and -1 come back as 4. After a read the settings still show 7, as the table of rules
        // checks, so the two cases have to be kept apart.
        EXPECT_EQ(type, c.typeAfter);
    }
}

} // namespace
