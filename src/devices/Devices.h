#pragma once

#include "admin/SettingsCommands.h"
#include "mainwindow/BadgeReaderPort.h"
#include "mainwindow/MainWindowState.h"
#include "scheduler/ReportScheduler.h"
#include "stations/StationServer.h"
#include "teststation/LocalTester.h"

#include <memory>

class MainWindowView;
class SerialPort;
class Timer;
struct Program;

// The devices of this computer and what runs on them beside the windows, made by
// main() beside Program and living as long: the local tester's port Comm1, the
// badge reader's port ProxComm with its gather timer Timer1, the idle tick Timer2,
// the station server with the station ports, and the report scheduler. Only this
// owner and its parts open and close those ports; start-up and shut-down
// (devices/StartUp.h) run on it. The windows hold the parts they show, never this.
class Devices final : public SettingsCommandHost {
public:
    explicit Devices(Program& program);
    ~Devices() override;
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // main() attaches the main window once made, and detaches it (nullptr) before it
    // goes: each part then tells it what happened; without it they tell nobody.
    void attachMainWindow(MainWindowView* view);

    // The main screen for the settings: on a station server the station grids, their
    // ports (re)opened once start-up has made the stations ready; else the names list
    // or the entry box, with the station port check stopped.
    void ArrangeMainScreen() override;

    // The local badge reader port, then the local tester port, each closed when it
    // is open and numbered 1 to 255.
    void closeLocalPorts();

    // Timer1, the badge reader's gather timer.
    Timer& gatherTimer() { return *Timer1; }
    // Timer2, the once-a-second idle tick, which the employee editor holds while it is open.
    Timer& idleTimer() { return *Timer2; }

    LocalTester& localTester() { return localTester_; }
    BadgeReaderPort& badgeReader() { return badgeReader_; }
    StationServer& stationServer() { return stationServer_; }
    ReportScheduler& scheduler() { return scheduler_; }

    // The local ports as they stand, to be looked at.
    const SerialPort& testerPort() const { return *Comm1; }
    const SerialPort& badgeReaderPort() const { return *ProxComm; }

    // The main screen's own values, which start-up, the idle tick, the station
    // server and the names list change.
    MainWindowState state;

private:
    void showIdleTick();

    Program& program_;
    MainWindowView* view_ = nullptr;
    std::unique_ptr<Timer> Timer1;
    std::unique_ptr<Timer> Timer2;
    std::unique_ptr<SerialPort> Comm1;
    std::unique_ptr<SerialPort> ProxComm;
    LocalTester localTester_;
    BadgeReaderPort badgeReader_;
    StationServer stationServer_;
    ReportScheduler scheduler_;
};
