#pragma once

#include "platform/Clock.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

// The remote test stations as the test station's judge and the station forms of the
// badge decoders see them: per station (0 to 16) the employee its badge reader
// identified, the bytes its reader sent and the text its tester sent, the wait for
// its tester, and the texts of the station grid.
struct StationTable {
    static constexpr int LastStation = 16;
    // Port index 2s is station s's badge reader, 2s + 1 its tester.
    static constexpr int PortCount = 2 * (LastStation + 1);
    static constexpr int StatusGridColumns = 7;
    // Columns of StationStatusGrid: "Station", "Name", "Stat", "Action", "Employee ID", "Employee Name", "Readings".
    static constexpr int ActionColumn = 3;
    static constexpr int EmployeeIdColumn = 4;
    static constexpr int EmployeeNameColumn = 5;
    static constexpr int ReadingsColumn = 6;
    // States of a station port.
    static constexpr qint16 PortIdle = 0;
    static constexpr qint16 AwaitingTest = 2;

    StationTable() { StationEmployee.fill(-1); }

    static bool isStation(int station) { return station >= 0 && station <= LastStation; }

    // The employee table row, -1 when none.
    std::array<qint32, LastStation + 1> StationEmployee;
    std::array<QByteArray, LastStation + 1> StationReaderBuffer;
    std::array<QString, LastStation + 1> StationMeterBuffer;
    // Row 0 holds the headings; station st is row st + 1.
    std::array<std::array<QString, StatusGridColumns>, LastStation + 2> StationStatusGrid;

    std::array<qint16, PortCount> StationPortState{};
    // Set when a station's tester wait ran out.
    std::array<bool, LastStation + 1> StationTimedOut{};
    // The port timers (ComTimer), made by the station ports when they open; null until then.
    std::array<std::unique_ptr<Timer>, PortCount> ComTimer;
};

// Stops the wait for station s's tester: its port timer stops and its port is idle.
void StopMeterTimer(StationTable& stations, int station);

// Starts the wait for station s's tester afresh: the time-out mark cleared, its port
// awaiting a test, and its port timer restarted with secondsToRetest.
void ReStartMeterTimer(StationTable& stations, int station, qint16 secondsToRetest);
