#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

// The damaged log holds binary garbage, lines cut short after the date and
// after the time, a date field without a date, a lone carriage return, and a
// line in Windows-1252 from an older station, between good lines of 14 December.
class DamagedLog : public ReportFixture {
protected:
    DamagedLog()
    {
        addEmployee(QStringLiteral("Brandt"), QStringLiteral("Odile"), QStringLiteral("SMT-1042"), true, true);
        addEmployee(QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("PCB-0042"), true, true);
        selection.ReportDate = QDate(2026, 12, 14);
        selection.ReportMonth = 12;
        test.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    }

    void useLog(const char* name)
    {
        test.writeFile(QStringLiteral("LOG.TXT"),
                       ReadTestData(QStringLiteral("reports/damaged/") + QString::fromLatin1(name)));
    }
    QByteArray file(const char* name) const { return test.readFile(QString::fromLatin1(name)); }
};

TEST_F(DamagedLog, DamagedLinesAreSkippedOneByOne)
{
    useLog("LOG.TXT");
    // The daily log lists what splits into its four leading fields with a date.
    WriteDailyLogReport(program);
    expectGoldens(QStringLiteral("DAILY"), QStringLiteral("damaged/DAILY"));

    // The strap reports take whole test records only: Brandt's last test was
    // good, Müller's left heel low.
    WriteExceptionReport(program);
    EXPECT_TRUE(file("EXCEPT.CSV").endsWith(" 1, Müller, Jürgen, PCB-0042, gLg\r\n"));
    WriteTwiceTestedReport(program);
    EXPECT_TRUE(file("EXCEPT.CSV")
                    .endsWith(" 1, Brandt, Odile, SMT-1042, ggg,  10:00\r\n"
                              " 2, Müller, Jürgen, PCB-0042, gLg\r\n"));
    WriteMonthlyReport(program);
    const QStringList monthly = fileLines(QStringLiteral("REPORT.CSV"));
    const auto fourteenth = [](const QString& row) { return row.split(QStringLiteral(", ")).value(3 + 14); };
    EXPECT_EQ(fourteenth(monthly[1]), u"ggg");
    EXPECT_EQ(fourteenth(monthly[2]), u"gLg");
    EXPECT_TRUE(test.ui.nothingShown());
}

TEST_F(DamagedLog, ADateBeyondTheCalendarStopsTheLogReportsAndIsSkippedByTheOthers)
{
    useLog("LOG.TXT");
    WriteExceptionReport(program);
    const QByteArray exceptions = file("EXCEPT.TXT");
    WriteMonthlyReport(program);
    const QByteArray monthly = file("REPORT.TXT");
    test.writeFile(QStringLiteral("DAILY.TXT"), "earlier\r\n");

    useLog("LOG-date-beyond-range.TXT");
    WriteDailyLogReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{QStringLiteral(" Error Generating Daily Log")});
    EXPECT_EQ(file("DAILY.TXT"), QByteArray("earlier\r\n"));
    program.settings.LogExitTime = -1;
    WriteDailyLogReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{QStringLiteral(" Error Generating Daily Log")});
    EXPECT_EQ(file("DAILY.TXT"), QByteArray("earlier\r\n"));

    WriteExceptionReport(program);
    EXPECT_EQ(file("EXCEPT.TXT"), exceptions);
    WriteMonthlyReport(program);
    EXPECT_EQ(file("REPORT.TXT"), monthly);
    EXPECT_TRUE(test.ui.nothingShown());
}

TEST_F(DamagedLog, ATimeThatIsNoTimeStopsTheReportWithExitTimesOnly)
{
    useLog("LOG-no-time.TXT");
    WriteDailyLogReport(program);
    EXPECT_TRUE(test.ui.nothingShown());
    EXPECT_TRUE(file("DAILY.TXT").contains("8 o'clock"));

    program.settings.LogExitTime = -1;
    WriteDailyLogReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{QStringLiteral(" Error Generating Daily Log")});
    EXPECT_TRUE(file("DAILY.TXT").contains("8 o'clock")); // the earlier run's file stays

    // A signed-in administrator is told first what stopped the report.
    program.passwords.PasswordOK = -1;
    WriteDailyLogReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(),
              (QStringList{QStringLiteral("The time 8 o'clock on line 6 of ") + program.settings.LogFilePath
                               + QStringLiteral(" is no date and time of day."),
                           QStringLiteral(" Error Generating Daily Log")}));
}

TEST_F(DamagedLog, ATimeThatIsNoTimeOnAnotherEmployeesLineStopsTheReportWithExitTimesOfOne)
{
    // Brandt's line is passed over for Müller's report unread, but for its time.
    useLog("LOG-no-time.TXT");
    program.settings.LogExitTime = -1;
    selection.ReportStartDate = QDate(2026, 12, 14);
    selection.ReportStopDate = QDate(2026, 12, 14);
    selection.ReportEmployeeName = QStringLiteral("Müller, Jürgen");
    test.writeFile(QStringLiteral("INDIV.TXT"), "earlier\r\n");
    WriteIndividualLogReport(program);
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{QStringLiteral(" Error Generating Daily Log")});
    EXPECT_EQ(file("INDIV.TXT"), QByteArray("earlier\r\n"));
}
