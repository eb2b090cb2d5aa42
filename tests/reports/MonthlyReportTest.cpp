/*
 * Drives the monthly report generator end to end: a test fills the employee table and LOG.TXT,
 * sets the choices in selection, calls WriteMonthlyReport and reads REPORT.TXT and REPORT.CSV
 * back. The setup must come before the call, because the generator is handed program alone. Two
 * tests compare the output with stored goldens; others pick single lines, counting on eight
 * heading lines, so the first employee row is index 8. Messages and the busy state are read from
 * test.ui.
 */
#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

namespace {

// Three in-range verdicts and their readings, the tail of a log line after the time. The report
// shows them as "ggg"; lo becomes L and hi becomes H.
const QString Pass = QStringLiteral("Wok, Lok, Rok, 01.00, 02.00, 03.00");

} // namespace

// A row has 47 columns before day 1 and four for each day, so day 29 starts at 47 + 28 * 4 = 159.
// On a row too short for the day, mid returns fewer letters or none, and the comparison fails.
class MonthlyReport : public ReportFixture {
protected:
    // The three letters of a day in a REPORT.TXT employee line.
    static QString DayLetters(const QString& line, int day) { return line.mid(47 + (day - 1) * 4, 3); }
};

// December 2026, the current month: Brandt's later high wrist wins on the 14th;
// Ferreira (wrist only) keeps his low heels; Kowalski (feet only) has her high
// wrist shown as "-"; Nakamura's vacation replaces her letters; the log's
// Zimmer matches nobody and is listed at the end.
TEST_F(MonthlyReport, ShowsEachDaysLastVerdictsLeaveLettersAndUnknownNames)
{
    addFixtureStaff();
    useFixtureLog();
    selection.ReportMonth = 12;
    WriteMonthlyReport(program);
    expectGoldens(QStringLiteral("REPORT"), QStringLiteral("monthly/december"));
    EXPECT_TRUE(test.ui.nothingShown());
    EXPECT_FALSE(test.ui.busy());
}

