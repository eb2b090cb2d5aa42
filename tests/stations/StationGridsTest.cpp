/*
 * Drives the station log grid through AddStationLogRow and checks its growth, cell texts and
 * column widths. The shared fixture supplies the program and the manual clock. The add helper
 * turns one test outcome into a row, and the checks then read rowCount, which includes the header,
 * and entries, which does not. The width tests need no fixture and call the column functions
 * directly.
 */
#include "stations/StationGrids.h"

#include "stations/StationServerFixture.h"
#include "teststation/ReadingJudge.h"

namespace {

class StationGridsTest : public StationServerFixture {
protected:
    TestOutcome passed() const
    {
        // Three straps with good codes. The right foot's 99.99 is not below the range top, so its
        // cell shows the bare code, while the other two show code and reading.
        TestOutcome v;
        v.commFailed = false;
        v.wristStatus = QStringLiteral("Wok");
        v.leftFootStatus = QStringLiteral("Lok");
        v.rightFootStatus = QStringLiteral("Rok");
        v.straps.WristResistance = 12.5f;
        v.straps.LeftFootResistance = 30.12f;
        v.straps.RightFootResistance = 99.99f;
        return v;
    }
    // Employee and station count from zero: station 3 appears in the row as 4. The room is the
    // space for the grid measured in header row heights, and the result is false when no row was
    // written.
    bool add(double room, const TestOutcome& values, qint32 employee = 0, int station = 0)
    {
        return AddStationLogRow(program, grid, station, employee, values, room);
    }
    StationLogGrid grid;
};

struct RowLimitCase {
    double roomInHeaderRows;
    int grownRows; // the header included
};

class LogGridRowLimitTest : public StationGridsTest,
                            public testing::WithParamInterface<RowLimitCase> {};

TEST_P(LogGridRowLimitTest, GridGrowsToItsRowLimitThenScrollsTheOldestAway)
{
    const RowLimitCase c = GetParam();
    for (int test = 0; test < 120; ++test) {
        // The row takes its date and time from the clock, so each test gets its own second: test 0
        // is at 09:00:00 and test 119 at 09:01:59.
        t.clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0).addSecs(test)));
        ASSERT_TRUE(add(c.roomInHeaderRows, passed()));
    }
    EXPECT_EQ(grid.rowCount(), c.grownRows);
    EXPECT_EQ(grid.LogGridMaxRows, c.grownRows);
    // The newest at the bottom; the rows above it are the tests just before it.
    EXPECT_EQ(grid.entries.back()[StationLogGrid::Time], QStringLiteral("09:01:59"));
    // With 19 rows there are 18 entries, holding tests 102 to 119, so the top one reads 09:01:42.
    // With 5 rows the top one is test 116, at 09:01:56.
    EXPECT_EQ(grid.entries.front()[StationLogGrid::Time],
              QTime(9, 0).addSecs(120 - (c.grownRows - 1)).toString(QStringLiteral("HH:mm:ss")));
}

// The expected limits fit the room less one row, halves rounded to the even number, then held
// between 5 and 100: 6.5 gives 5.5 and so 6, 7.5 gives 6.5 and also 6, 3 is raised to 5 and 150 is
// cut to 100.
INSTANTIATE_TEST_SUITE_P(StationGrids, LogGridRowLimitTest,
                         testing::Values(RowLimitCase{20, 19}, RowLimitCase{3, 5}, RowLimitCase{6.5, 6},
                                         RowLimitCase{7.5, 6}, RowLimitCase{150, 100}));

TEST_F(StationGridsTest, FirstTestFillsRowOneAndAShrunkGridKeepsItsRows)
{
    add(20, passed());
    EXPECT_EQ(grid.rowCount(), 2);
    add(20, passed());
    EXPECT_EQ(grid.rowCount(), 3);
    for (int i = 0; i < 20; ++i)
        add(20, passed());
    EXPECT_EQ(grid.rowCount(), 19);
    // Room for 8 would limit a new grid to 7 rows, but the 19 already there stay.
    add(8, passed());
    EXPECT_EQ(grid.rowCount(), 19) << "it never loses rows";
    // A reopening lays it out again: one entry row left, still filled, so the next test adds one.
    LayOutStationGrids(program, grid);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_FALSE(grid.entries.front()[StationLogGrid::Date].isEmpty());
    add(20, passed());
    EXPECT_EQ(grid.rowCount(), 3);
}

