/*
 * Runs the yearly attendance report for one employee and checks the two files it writes, the texts
 * it shows and the month it leaves in the selection. The fixture supplies two employees with leave
 * days; each test adds a log where it needs one, queues the answer to the year question and starts
 * the report. ReportMonth is how a run reports back: 12 once a usable year was given, 0 when the
 * report was not started.
 */
#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

class AttendanceReport : public ReportFixture {
protected:
    // The array of leave days counts from 0, so day n of the year is at n - 1. Index 1 selects
    // Brandt, the second employee added.
    AttendanceReport()
    {
        addEmployee("Lindqvist", "Per", "PCB-0100", false, false);
        EmployeeRecord& employee = addEmployee("Brandt", "Odile", "SMT-1042", true, true);
        employee.EmployeeAttendance[4] = LeaveStatusCode::Sick;      // 5 January
        employee.EmployeeAttendance[99] = LeaveStatusCode::Vacation; // day 100
        selection.ReportEmployeeIndex = 1;
    }
};

TEST_F(AttendanceReport, MarksTheDaysTheLogHoldsALineOfTheEmployee)
{
    writeLog({LogTestLine("Brandt, Odile", "SMT-1042", "01-10-2026", "08:00:00", "Wok, Lok, Rok, 1.00, 2.00, 3.00"),
              LogTestLine("Brandt, Odile", "SMT-1042", "03-01-2026", "08:00:00", "Out,  *,  *,    *,    *,    *"),
              // Another ID, other letter case, another year: no mark.
              LogTestLine("Brandt, Odile", "SMT-1043", "03-02-2026", "08:00:00", "Wok, Lok, Rok, 1.00, 2.00, 3.00"),
              LogTestLine("brandt, odile", "SMT-1042", "03-03-2026", "08:00:00", "Wok, Lok, Rok, 1.00, 2.00, 3.00"),
              LogTestLine("Brandt, Odile", "SMT-1042", "03-04-2025", "08:00:00", "Wok, Lok, Rok, 1.00, 2.00, 3.00")});
    // The blank in front of the year is accepted.
    test.ui.answerInput(QStringLiteral(" 2026"));
    WriteAttendanceReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{QStringLiteral("Year?")});
    EXPECT_EQ(selection.ReportMonth, 12);
    expectGoldens(QStringLiteral("ATTEND"), QStringLiteral("attendance/year"));
}

// 1 March is day 61 of a leap year (31 + 29 + 1) but day 60 of others; a day counted with the
// wrong length of February would put the mark next to its date.
TEST_F(AttendanceReport, DaysAfterFebruaryOfALeapYearLandOnTheirOwnDate)
{
    writeLog({LogTestLine("Brandt, Odile", "SMT-1042", "03-01-2024", "08:00:00", "Wok, Lok, Rok, 1.00, 2.00, 3.00")});
    test.ui.answerInput(QStringLiteral("2024"));
    WriteAttendanceReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList({QStringLiteral("Year?")}));
    const QStringList txt = fileLines(QStringLiteral("ATTEND.TXT"));
    EXPECT_TRUE(txt[0].contains(QStringLiteral("Leave Status in 2024 for Odile Brandt ID# SMT-1042")));
    // Four characters for the month, then three for each day.
    EXPECT_EQ(txt[7].size(), 4 + 29 * 3); // February of 2024 has 29 days
    EXPECT_TRUE(txt[8].startsWith(QStringLiteral("03  *  A  ")));
    EXPECT_TRUE(fileLines(QStringLiteral("ATTEND.CSV"))[3].startsWith(QStringLiteral("* ,A ,")));
}

TEST_F(AttendanceReport, NoYearOrNoEmployeeWritesNothing)
{
    test.ui.answerInput(std::nullopt);
    WriteAttendanceReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList({QStringLiteral("Year?")}));
    EXPECT_EQ(selection.ReportMonth, 0);

    test.ui.answerInput(QStringLiteral("next year"));
    // Set to another value first, so that the 0 below must come from this run and not from the one
    // before.
    selection.ReportMonth = 5;
    WriteAttendanceReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList({QStringLiteral("Year?")}));
    EXPECT_EQ(selection.ReportMonth, 0);

    // The picker closed without a choice leaves no row: nothing is asked.
    selection.ReportEmployeeIndex = -1;
    WriteAttendanceReport(program);
    // Far beyond the two employees, and treated like -1.
    selection.ReportEmployeeIndex = 65535;
    WriteAttendanceReport(program);
    EXPECT_TRUE(test.ui.nothingShown());
    EXPECT_EQ(selection.ReportMonth, 0);
    EXPECT_FALSE(test.fileExists(QStringLiteral("ATTEND.TXT")));
}

// No log is written here, so opening it fails after the year was accepted. The month is 12 all the
// same and does not tell whether there are files.
TEST_F(AttendanceReport, AMissingLogIsReportedAndTheMonthStillSignalsARun)
{
    test.ui.answerInput(QStringLiteral("2026"));
    WriteAttendanceReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(),
              (QStringList{QStringLiteral("Year?"), QStringLiteral(" Error opening Log file to read")}));
    EXPECT_EQ(selection.ReportMonth, 12);
    EXPECT_FALSE(test.fileExists(QStringLiteral("ATTEND.TXT")));
    EXPECT_FALSE(test.ui.busy());
}