// A long log is read in pieces on several threads: the months before, of the
// same staff and of names that match nobody, change nothing.
TEST_F(MonthlyReport, ALongLogOfEarlierMonthsGivesTheSameReport)
{
    addFixtureStaff();
    QByteArray log;
    for (int i = 0; log.size() < 1'000'000; ++i) {
        // The month runs from 1 to 11 and so never reaches the reported December; the day stops at
        // 28, which exists in every month. i = 27 gives 06-28-2026.
        const QString date =
            QStringLiteral("%1-%2-2026").arg(1 + i % 11, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        // Two lines of three belong to a known employee. The third has a name of its own, such as
        // Gone3, which would lengthen the list of unknown names if it leaked into December.
        const QString name = i % 3 ? QStringLiteral("Brandt, Odile") : QStringLiteral("Gone%1, Gus").arg(i);
        log += LogTestLine(name, QStringLiteral("SMT-1042"), date, QStringLiteral("09:00:00"),
                           QStringLiteral("Wlo, Lhi, Rhi, 00.01, 99.00, 99.00"))
                   .toUtf8()
               + "\r\n";
    }
    test.writeFile(QStringLiteral("LOG.TXT"), log + ReadTestData(QStringLiteral("reports/LOG.TXT")));
    selection.ReportMonth = 12;
    WriteMonthlyReport(program);
    expectGoldens(QStringLiteral("REPORT"), QStringLiteral("monthly/december"));
    EXPECT_TRUE(test.ui.nothingShown());
}

TEST_F(MonthlyReport, NumbersTheTextRowsButGivesTheCsvTheTablePosition)
{
    addFixtureStaff();
    useFixtureLog();
    selection.ReportMonth = 12;
    // Counted from zero in the employee table, so 5 is the sixth employee. As the one row of the
    // text report it is numbered 1, while the CSV keeps 5 + 1 = 6.
    selection.ReportEmployeeIndex = 5;
    WriteMonthlyReport(program);
    EXPECT_TRUE(fileLines(QStringLiteral("REPORT.TXT"))[8].startsWith(QStringLiteral("    1  Nakamura")));
    EXPECT_TRUE(fileLines(QStringLiteral("REPORT.CSV"))[1].startsWith(QStringLiteral(" 6, Nakamura, Yui, SMT-3003, ")));
}

TEST_F(MonthlyReport, ALaterMonthIsLastYearsWithItsOwnLength)
{
    // Seen from January 2025, February is still to come, so the report takes it from 2024. That is
    // a leap year, so day 29 needs a column.
    test.clock.setNow(QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
    addEmployee("Brandt", "Odile", "SMT-1042", true, true);
    writeLog({LogTestLine("Brandt, Odile", "SMT-1042", "02-29-2024", "08:00:00", Pass)});
    selection.ReportMonth = 2;
    WriteMonthlyReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(),
              QStringList{QStringLiteral(
                  "The month specified is greater than this month, so will use the previous year data.")});
    const QStringList txt = fileLines(QStringLiteral("REPORT.TXT"));
    EXPECT_TRUE(txt[0].contains(QStringLiteral(" Monthly ESD Protection Test Report for February 2024    as of ")));
    EXPECT_EQ(txt[6], QString(47, u' ')
                          + QStringLiteral(" 1   2   3   4   5   6   7   8   9   10  11  12  13  14  15  16  "
                                           "17  18  19  20  21  22  23  24  25  26  27  28  29 "));
    EXPECT_EQ(DayLetters(txt[8], 29), u"ggg");
    EXPECT_EQ(fileLines(QStringLiteral("REPORT.CSV"))[0],
              QStringLiteral(" 2, =Month,  2024, =Year, as of 1/10/25 09:00:00"));
}

TEST_F(MonthlyReport, ReadsOnPastOtherMonthsAndStopsAtALaterMonthOfALaterYear)
{
    addEmployee("Brandt", "Odile", "SMT-1042", true, true);
    // The order matters. November 2025 is skipped and December 2026 is passed over, so 11-20-2026
    // is still found; 12-01-2027 ends the reading, so 11-25-2026 is not counted although its month
    // and year fit.
    writeLog({LogTestLine("Brandt, Odile", "SMT-1042", "11-05-2025", "08:00:00", Pass),
              LogTestLine("Brandt, Odile", "SMT-1042", "11-10-2026", "08:00:00", Pass),
              LogTestLine("Brandt, Odile", "SMT-1042", "12-01-2026", "08:00:00", Pass),
              LogTestLine("Brandt, Odile", "SMT-1042", "11-20-2026", "08:00:00", Pass),
              LogTestLine("Brandt, Odile", "SMT-1042", "12-01-2027", "08:00:00", Pass),
              LogTestLine("Brandt, Odile", "SMT-1042", "11-25-2026", "08:00:00", Pass)});
    selection.ReportMonth = 11;
    WriteMonthlyReport(program);
    const QString row = fileLines(QStringLiteral("REPORT.TXT"))[8];
    EXPECT_EQ(DayLetters(row, 5), u"---");
    EXPECT_EQ(DayLetters(row, 10), u"ggg");
    EXPECT_EQ(DayLetters(row, 20), u"ggg");
    EXPECT_EQ(DayLetters(row, 25), u"---");
}

TEST_F(MonthlyReport, ListsEachUnknownNameOnceUpToAThousand)
{
    // Names are told apart by case, so these three lines give two entries. The ComFail line
    // already counts, which puts "Zimmer, Ghost" first. No employee is added, so every name is
    // unknown.
    QStringList log{LogTestLine("Zimmer, Ghost", "A-1", "12-01-2026", "08:00:00", "ComFail,  *,  *,  *,  *,  *"),
                    LogTestLine("zimmer, ghost", "A-1", "12-01-2026", "08:00:00", Pass),
                    LogTestLine("Zimmer, Ghost", "A-1", "12-02-2026", "08:00:00", Pass)};
    for (int i = 0; i < 1000; ++i)
        log.append(LogTestLine(QStringLiteral("Name%1, Some").arg(i), "A-1", "12-03-2026", "08:00:00", Pass));
    writeLog(log);
    selection.ReportMonth = 12;
    WriteMonthlyReport(program);
    const QStringList txt = fileLines(QStringLiteral("REPORT.TXT"));
    // The heading, two empty lines, the notice and 1000 names.
    ASSERT_EQ(txt.size(), 8 + 2 + 1 + 1000);
    EXPECT_EQ(txt[11], u"Zimmer, Ghost");
    EXPECT_EQ(txt[12], u"zimmer, ghost");
    // The two spellings of Zimmer take two of the thousand places and leave 998, Name0 to Name997.
    // Index 11 + 999 = 1010 is the last line; Name998 and Name999 are dropped.
    EXPECT_EQ(txt[1010], u"Name997, Some");
}

TEST_F(MonthlyReport, AMonthOutsideOneToTwelveIsRefusedAndWritesNothing)
{
    addEmployee("Brandt", "Odile", "SMT-1042", true, true);
    useFixtureLog();
    test.writeFile(QStringLiteral("REPORT.TXT"), "earlier report\r\n");
    for (const qint16 month : {qint16(13), qint16(0), qint16(-1)}) {
        selection.ReportMonth = month;
        WriteMonthlyReport(program);
        const QStringList shown = test.ui.takeShownTexts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("from 1 to 12"))) << shown[0].toStdString();
    }
    EXPECT_EQ(test.readFile(QStringLiteral("REPORT.TXT")), QByteArray("earlier report\r\n"));
    EXPECT_FALSE(test.fileExists(QStringLiteral("REPORT.CSV")));
    EXPECT_FALSE(test.ui.busy());
}

