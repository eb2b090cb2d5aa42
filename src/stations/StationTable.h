#pragma once

#include <QString>

#include <array>

// The remote test stations as the test station's judge sees them: per station
// (0 to 16) the employee its badge reader identified and the text its tester sent,
// and the texts of the station grid.
struct StationTable {
    static constexpr int LastStation = 16;
    static constexpr int StatusGridColumns = 7;
    // Columns of StationStatusGrid: "Station", "Name", "Stat", "Action", "Employee ID", "Employee Name", "Readings".
    static constexpr int ActionColumn = 3;
    static constexpr int ReadingsColumn = 6;

    StationTable() { StationEmployee.fill(-1); }

    // The employee table row, -1 when none.
    std::array<qint32, LastStation + 1> StationEmployee;
    std::array<QString, LastStation + 1> StationMeterBuffer;
    // Row 0 holds the headings; station st is row st + 1.
    std::array<std::array<QString, StatusGridColumns>, LastStation + 2> StationStatusGrid;
};
