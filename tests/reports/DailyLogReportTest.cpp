/*
 * Checks the two reports made from the test log: the daily one, which lists a day's lines for
 * chosen work groups, and the individual one, which lists a range of days for one employee or for
 * everyone. Each test writes a log, fills the selection, runs a report and compares its text and
 * CSV files with stored goldens or with lines built in the test. The later tests feed long, mixed
 * and malformed logs, since the way a line is read may not change what is reported about it.
 */
#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

class DailyLogReport : public ReportFixture {};

TEST_F(DailyLogReport, ListsEveryLineOfTheDayOfTheAskedWorkGroups)
{
    struct Case {
        const char* workGroups;
        const char* golden;
    };
    // An empty list of work groups means all of them.
    const Case cases[] = {
        {"", "daily/all"},
        // A line's work group is its ID before the first "-": ASSEMBLY, not ASSEMBLY-LINE-NORTH.
        {"PCB;ASSEMBLY-LINE-NORTH", "daily/groups"},
    };
    // Written once for both cases, as the report only reads the log.
    useFixtureLog();
    for (const Case& c : cases) {
        selection.ReportDate = QDate(2026, 12, 14);
        selection.ReportWorkGroup = QString::fromLatin1(c.workGroups);
        WriteDailyLogReport(program);
        expectGoldens(QStringLiteral("DAILY"), QString::fromLatin1(c.golden));
    }
    EXPECT_FALSE(test.ui.busy());
    // Together with the check above: the busy state was used during the run and is off again at
    // the end.
    EXPECT_GT(test.ui.busyCalls(), 0);
}

// The daily report writes a line with one blank when nothing matches, unlike the individual
// report, which leaves its files empty.
TEST_F(DailyLogReport, ADayWithoutLinesGivesOneBlankLine)
{
    useFixtureLog();
    selection.ReportDate = QDate(2026, 12, 1);
    WriteDailyLogReport(program);
    EXPECT_EQ(test.readFile(QStringLiteral("DAILY.TXT")), QByteArray(" \r\n"));
    EXPECT_EQ(test.readFile(QStringLiteral("DAILY.CSV")), QByteArray(" \r\n"));
}

TEST_F(DailyLogReport, IndividualReportListsOneEmployeeUntilTheFirstLineAfterTheRange)
{
    useFixtureLog();
    // The name must match exactly: the lower-case line of the same person is not listed.
    selection.ReportStartDate = QDate(2026, 12, 13);
    selection.ReportStopDate = QDate(2026, 12, 14);
    selection.ReportEmployeeName = QStringLiteral("Brandt, Odile");
    WriteIndividualLogReport(program);
    expectGoldens(QStringLiteral("INDIV"), QStringLiteral("daily/individual"));
}

// A long log is read in pieces on several threads: earlier days, and in the
// individual report's range the lines of others (the lower-case name too), change nothing.
TEST_F(DailyLogReport, ALongLogOfOtherDaysAndPeopleGivesTheSameReports)
{
    QByteArray log;
    // Grows to about a million bytes, so that the log is long enough to be read in pieces.
    for (int i = 0; log.size() < 1'000'000; ++i) {
        const QString name = i % 2 ? QStringLiteral("brandt, odile") : QStringLiteral("Other%1, Person").arg(i);
        const QString id = i % 3 ? QStringLiteral("PCB-0007") : QStringLiteral("SMT-1042");
        // Lines of the individual report's first day, of others, and of earlier days.
        const QString date = i % 4 ? QStringLiteral("12-13-2026")
                                   : QStringLiteral("12-%1-2026").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
        // Every fourth line has the exact name, but with i % 12 being 0, 4 or 8 its date is 1, 5
        // or 9 December, before the range. The lines of 13 December are in the range but belong to
        // the lower-case name or to others. So none of them may show up in either report.
        log += LogTestLine(i % 4 ? name : QStringLiteral("Brandt, Odile"), id, date, QStringLiteral("09:00:00"),
                           QStringLiteral("Wok, Lok, Rok, 01.00, 02.00, 03.00"))
                   .toUtf8()
               + "\r\n";
    }
    // The usual log comes last, so its lines are the only ones that can match and the goldens of
    // the short log hold here too.
    test.writeFile(QStringLiteral("LOG.TXT"), log + ReadTestData(QStringLiteral("reports/LOG.TXT")));
    selection.ReportDate = QDate(2026, 12, 14);
    selection.ReportWorkGroup = QStringLiteral("PCB;ASSEMBLY-LINE-NORTH");
    WriteDailyLogReport(program);
    expectGoldens(QStringLiteral("DAILY"), QStringLiteral("daily/groups"));
    selection.ReportStartDate = QDate(2026, 12, 13);
    selection.ReportStopDate = QDate(2026, 12, 14);
    selection.ReportEmployeeName = QStringLiteral("Brandt, Odile");
    WriteIndividualLogReport(program);
    expectGoldens(QStringLiteral("INDIV"), QStringLiteral("daily/individual"));
    EXPECT_TRUE(test.ui.nothingShown());
}

