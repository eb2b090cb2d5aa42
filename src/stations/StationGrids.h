#pragma once

#include <QString>

#include <array>
#include <deque>
#include <span>
#include <vector>

struct Program;
struct TestOutcome;

// The two grids of a station server: the status grid (its texts live in the
// station table, row s + 1 for station s) and the measurement log grid, whose
// texts live here. The windows show them; these are their rules.

struct GridColumnDesign {
    QStringView header;
    double widthFraction; // of the grid's width at layout time
    // Texts of a fixed form that the column shows whole whatever it holds now.
    std::span<const QStringView> wholeTexts = {};
    // The texts it holds at layout time (station numbers and names) are shown whole too.
    bool cellsWhole = false;
};

std::span<const GridColumnDesign> StationStatusGridColumns();
std::span<const GridColumnDesign> LogGridColumns();

// Whole layout units, a half to the even one.
std::vector<int> GridColumnWidths(std::span<const GridColumnDesign> columns, int gridWidth);
// The same, but no column narrower than its least width (none given: 0): a
// column's fraction that would cut its texts is widened, and what it takes
// comes off the other columns' widths above their own least widths, in
// proportion to that spare width, a unit at a time to the largest remainder.
std::vector<int> FittedColumnWidths(std::span<const double> fractions, int gridWidth, std::span<const int> leastWidths);

// The measurement log grid: one fixed header row, then the entry rows, the
// newest at the bottom. Its cells are never typed into.
struct StationLogGrid {
    static constexpr int ColumnCount = 9;
    using Row = std::array<QString, ColumnCount>;
    enum Column { Date, Time, StationNumber, EmployeeName, EmployeeId, TestStatus, Wrist, LeftFoot, RightFoot };

    // Rows 1 and up of the grid; a deque, so scrolling the oldest away costs the same at any size.
    std::deque<Row> entries{Row{}};
    // The most rows, the header included, that the grid grows to.
    qint16 LogGridMaxRows = 100;
    // Off while a row is being written.
    bool enabled = true;

    int rowCount() const { return int(entries.size()) + 1; }
};

// The layout of both grids: the status grid's number and name cells written
// for each station, the log grid back to its header and one entry row (that row
// keeps its texts). The other cells keep theirs.
void LayOutStationGrids(Program& program, StationLogGrid& logGrid);

// LogGridMaxRows for a grid as high as the given number of header rows:
// one less, a half to the even one, kept within 5 to 100.
qint16 LogGridMaxRowsFor(double heightInHeaderRows);

// Adds the row of one test at station s of the given employee, by the
// program's date and time: a new row at the bottom while the grid may still
// grow, else the oldest entry scrolls away. The row shows a communication
// failure, or the three strap codes with their readings, of that test.
// Nothing for a row below 0 or beyond the table. True when a row was written.
bool AddStationLogRow(Program& program, StationLogGrid& grid, int station, qint32 employeeRow, const TestOutcome& test,
                      double heightInHeaderRows);
