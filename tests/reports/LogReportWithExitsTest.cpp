#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

namespace {

QString EmployeeLine(const char* name, const char* id, const char* date, const char* time, const QString& rest)
{
    return LogTestLine(QString::fromLatin1(name), QString::fromLatin1(id), QString::fromLatin1(date),
                       QString::fromLatin1(time), rest);
}

QString Entry(const char* name, const char* id, const char* date, const char* time)
{
    return EmployeeLine(name, id, date, time, QStringLiteral("Wok, Lok, Rok, 01.00, 02.00, 03.00"));
}

QString Exit(const char* name, const char* id, const char* date, const char* time)
{
    return EmployeeLine(name, id, date, time, QStringLiteral("Out,  *,  *,    *,    *,    *"));
}

} // namespace

class LogReportWithExits : public ReportFixture {
protected:
    LogReportWithExits() { program.settings.LogExitTime = -1; }
};

TEST_F(LogReportWithExits, PairsEachExitWithTheNewestOpenEntryOfItsId)
{
    writeLog({
        // An exit with no entry before it, 20 seconds before an entry of the same ID: dropped.
        Exit("Quick, Al", "A-1", "12-01-2026", "07:00:00"),
        Entry("Quick, Al", "A-1", "12-01-2026", "07:00:20"),
        // The same 40 seconds apart: both print.
        Exit("Slow, Bo", "A-2", "12-01-2026", "07:00:00"),
        Entry("Slow, Bo", "A-2", "12-01-2026", "07:00:40"),
        // Two open entries, then two exits: the newer entry takes the first exit, the
        // older is closed without one, and the second exit prints on its own line.
        Entry("Twice, Cy", "B-3", "12-01-2026", "08:00:00"),
        Entry("Twice, Cy", "B-3", "12-01-2026", "09:00:00"),
        Exit("Twice, Cy", "B-3", "12-01-2026", "10:00:00"),
        Exit("Twice, Cy", "B-3", "12-01-2026", "11:00:00"),
        // An entry late in the day and its exit after midnight.
        Entry("Night, Di", "B-4", "12-01-2026", "23:00:00"),
        Exit("Night, Di", "B-4", "12-02-2026", "00:00:00"),
        // A line a day later releases the oldest queued record before the next exits come.
        Entry("Later, Ed", "C-5", "12-02-2026", "08:00:30"),
        Exit("Quick, Al", "A-1", "12-02-2026", "09:00:00"),
    });
    selection.ReportStartDate = QDate(2026, 12, 1);
    selection.ReportStopDate = QDate(2026, 12, 2);
    WriteIndividualLogReport(program);
    expectGoldens(QStringLiteral("INDIV"), QStringLiteral("exits/range"));
}

TEST_F(LogReportWithExits, DailyReportReadsOnForExitsButPrintsOnlyItsDay)
{
    // Once the day's records have left the queue, later lines are not read: the
    // damaged one of 4 December does not stop the report.
    writeLog({Entry("Night, Di", "B-4", "12-01-2026", "23:00:00"), Exit("Night, Di", "B-4", "12-02-2026", "01:00:00"),
              Entry("Night, Di", "B-4", "12-02-2026", "07:00:00"), Entry("Night, Di", "B-4", "12-03-2026", "07:00:00"),
              Entry("Night, Di", "B-4", "12-04-2026", "7 o'clock")});
    selection.ReportDate = QDate(2026, 12, 1);
    selection.ReportEmployeeName = QStringLiteral("Someone, Else");
    WriteDailyLogReport(program);
    EXPECT_EQ(selection.ReportEmployeeName, QString());
    EXPECT_EQ(selection.ReportStartDate, QDate(2026, 12, 1));
    EXPECT_EQ(selection.ReportStopDate, QDate(2026, 12, 1));
    const QStringList lines = fileLines(QStringLiteral("DAILY.TXT"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("    12/2/26, 01:00:00"))) << lines[0].toStdString();
}

TEST_F(LogReportWithExits, AnExitWhoseEntryIsBeforeTheRangePrintsOnItsOwn)
{
    writeLog(
        {Entry("Early, Fay", "D-6", "11-30-2026", "22:00:00"), Exit("Early, Fay", "D-6", "12-01-2026", "06:00:00")});
    selection.ReportStartDate = QDate(2026, 12, 1);
    selection.ReportStopDate = QDate(2026, 12, 1);
    WriteIndividualLogReport(program);
    const QStringList lines = fileLines(QStringLiteral("INDIV.TXT"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].mid(70, 4), u"Out,");
}