// The line of 2 December is in the range but comes after the one of 5 December, where the reading
// ends. So one line is listed, not two.
TEST_F(DailyLogReport, IndividualReadingStopsAtTheFirstLineAfterTheStopDay)
{
    writeLog({LogTestLine("Doe, Jo", "A-1", "12-01-2026", "08:00:00", "Wok, Lok, Rok, 01.00, 02.00, 03.00"),
              LogTestLine("Doe, Jo", "A-1", "12-05-2026", "08:00:00", "Wok, Lok, Rok, 01.00, 02.00, 03.00"),
              LogTestLine("Doe, Jo", "A-1", "12-02-2026", "08:00:00", "Wok, Lok, Rok, 01.00, 02.00, 03.00")});
    selection.ReportStartDate = QDate(2026, 12, 1);
    selection.ReportStopDate = QDate(2026, 12, 3);
    // No employee name is set, which takes the lines of everyone.
    WriteIndividualLogReport(program);
    EXPECT_EQ(test.readFile(QStringLiteral("INDIV.CSV")).count("\r\n"), 1);

    // A range without lines leaves both files empty.
    selection.ReportStartDate = QDate(2026, 11, 1);
    selection.ReportStopDate = QDate(2026, 11, 30);
    WriteIndividualLogReport(program);
    EXPECT_TRUE(test.fileExists(QStringLiteral("INDIV.TXT")));
    // The first line of the log is already after this range, so nothing is written, not even the
    // blank line of the daily report.
    EXPECT_EQ(test.readFile(QStringLiteral("INDIV.TXT")), QByteArray());
    EXPECT_EQ(test.readFile(QStringLiteral("INDIV.CSV")), QByteArray());
}

// One log holds lines in UTF-8, in plain ASCII and in Windows-1252, as a log may when it was
// continued by programs that write differently. Each line has to be decoded on its own.
TEST_F(DailyLogReport, ListsTheDaysLinesOfEveryEncodingAndNoneOfTheOtherDays)
{
    const QString verdicts = QStringLiteral("Wok, Lok, Rok, 01.00, 02.00, 03.00");
    const QString utf8 = LogTestLine(QStringLiteral("Müller, Jörg"), "A-1", "12-14-2026", "08:00:00", verdicts);
    const QString ascii = LogTestLine("Doe, Jo", "A-2", "12-14-2026", "08:01:00", verdicts);
    const QString windows1252 = LogTestLine(QStringLiteral("Fran€, Zoë"), "A-3", "12-14-2026", "08:02:00", verdicts);
    const auto line = [](const QString& text) { return text.toUtf8() + "\r\n"; };
    // Latin-1 has no euro sign and puts a question mark in its place, which is then replaced by
    // the right byte. This works because the texts have no question mark of their own; the other
    // letters have the same bytes in both encodings.
    const auto olderLine = [](const QString& text) {
        return QByteArray(text.toLatin1()).replace('?', '\x80') + "\r\n"; // the euro sign as Windows-1252 has it
    };
    QString otherDay = windows1252;
    otherDay.replace(QStringLiteral("12-14-2026"), QStringLiteral("12-13-2026"));
    // Lines of the day before stand between those of the day, in an encoding that differs from the
    // line that follows, and one of the day after comes last.
    test.writeFile(QStringLiteral("LOG.TXT"),
                   olderLine(otherDay) + line(utf8)
                       + line(LogTestLine("Doe, Jo", "A-2", "12-13-2026", "08:00:00", verdicts)) + line(ascii)
                       + olderLine(windows1252)
                       + line(LogTestLine(QStringLiteral("Müller, Jörg"), "A-1", "12-15-2026", "08:00:00", verdicts)));
    selection.ReportDate = QDate(2026, 12, 14);
    WriteDailyLogReport(program);
    QStringList expected;
    // In the CSV file a line differs from the log only in its date, 12-14-2026 becoming 12/14/26,
    // and in one more blank after it.
    for (QString text : {utf8, ascii, windows1252})
        expected.append(text.replace(QStringLiteral("12-14-2026, "), QStringLiteral("12/14/26,  ")));
    EXPECT_EQ(fileLines(QStringLiteral("DAILY.CSV")), expected);
}

