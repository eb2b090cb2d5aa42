#pragma once

// What the station server shows in the main window.
class StationScreen {
public:
    virtual ~StationScreen() = default;

    // Shows both grids as laid out, with their labels, and runs the main window's resize handling.
    virtual void showStationGrids() = 0;
    // The texts of station s's status row changed.
    virtual void stationRowChanged(int station) = 0;
    // The log grid's rows changed.
    virtual void logGridChanged() = 0;
    // The log grid's height over the height of its header row.
    virtual double logGridHeightInHeaderRows() const = 0;
};