TEST_F(LogReportWithExits, MatchesByIdNumberAcrossWorkGroupsAndFiltersByWorkGroup)
{
    const QStringList log{Entry("Gray, Gus", "X-7", "12-01-2026", "08:00:00"),
                          Exit("Hunt, Hal", "Y-7", "12-01-2026", "09:00:00"),
                          Entry("Ito, Ivy", "7", "12-01-2026", "10:00:00")};
    writeLog(log);
    selection.ReportDate = QDate(2026, 12, 1);
    WriteDailyLogReport(program);
    QStringList lines = fileLines(QStringLiteral("DAILY.TXT"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"Gray"));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("    12/1/26, 09:00:00")));
    EXPECT_TRUE(lines[1].startsWith(u"Ito"));

    // With a work group asked, a line without one is not read at all.
    selection.ReportWorkGroup = QStringLiteral("X;Y");
    WriteDailyLogReport(program);
    lines = fileLines(QStringLiteral("DAILY.TXT"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(u"Gray"));
}

TEST_F(LogReportWithExits, ARangeWithoutLinesGivesOneBlankLine)
{
    writeLog({Entry("Gray, Gus", "X-7", "12-01-2026", "08:00:00")});
    selection.ReportDate = QDate(2026, 12, 5);
    WriteDailyLogReport(program);
    EXPECT_EQ(test.readFile(QStringLiteral("DAILY.TXT")), QByteArray(" \r\n"));
    EXPECT_EQ(test.readFile(QStringLiteral("DAILY.CSV")), QByteArray(" \r\n"));
}

TEST_F(LogReportWithExits, AnEntryLeavesTheQueueAtOneDayAndAnUnmatchedExitGoesWithin34Seconds)
{
    const QString able = QStringLiteral("Able, Ann, A-1, 12/1/26, 08:00:00, Wok, Lok, Rok, 01.00, 02.00, 03.00, , , ");
    const QString ableExit =
        QStringLiteral("Able, Ann, A-1, 12/2/26, 09:00:00, Out, *, *, *, *, *, , , 12/2/26, 09:00:00");
    const QString baker = QStringLiteral("Baker, Ben, B-2, 12/2/26, %1, Wok, Lok, Rok, 01.00, 02.00, 03.00, , , -, -");
    const QString dunn = QStringLiteral("Dunn, Dee, D-4, 12/1/26, %1, Wok, Lok, Rok, 01.00, 02.00, 03.00, , , -, -");
    const QString dunnExit =
        QStringLiteral("Dunn, Dee, D-4, 12/1/26, 07:00:00, Out, *, *, *, *, *, , , 12/1/26, 07:00:00");
    struct Case {
        const char* name;
        QStringList log;
        QStringList csv;
    };
    const Case cases[] = {
        {"a line one day newer releases the entry before its exit comes",
         {Entry("Able, Ann", "A-1", "12-01-2026", "08:00:00"), Entry("Baker, Ben", "B-2", "12-02-2026", "08:00:00"),
          Exit("Able, Ann", "A-1", "12-02-2026", "09:00:00")},
         {able + QStringLiteral("-, -"), baker.arg(QStringLiteral("08:00:00")), ableExit}},
        {"a line a second less than a day newer keeps the entry for its exit",
         {Entry("Able, Ann", "A-1", "12-01-2026", "08:00:00"), Entry("Baker, Ben", "B-2", "12-02-2026", "07:59:59"),
          Exit("Able, Ann", "A-1", "12-02-2026", "09:00:00")},
         {able + QStringLiteral("12/2/26, 09:00:00"), baker.arg(QStringLiteral("07:59:59"))}},
        {"an entry 34 seconds after an unmatched exit drops it",
         {Exit("Dunn, Dee", "D-4", "12-01-2026", "07:00:00"), Entry("Dunn, Dee", "D-4", "12-01-2026", "07:00:34")},
         {dunn.arg(QStringLiteral("07:00:34"))}},
        {"an entry 35 seconds after it does not",
         {Exit("Dunn, Dee", "D-4", "12-01-2026", "07:00:00"), Entry("Dunn, Dee", "D-4", "12-01-2026", "07:00:35")},
         {dunnExit, dunn.arg(QStringLiteral("07:00:35"))}},
    };
    selection.ReportStartDate = QDate(2026, 12, 1);
    selection.ReportStopDate = QDate(2026, 12, 2);
    for (const Case& c : cases) {
        writeLog(c.log);
        WriteIndividualLogReport(program);
        EXPECT_EQ(fileLines(QStringLiteral("INDIV.CSV")), c.csv) << c.name;
    }
}
