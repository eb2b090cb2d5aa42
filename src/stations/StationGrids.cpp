/*
 * Turns column fractions into whole-unit widths and fills the rows of the two station grids. Both
 * width functions end in FittedColumnWidths, which rounds every column and then moves units
 * between columns to honour least widths. LayOutStationGrids writes into the status grid held by
 * the program's station table and cuts the log back to one entry. AddStationLogRow then appends to
 * that log until its limit, worked out anew from the height at each call, and from there on drops
 * the oldest entry for each new one.
 */
#include "stations/StationGrids.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/TextRoutines.h"
#include "teststation/ReadingJudge.h"

#include <algorithm>

namespace {

// The port states of a station; the widest station number; the forms of the log's fixed columns.
constexpr QStringView portStates[] = {u"OK", u"Inactive", u"**ERROR**"};
constexpr QStringView logDate[] = {u"12-31-2026"};
constexpr QStringView logTime[] = {u"23:59:59"};
constexpr QStringView stationNumber[] = {u" 16"};
constexpr QStringView testStatus[] = {u"Pass", u"FAIL ***", u"ComFail", u"Out"};

constexpr GridColumnDesign statusColumns[] = {
    {u"Station", 0.04, stationNumber, true},
    {u"Name", 0.07, {}, true},
    {u"Stat", 0.05, portStates},
    {u"Action", 0.17},
    {u"Employee ID", 0.10},
    {u"Employee Name", 0.20},
    {u"Readings", 0.37},
};
// Checks the number of columns only: their order must match the cell order of a StationStatusGrid
// row, and two swapped lines would still compile.
static_assert(std::size(statusColumns) == StationTable::StatusGridColumns);

// clang-format off
constexpr GridColumnDesign logColumns[] = {
    {u"Date", 0.08, logDate},           {u"Time", 0.08, logTime},       {u"Sta#", 0.04, stationNumber},
    {u"Employee Name", 0.192},          {u"Employee ID", 0.125},        {u"Test Status", 0.101, testStatus},
    {u"Wrist", 0.125},                  {u"L foot", 0.125},             {u"R foot", 0.125},
};
// clang-format on
static_assert(std::size(logColumns) == StationLogGrid::ColumnCount);

// A strap's code, and its reading when below the top of the 100 megohm range.
QString StrapText(const QString& status, float reading)
{
    // A reading of 99.99 or more, or one that is not a number, fails this comparison and leaves
    // the bare code.
    if (reading < 99.99f)
        return status + u' ' + FormatHundredthsShort(reading) + QStringLiteral(" Megohms");
    return status;
}

// Works on the finished cell text, case-sensitively. The " Megohms" that StrapText appends
// contains neither pair of letters, so a reading alone cannot count as a failure.
bool ShowsFailure(const QString& strapText)
{
    return strapText.contains(QStringLiteral("hi")) || strapText.contains(QStringLiteral("lo"));
}

} // namespace

std::span<const GridColumnDesign> StationStatusGridColumns()
{
    return statusColumns;
}

std::span<const GridColumnDesign> LogGridColumns()
{
    return logColumns;
}

// With no least widths nothing is widened, so the result is plain rounding: 0.125 of 100 units is
// 12.5 and becomes 12. Each column is rounded by itself, so the sum may differ from gridWidth.
std::vector<int> GridColumnWidths(std::span<const GridColumnDesign> columns, int gridWidth)
{
    std::vector<double> fractions;
    for (const GridColumnDesign& column : columns)
        fractions.push_back(column.widthFraction);
    return FittedColumnWidths(fractions, gridWidth, {});
}

