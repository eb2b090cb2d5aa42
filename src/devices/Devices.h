#pragma once

#include "admin/SettingsCommands.h"
#include "mainwindow/BadgeReaderPort.h"
#include "mainwindow/IdentificationHost.h"
#include "mainwindow/MainScreenFocus.h"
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
// (devices/StartUp.h) run on it. The main window attaches as its view while it
// exists; what the parts report for the window goes through here.
class Devices final : public SettingsCommandHost,
                      private IdentificationHost,
                      private StationScreen,
                      private MainScreenFocus {
public:
    explicit Devices(Program& program);
    ~Devices() override;
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // The main window attaches at its construction and detaches (nullptr) at its end.
    void attachMainWindow(MainWindowView* view);

    // The main screen for the settings: on a station server the station grids, their
    // ports (re)opened once start-up has made the stations ready; else the names list
    // or the entry box, with the station port check stopped.
    void ArrangeMainScreen() override;
    // ProxComm (re)opened for the reader type (BadgeReaderPort::OpenProxComPort).
    void OpenProxComPort() override;

    // Server mode (StationServer::OpenRemoteStations); the local ports are closed on the way.
    void OpenRemoteStations();
    // The station ports closed at shut-down.
    void CloseRemoteComStations();

    // Timer1, the badge reader's gather timer, stopped.
    void disableGatherTimer();
    // Timer2, the once-a-second idle tick, started.
    void startIdleTimer();
    // Timer2 itself, which the employee editor holds while it is open.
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
    QString entryText() const override;
    void setEntryText(const QString& text) override;
    void StartEmployeeTest() override;
    void UnloadTestWindow() override;
    void showStationGrids() override;
    void stationRowChanged(int station) override;
    void logGridChanged() override;
    double logGridHeightInHeaderRows() const override;
    bool isEntryBoxVisible() const override;
    void focusMainWindow() override;
    void focusEntryBox() override;

    // The local badge reader port, then the local tester port, each closed when it
    // is open and numbered 1 to 255.
    void closeLocalPorts();
    void Timer2_Timer();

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
