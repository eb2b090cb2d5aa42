#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

namespace {

const QString Pass = QStringLiteral("Wok, Lok, Rok, 01.00, 02.00, 03.00");

} // namespace

class TwiceTestedReport : public ReportFixture {
protected:
    TwiceTestedReport()
    {
        test.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(14, 0)));
        selection.ReportDate = QDate(2026, 12, 14);
    }
};

TEST_F(TwiceTestedReport, ListsWhoLacksTwoPassesMoreThanThreeHoursApartInTheWindow)
{
    addEmployee("Able", "Ann", "A-1", true, true);
    addEmployee("Baker", "Ben", "A-2", true, true);
    addEmployee("Cole", "Cam", "A-3", true, false);
    addEmployee("Dunn", "Dee", "A-4", true, true);
    addEmployee("Ember", "Eve", "A-5", true, true);
    EmployeeRecord& onLeave = addEmployee("Frost", "Fay", "A-6", true, true);
    onLeave.EmployeeAttendance[QDate(2026, 12, 14).dayOfYear() - 1] = LeaveStatusCode::Vacation;
    addEmployee("Gale", "Gil", "A-7", false, true);
    addEmployee("Hale", "Hal", "A-8", false, false);
    addEmployee("Ivy", "Ira", "A-9", true, true);
    writeLog({
        // Outside the window of the 12 hours up to 14:00: its bounds are excluded.
        LogTestLine("Dunn, Dee", "A-4", "12-14-2026", "02:00:00", Pass),
        LogTestLine("Dunn, Dee", "A-4", "12-14-2026", "14:00:00", Pass),
        // Exactly 3 hours apart does not count; 3 hours and a minute does.
        LogTestLine("Able, Ann", "A-1", "12-14-2026", "08:00:00", Pass),
        LogTestLine("Able, Ann", "A-1", "12-14-2026", "11:00:00", Pass),
        LogTestLine("Baker, Ben", "A-2", "12-14-2026", "08:00:00", Pass),
        LogTestLine("Baker, Ben", "A-2", "12-14-2026", "11:01:00", Pass),
        // Twice tested, but the last wrist verdict is low.
        LogTestLine("Cole, Cam", "A-3", "12-14-2026", "08:00:00", Pass),
        LogTestLine("Cole, Cam", "A-3", "12-14-2026", "12:00:00", Pass),
        LogTestLine("Cole, Cam", "A-3", "12-14-2026", "13:00:00", "Wlo, Lok, Rok, 00.01, 02.00, 03.00"),
        LogTestLine("Ember, Eve", "A-5", "12-14-2026", "09:00:00", Pass),
        // Feet only: a high wrist is "-", and the good feet make a pass.
        LogTestLine("Gale, Gil", "A-7", "12-14-2026", "09:00:00", "Whi, Lok, Rok, 99.00, 02.00, 03.00"),
        // Nothing required: a good wrist passes, the second record fails.
        LogTestLine("Hale, Hal", "A-8", "12-14-2026", "03:00:00", "Wok, Llo, Rlo, 01.00, 00.01, 00.01"),
        LogTestLine("Hale, Hal", "A-8", "12-14-2026", "10:00:00", "Wlo, Lok, Rlo, 00.01, 02.00, 00.01"),
        // A time without ":" takes the time of the record before it, 10:00.
        LogTestLine("Ivy, Ira", "A-9", "12-14-2026", "later", Pass),
        // A name no longer in the table, and a short line, change nothing.
        LogTestLine("Gone, Gus", "A-10", "12-14-2026", "09:00:00", Pass),
        QStringLiteral("Ivy, Ira, A-9, 12-14-2026"),
    });
    WriteTwiceTestedReport(program);
    expectGoldens(QStringLiteral("EXCEPT"), QStringLiteral("twice/window"));
    EXPECT_FALSE(test.ui.busy());
}

TEST_F(TwiceTestedReport, AnEarlyRunReachesIntoThePreviousEvening)
{
    test.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0)));
    addEmployee("Able", "Ann", "A-1", true, true);
    addEmployee("Baker", "Ben", "A-2", true, true);
    writeLog({LogTestLine("Able, Ann", "A-1", "12-13-2026", "18:30:00", Pass),
              LogTestLine("Able, Ann", "A-1", "12-13-2026", "23:00:00", Pass),
              LogTestLine("Baker, Ben", "A-2", "12-13-2026", "17:59:00", Pass),
              LogTestLine("Baker, Ben", "A-2", "12-14-2026", "05:00:00", Pass)});
    WriteTwiceTestedReport(program);
    const QStringList lines = fileLines(QStringLiteral("EXCEPT.CSV"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral(" 1, Baker, Ben, A-2, ggg,  05:00"));
}

// A long log is read in pieces on several threads: a record without a readable
// time still takes the time of the last record before it, which lay outside the
// window like the thousands before that.
TEST_F(TwiceTestedReport, ATimelessRecordAfterALongLogTakesTheTimeOfTheLastRecordBeforeIt)
{
    addEmployee("Able", "Ann", "A-1", true, true);
    addEmployee("Baker", "Ben", "A-2", true, true);
    QStringList lines;
    for (int i = 0; i < 12'000; ++i)
        lines.append(LogTestLine("Able, Ann", "A-1", "12-13-2026",
                                 QStringLiteral("01:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')), Pass));
    lines.append(LogTestLine("Baker, Ben", "A-2", "12-13-2026", "09:00:00", Pass));
    // 09:00 of the report day: in the window, and more than 3 hours before the next.
    lines.append(LogTestLine("Able, Ann", "A-1", "12-14-2026", "later", Pass));
    lines.append(LogTestLine("Able, Ann", "A-1", "12-14-2026", "13:00:00", Pass));
    writeLog(lines);
    WriteTwiceTestedReport(program);
    EXPECT_EQ(fileLines(QStringLiteral("EXCEPT.CSV")).mid(1), QStringList{QStringLiteral(" 1, Baker, Ben, A-2, xxx")});
}

TEST_F(TwiceTestedReport, HoursAbove23AndMinutesAbove59CountAsZero)
{
    // The run at 06:00 covers 18:00 of the day before to 06:00 of the report day.
    test.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0)));
    addEmployee("Able", "Ann", "A-1", true, true);
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"23:30:00", " 1, Able, Ann, A-1, xxx"},  // 23:30 of the report day: past the window
        {"24:30:00", " 1, Able, Ann, A-1, ggg,  00:30"},
        {"-1:30:00", " 1, Able, Ann, A-1, ggg,  00:30"},
        {"024:30:00", " 1, Able, Ann, A-1, ggg,  00:30"},
        {"05:59:00", " 1, Able, Ann, A-1, ggg,  05:59"},
        {"05:60:00", " 1, Able, Ann, A-1, ggg,  05:00"},
        {"5:60:00", " 1, Able, Ann, A-1, ggg,  05:00"},
        {"05:-1:00", " 1, Able, Ann, A-1, ggg,  05:00"},
    };
    // clang-format on
    for (const auto& [time, line] : cases) {
        writeLog({LogTestLine("Able, Ann", "A-1", "12-14-2026", QString::fromLatin1(time), Pass)});
        WriteTwiceTestedReport(program);
        const QStringList lines = fileLines(QStringLiteral("EXCEPT.CSV"));
        ASSERT_EQ(lines.size(), 2) << time;
        EXPECT_EQ(lines[1], QString::fromLatin1(line)) << time;
    }
}