// Rows are written a group of employees at a time: each row keeps its own day's
// letters on both sides of a group's edge, also when one row of a later group is asked for.
TEST_F(MonthlyReport, EachRowKeepsItsOwnLettersAcrossGroupsOfRows)
{
    constexpr int Rows = 140;
    const auto name = [](int row) { return QStringLiteral("Name%1").arg(row, 3, 10, QLatin1Char('0')); };
    // Neighbouring rows get different days, so letters taken from the row above or below would
    // show up: row 27 has day 28, row 28 has day 1.
    const auto testDay = [](int row) { return row % 28 + 1; };
    QStringList log;
    for (int row = 0; row < Rows; ++row) {
        addEmployee(name(row), "Some", "A-1", true, row % 2 == 0);
        log.append(LogTestLine(name(row) + QStringLiteral(", Some"), "A-1",
                               QStringLiteral("12-%1-2026").arg(testDay(row), 2, 10, QLatin1Char('0')), "08:00:00",
                               QStringLiteral("Wlo, Lok, Rhi, 01.00, 02.00, 03.00")));
    }
    writeLog(log);
    selection.ReportMonth = 12;
    WriteMonthlyReport(program);
    const QStringList txt = fileLines(QStringLiteral("REPORT.TXT"));
    ASSERT_EQ(txt.size(), 8 + Rows);
    for (int row = 0; row < Rows; ++row) {
        const QString& line = txt[8 + row];
        ASSERT_TRUE(line.contains(name(row))) << row;
        // A wrist-only employee's high heel shows as "-".
        EXPECT_EQ(DayLetters(line, testDay(row)), row % 2 == 0 ? u"LgH" : u"Lg-") << row;
        // The following day, wrapping from 28 to 1, has no test: a dash stands for each test that
        // is due, a dot for each foot of a wrist-only employee.
        EXPECT_EQ(DayLetters(line, testDay(row) % 28 + 1), row % 2 == 0 ? u"---" : u"-..") << row;
    }
    // Row 129 is odd, so wrist only, and its day is 129 % 28 + 1 = 18. Asked for alone, it becomes
    // the first row, index 8.
    selection.ReportEmployeeIndex = 129;
    WriteMonthlyReport(program);
    const QString only = fileLines(QStringLiteral("REPORT.TXT"))[8];
    EXPECT_TRUE(only.contains(name(129)));
    EXPECT_EQ(DayLetters(only, testDay(129)), u"Lg-");
}