// Example: fractions 0.5, 0.3 and 0.2 of 100 with least widths 0, 0 and 30 start as 50, 30 and 20.
// The third rises to 30, so 10 units are wanted from a spare of 80. The shares are 6 remainder 20
// and 3 remainder 60; the one unit left comes from the second column, giving 44, 26 and 30.
std::vector<int> FittedColumnWidths(std::span<const double> fractions, int gridWidth, std::span<const int> leastWidths)
{
    const size_t count = fractions.size();
    std::vector<int> widths(count);
    std::vector<int> least(count, 0);
    for (size_t i = 0; i < count; ++i) {
        widths[i] = int(RoundHalfEven(fractions[i] * gridWidth));
        if (i < leastWidths.size())
            least[i] = leastWidths[i];
    }
    qint64 wanted = 0; // what the widened columns take
    qint64 spare = 0;  // what the others have above their least widths
    for (size_t i = 0; i < count; ++i) {
        if (widths[i] < least[i]) {
            wanted += least[i] - widths[i];
            widths[i] = least[i];
        } else {
            spare += widths[i] - least[i];
        }
    }
    // Also keeps the divisions below from a zero spare. Without spare the widened columns stay
    // wide and the sum exceeds the grid; the same happens in part when wanted is more than spare.
    if (wanted == 0 || spare == 0)
        return widths;
    // Each spare column gives its share, rounded down; the units left over come
    // from the largest remainders, the leftmost first among equal ones.
    const qint64 taken = std::min(wanted, spare);
    std::vector<std::pair<qint64, size_t>> remainders;
    qint64 given = 0;
    for (size_t i = 0; i < count; ++i) {
        // A widened column stands exactly at its least width, so its share is 0 and it gives
        // nothing back.
        const qint64 share = taken * (widths[i] - least[i]);
        if (share == 0)
            continue;
        widths[i] -= int(share / spare);
        given += share / spare;
        remainders.emplace_back(share % spare, i);
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // The remainders add up to spare times the units still missing, and each is below spare, so
    // those units run out before the list does. A column gives at most one here and stays at or
    // above its least width.
    for (size_t k = 0; given < taken && k < remainders.size(); ++k, ++given)
        --widths[remainders[k].second];
    return widths;
}

void LayOutStationGrids(Program& program, StationLogGrid& logGrid)
{
    const Settings& s = program.settings;
    // The count comes from the settings; the clamp keeps the loop within the station arrays.
    const int count = std::clamp(s.RemoteMeterCount, qint32(0), qint32(Settings::MaxRemoteMeters));
    for (int station = 0; station < count; ++station) {
        auto& row = program.stations.StationStatusGrid[size_t(station) + 1];
        row[0] = FormatNumberText(station + 1);
        row[1] = s.StationName[size_t(station) + 1];
    }
    // Keeps the front entry, which is the oldest, or makes a blank one if there was none.
    logGrid.entries.resize(1);
}

qint16 LogGridMaxRowsFor(double heightInHeaderRows)
{
    // 20.5 header rows give 19.5, rounded to 20; 19.5 give 18.5, rounded to 18. The clamp comes
    // before the cast, so a huge height cannot overflow qint16.
    const double rows = RoundHalfEven(heightInHeaderRows - 1);
    return qint16(std::clamp(rows, 5.0, 100.0));
}

bool AddStationLogRow(Program& program, StationLogGrid& grid, int station, qint32 employeeRow, const TestOutcome& test,
                      double heightInHeaderRows)
{
    if (!program.employees.isValidRow(employeeRow))
        return false;
    grid.enabled = false;
    grid.LogGridMaxRows = LogGridMaxRowsFor(heightInHeaderRows);
    // rowCount includes the header, so a limit of 5 means four entries. A limit that has dropped
    // below the present count does not trim the log: one entry goes, one comes.
    if (grid.rowCount() < grid.LogGridMaxRows) {
        if (grid.entries.empty())
            grid.entries.emplace_back();
        // An empty date marks the blank entry of a fresh layout, which is filled instead of
        // leaving a gap above the first test.
        if (!grid.entries.front()[StationLogGrid::Date].isEmpty())
            grid.entries.emplace_back();
    } else {
        // The rows move up one; the last row is reused.
        grid.entries.pop_front();
        grid.entries.emplace_back();
    }

    StationLogGrid::Row& row = grid.entries.back();
    // One clock reading serves both cells, so a test at midnight cannot pair the old date with the
    // new time.
    const QDateTime now = program.platform.clock.now();
    const EmployeeRecord& employee = program.employees[employeeRow];
    row[StationLogGrid::Date] = FormatLogDate(now.date());
    row[StationLogGrid::Time] = FormatLogTime(now.time());
    row[StationLogGrid::StationNumber] = FormatNumberText(station + 1);
    row[StationLogGrid::EmployeeName] = employee.EmployeeFullName;
    row[StationLogGrid::EmployeeId] = employee.EmployeeId;
    // A communication failure takes precedence over LoggingExit. Either word fills the status and
    // all three strap cells, so no readings are shown.
    if (test.commFailed || program.test.LoggingExit != 0) {
        const QString word = test.commFailed ? QStringLiteral("ComFail") : QStringLiteral("Out");
        for (int column :
             {StationLogGrid::TestStatus, StationLogGrid::Wrist, StationLogGrid::LeftFoot, StationLogGrid::RightFoot})
            row[size_t(column)] = word;
    } else {
        row[StationLogGrid::Wrist] = StrapText(test.wristStatus, test.straps.WristResistance);
        row[StationLogGrid::LeftFoot] = StrapText(test.leftFootStatus, test.straps.LeftFootResistance);
        row[StationLogGrid::RightFoot] = StrapText(test.rightFootStatus, test.straps.RightFootResistance);
        // Pass or fail is read from the three texts just written, so the status always agrees with
        // what the row shows.
        const bool failed = ShowsFailure(row[StationLogGrid::Wrist]) || ShowsFailure(row[StationLogGrid::LeftFoot])
                            || ShowsFailure(row[StationLogGrid::RightFoot]);
        row[StationLogGrid::TestStatus] = failed ? QStringLiteral("FAIL ***") : QStringLiteral("Pass");
    }
    grid.enabled = true;
    return true;
}