TEST_F(StationGridsTest, RowShowsTheStrapCodesWithReadingsBelowTheRangeTop)
{
    t.clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)));
    add(20, passed(), 1, 3);
    const StationLogGrid::Row& row = grid.entries.back();
    // The month comes first, so 4 March reads 03-04, and a one-digit station number is padded with
    // a blank.
    EXPECT_EQ(row, (StationLogGrid::Row{"03-04-2026", "07:08:09", " 4", "Lind, Oskar", "7-1002", "Pass",
                                        "Wok 12.50 Megohms", "Lok 30.12 Megohms", "Rok"}));
}

TEST_F(StationGridsTest, TestStatusIsFailOnlyForLowOrHighCodes)
{
    TestOutcome values = passed();
    // A code that is neither low nor high does not fail the test. Its trailing blank is kept,
    // which is why two blanks precede the reading.
    values.wristStatus = QStringLiteral("W- ");
    add(20, values);
    EXPECT_EQ(grid.entries.back()[StationLogGrid::TestStatus], QStringLiteral("Pass"));
    EXPECT_EQ(grid.entries.back()[StationLogGrid::Wrist], QStringLiteral("W-  12.50 Megohms"));
    values.rightFootStatus = QStringLiteral("Rhi");
    add(20, values);
    EXPECT_EQ(grid.entries.back()[StationLogGrid::TestStatus], QStringLiteral("FAIL ***"));
    // A default outcome counts as a communication failure, which is why passed() has to clear
    // commFailed.
    add(20, TestOutcome{});
    EXPECT_EQ(grid.entries.back()[StationLogGrid::TestStatus], QStringLiteral("ComFail"));
    EXPECT_EQ(grid.entries.back()[StationLogGrid::RightFoot], QStringLiteral("ComFail"));
    // With this exit value the wrist cell reads Out, although the outcome carries a good code and
    // reading.
    program.test.LoggingExit = -1;
    add(20, passed());
    EXPECT_EQ(grid.entries.back()[StationLogGrid::Wrist], QStringLiteral("Out"));
}

TEST_F(StationGridsTest, NoRowForAStationWithoutAnEmployee)
{
    EXPECT_FALSE(add(20, passed(), -1));
    EXPECT_FALSE(add(20, passed(), 2));
    // A refused test uses up nothing: the blank entry row from the layout is still blank.
    EXPECT_TRUE(grid.entries.front()[StationLogGrid::Date].isEmpty());
}

TEST(StationGridColumns, WidthsAreWholeUnitsWithHalvesToTheEvenOne)
{
    EXPECT_EQ(GridColumnWidths(StationStatusGridColumns(), 12500),
              (std::vector<int>{500, 875, 625, 2125, 1250, 2500, 4625}));
    // The ID column's 0.125 makes exact halves: 2.5 and 1.5 both go to 2, 3.5 to 4.
    EXPECT_EQ(GridColumnWidths(LogGridColumns(), 20)[4], 2);
    EXPECT_EQ(GridColumnWidths(LogGridColumns(), 12)[4], 2);
    EXPECT_EQ(GridColumnWidths(LogGridColumns(), 28)[4], 4);
}

// A column that its fraction would cut takes what it lacks from the others, in
// proportion to what they have above their own least widths.
TEST(StationGridColumns, AColumnTooNarrowForItsTextsTakesFromTheColumnsWithRoomToSpare)
{
    const double fractions[] = {0.1, 0.3, 0.6};
    struct Case {
        const char* name;
        std::vector<int> least;
        std::vector<int> widths;
    };
    // Third case traced: 1000 splits into 100, 300 and 600, and the first lacks 50. The others
    // have 250 and 500 to spare, so they give 16.67 and 33.33, leaving 283 and 567 and a total
    // still of 1000. In the last two cases the least widths add up to 1050 and 1100, so the total
    // exceeds 1000.
    const Case cases[] = {
        {"no least widths: the fractions", {}, {100, 300, 600}},
        {"each at its least already: unchanged", {100, 300, 600}, {100, 300, 600}},
        {"the first 50 short: a third from the second, two thirds from the third", {150, 50, 100}, {150, 283, 567}},
        {"shares with remainders: the largest remainder gives the odd unit", {103, 0, 0}, {103, 299, 598}},
        {"the others at their least: nothing to take, the grid grows", {150, 300, 600}, {150, 300, 600}},
        {"more wanted than spare: the others down to their least", {500, 200, 400}, {500, 200, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedColumnWidths(fractions, 1000, c.least), c.widths) << c.name;
}

} // namespace
