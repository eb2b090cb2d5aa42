#pragma once

#include "core/StationTable.h"
#include "mainwindow/StationScreen.h"
#include "platform/SerialPort.h"
#include "stations/StationGrids.h"

#include <array>
#include <functional>
#include <memory>

class Timer;
struct MainWindowState;
struct Program;
struct ResultPulse;
struct StationJudgement;
struct TestOutcome;

// The states of a station's tester port.
enum class StationPortState : qint16 {
    Idle = 0,
    CollectingReading = 1,
    AwaitingTest = 2,
    PassPulseStart = 3,
    PassPulseEnd = 4,
    FailPulseStart = 5,
    FailPulseEnd = 6,
};

// One computer serving up to 16 remote stations, each with a badge reader on
// port index 2s and a tester on 2s + 1, every port with its own timer, all on
// the one event loop. Readers go to the station decoders, tester replies to
// the station judge; the verdict byte and its DTR pulse are timed by the
// tester port's own timer, so no port waits for another.
class StationServer {
public:
    static constexpr int PortCount = StationTable::PortCount;
    // A reply line is complete at this length.
    static constexpr int ReplyLength = 71;
    // Silence that ends a reply before it is complete.
    static constexpr int ReplySilenceMilliseconds = 1000;
    // From the verdict byte to the DTR pulse.
    static constexpr int PulseDelayMilliseconds = 40;

    // closeLocalPorts: the owner of the local tester and badge reader ports closes
    // them, as a server does not use them.
    StationServer(Program& program, MainWindowState& state, std::function<void()> closeLocalPorts);
    ~StationServer();
    StationServer(const StationServer&) = delete;
    StationServer& operator=(const StationServer&) = delete;

    // The main window, told what changed once it is made; none before.
    void attachScreen(StationScreen* screen) { screen_ = screen; }

    // Server mode: the grids laid out and shown, the local ports closed, the
    // ports of every active station (re)opened, the port check started.
    void OpenRemoteStations();
    // At the main window's unload.
    void CloseRemoteComStations();

    // The port check, every PortCheckSeconds: reopens station ports that have closed.
    Timer& CheckClosedComportsTimer() { return *checkTimer_; }
    void CheckClosedComportsTimer_Timer();

    // The receive event of port p and the timer event of its timer.
    void StationComPort_OnComm(int port, SerialPort::Event event);
    void ComTimer_Timer(int port);

    // The verdict to station s's tester: the byte now, the pulse on the port's timer.
    void SendResultsBackToMeterMultiple(int station, const ResultPulse& pulse);

    const StationLogGrid& logGrid() const { return logGrid_; }
    StationPortState portState(int port) const;
    // Null until the port was first opened.
    SerialPort* stationComPort(int port) const { return ports_[size_t(port)].get(); }

private:
    enum class PortOpening { AtOpening, AtPortCheck };

    SerialPort& port(int index);
    Timer& timer(int index);
    void setState(int port, StationPortState state);
    QString& statCell(int station);
    QString& actionCell(int station);
    bool stationActive(int station);
    int portNumber(int port) const;
    bool setUpPort(int port, int number);
    void reportPortProblem(PortOpening when, int number);
    void clearPortText(int port);

    void readerReceived(int station, int port);
    void testerReceived(int station, int port);
    void handleJudgement(int station, int port, const StationJudgement& judgement);
    void readerTimer(int station, int port);
    void testerTimer(int station, int port);
    void waitForRetest(int port);
    void setDtrAndDropInput(int port, bool on);
    void portFailed(int port);
    void addLogRow(int station, qint32 employeeRow, const TestOutcome& test);
    void showRowChanged(int station);
    void showLogChanged();

    Program& program_;
    MainWindowState& state_;
    StationScreen* screen_ = nullptr;
    std::function<void()> closeLocalPorts_;
    std::array<std::unique_ptr<SerialPort>, PortCount> ports_;
    // StationPulseTime: the DTR-low time of the verdict being signalled.
    std::array<int, StationTable::LastStation + 1> pulseTime_{};
    // Set while a tester port's reply is judged and logged: the log's waits run
    // events, and the same tester's later bytes must not be judged as a second reply.
    std::array<bool, PortCount> handlingReply_{};
    // Set while this server works a port: a call that fails says so itself, and the
    // error event it raises on the way (a pseudo-terminal refuses DTR and 7 data
    // bits) is no failure of the port.
    bool workingPort_ = false;
    std::unique_ptr<Timer> checkTimer_;
    StationLogGrid logGrid_;
};