// The lines of an ASCII log are split, judged and written from their bytes; the
// same lines with a last character past ASCII, in UTF-8 or in Windows-1252, are
// decoded first. Each report of the ASCII log is the report of the decoded one
// without that last character, which ends every line written.
TEST_F(DailyLogReport, AnAsciiLineIsWrittenFromItsBytesAsTheSameLineDecoded)
{
    // Each line is a case for the split into fields. None contains a character past ASCII, or the
    // log without a last character would not be read from its bytes.
    const char* const lines[] = {
        "Doe, Jo             , A-1                , 12-14-2026, 08:00:00, Wok, Lok, Rok, 01.00, 02.00, 03.00",
        "Doe, Jo             , A-1                , 12-14-2026, 08:01:00, ComFail,  *,  *,  *,  *,  *",
        "Doe, Jo             , A-1                , 12-14-2026, 08:02:00, Out,  *,  *,    *,    *,    *",
        "Roe, Al, PCB-7, 12-14-2026, 08:03:00, W-, L-, Rok, -, 2.5, 100.25, station, +1",
        "Roe, Al, PCB-7, 12-14-2026, 08:04:00, Wok, Lok, Rok, Failed, 02.00, 03.00",
        "Vandenberghe-Christiansen, Maximiliana, ASSEMBLY-LINE-NORTH-000123, 12-14-2026, 09:00:00, Wlo, Lok, Rlo, 00.01",
        // Blanks of every kind around the fields, and none.
        "\t  Roe ,\tAl\t, PCB-7 ,\v12-14-2026\f,08:05:00,Wok,Lok,Rok,1,2,3",
        "Roe,Al,PCB-7,12-14-2026,08:06:00,W,L,R,,,",
        // Short tails, each stretch before a comma filled and the last left.
        "Roe, Al, PCB-7, 12-14-2026, 08:07:00, Wok",
        "Roe, Al, PCB-7, 12-14-2026, 08:08:00",
        "Roe, Al, PCB-7, 12-14-2026,",
        "Roe, Al, PCB-7, 12-14-2026,,,,,,,,,",
        // What the split refuses, or takes as it stands.
        " , Al, PCB-7, 12-14-2026, 08:09:00, Wok, Lok, Rok",
        ", Al, PCB-7, 12-14-2026, 08:10:00, Wok, Lok, Rok",
        "*, Al, PCB-7, 12-14-2026, 08:11:00, Wok, Lok, Rok",
        "Roe,  , PCB-7, 12-14-2026, 08:12:00, Wok, Lok, Rok",
        "Roe, Al, , 12-14-2026, 08:13:00, Wok, Lok, Rok",
        "Roe, Al, PCB-7,  , 08:14:00, Wok, Lok, Rok",
        "Roe, Al, PCB-7, 12-14-2026",
        "Roe, Al, PCB-7, no date, 08:15:00, Wok, Lok, Rok",
        // Other days, out of order: the individual reading stops at the first after its range.
        "Doe, Jo             , A-1                , 12-13-2026, 23:59:00, Wok, Lok, Rok, 01.00, 02.00, 03.00",
        "Doe, Jo             , PCB-1              , 12-14-2026, 10:00:00, Wok, Lok, Rok, 01.00, 02.00, 03.00",
        "Doe, Jo             , A-1                , 12-15-2026, 00:00:01, Wok, Lok, Rok, 01.00, 02.00, 03.00",
        "Doe, Jo             , A-1                , 12-14-2026, 11:00:00, Wok, Lok, Rok, 01.00, 02.00, 03.00",
    };
    struct Run {
        bool individual;
        const char* employee;
        const char* workGroups;
    };
    // Daily for all and for two work groups, then individual for everyone and for one name.
    const Run runs[] = {{false, "", ""}, {false, "", "PCB;A"}, {true, "", ""}, {true, "Doe, Jo", ""}};
    // The character is added before the line end and so becomes part of the last field of each
    // line; an empty one leaves the log in ASCII.
    const auto logOf = [&](const QByteArray& lastCharacter) {
        QByteArray log;
        for (const char* line : lines)
            log += line + lastCharacter + "\r\n";
        return log;
    };
    const auto report = [&](const Run& run, const QByteArray& log) {
        test.writeFile(QStringLiteral("LOG.TXT"), log);
        // Starts from an empty selection, so that no name or work group of an earlier run is left
        // in it.
        selection = ReportSelection{};
        selection.ReportDate = QDate(2026, 12, 14);
        selection.ReportStartDate = QDate(2026, 12, 13);
        selection.ReportStopDate = QDate(2026, 12, 14);
        selection.ReportEmployeeName = QString::fromLatin1(run.employee);
        selection.ReportWorkGroup = QString::fromLatin1(run.workGroups);
        run.individual ? WriteIndividualLogReport(program) : WriteDailyLogReport(program);
        const QString name = run.individual ? QStringLiteral("INDIV") : QStringLiteral("DAILY");
        // Both files go into one list, so a single comparison covers them.
        return fileLines(name + QStringLiteral(".TXT")) + fileLines(name + QStringLiteral(".CSV"));
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(std::string(run.individual ? "individual " : "daily ") + run.employee + run.workGroups);
        const QStringList fromBytes = report(run, logOf({}));
        // Guards against a comparison of two empty reports, which would pass without showing
        // anything.
        EXPECT_GT(fromBytes.size(), 2);
        // The same letter, e with an acute accent: two bytes in UTF-8, one in Windows-1252.
        for (const QByteArray& lastCharacter : {QByteArray("\xc3\xa9"), QByteArray("\xe9")}) {
            QStringList decoded = report(run, logOf(lastCharacter));
            for (QString& line : decoded) {
                EXPECT_TRUE(line.endsWith(u'\u00e9')) << line.toStdString();
                // Once decoded the letter is one character in either encoding, so taking one off
                // gives the line of the ASCII log.
                line.chop(1);
            }
            EXPECT_EQ(decoded, fromBytes);
        }
    }
}
