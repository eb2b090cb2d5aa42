/*
 * Runs the monthly vacation report on the fixture staff and checks the text and comma files it
 * writes. Each test sets the month in the shared selection, and where needed the clock or the work
 * group, before calling WriteVacationReport. It then compares the files and the message boxes
 * recorded by the test program.
 */
#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

class VacationReport : public ReportFixture {
protected:
    void setLeave(qint32 row, const QDate& day, QChar letter)
    {
        // The letters are indexed by day of the year from zero: 1 December 2026 is day 335 and
        // goes to index 334.
        program.employees.changeRow(row).EmployeeAttendance[day.dayOfYear() - 1] = letter;
    }
};

TEST_F(VacationReport, ShowsTheLeaveLetterOfEveryDayAndADashAtWork)
{
    addFixtureStaff();
    setLeave(0, QDate(2026, 12, 1), LeaveStatusCode::Sick);
    setLeave(1, QDate(2026, 12, 24), LeaveStatusCode::Holiday);
    setLeave(2, QDate(2026, 12, 31), LeaveStatusCode::FourHours);
    setLeave(3, QDate(2026, 12, 2), LeaveStatusCode::Expired);
    selection.ReportMonth = 12;
    WriteVacationReport(program);
    expectGoldens(QStringLiteral("VACATION"), QStringLiteral("vacation/december"));
    EXPECT_TRUE(test.ui.nothingShown());
    EXPECT_FALSE(test.ui.busy());

    // With work groups the text numbers its lines, the comma file keeps the table rows.
    selection.ReportWorkGroup = QStringLiteral("PCB");
    WriteVacationReport(program);
    EXPECT_TRUE(fileLines(QStringLiteral("VACATION.TXT"))[4].startsWith(QStringLiteral("  1  Kowalski")));
    EXPECT_TRUE(fileLines(QStringLiteral("VACATION.TXT"))[5].startsWith(QStringLiteral("  2  Lindqvist")));
    EXPECT_TRUE(fileLines(QStringLiteral("VACATION.CSV"))[1].startsWith(QStringLiteral(" 3, Kowalski")));
}

TEST_F(VacationReport, ALaterMonthIsLastYearsFebruaryOfTwentyNineDays)
{
    test.clock.setNow(QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
    selection.ReportMonth = 2;
    WriteVacationReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(),
              QStringList{QStringLiteral(
                  "The month specified is greater than this month, so will use the previous year data.")});
    const QStringList txt = fileLines(QStringLiteral("VACATION.TXT"));
    // An empty table: the four heading lines only.
    ASSERT_EQ(txt.size(), 4);
    EXPECT_TRUE(
        txt[0].contains(QStringLiteral(" Monthly Vacation Report for February  2024    as of 1/10/25 09:00:00")));
    // The line is 43 characters plus three for each day, 43 + 29 * 3 = 130, so its width shows
    // that 29 days were laid out.
    EXPECT_EQ(txt[2].size(), 43 + 29 * 3);
    EXPECT_EQ(test.readFile(QStringLiteral("VACATION.CSV")),
              QByteArray(" 2, =Month,  2024, =Year, as of 1/10/25 09:00:00\r\n"));
}

TEST_F(VacationReport, AMonthOutsideOneToTwelveIsRefusedAndWritesNothing)
{
    selection.ReportMonth = 13;
    WriteVacationReport(program);
    const QStringList shown = test.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("from 1 to 12")));
    EXPECT_FALSE(test.fileExists(QStringLiteral("VACATION.TXT")));
    EXPECT_FALSE(test.fileExists(QStringLiteral("VACATION.CSV")));
}
