#pragma once

#include "platform/SerialPort.h"

#include <QString>

#include <functional>
#include <optional>

struct Program;
class Timer;

// The test window's part in receiving a reply: its three timers, its label of
// the text received, and its judge, which runs once the reply is complete.
struct TestWindowReception {
    Timer& collectTimer;                              // Timer1: 2 seconds from the first characters
    Timer& leaveTimer;                                // LeaveFormTimer: closes the window
    Timer& keepAliveTimer;                            // BlinkIfOkToTestTimer: the 500 ms keep-alive
    std::function<void(const QString&)> showReceived; // RSinLabel
    std::function<void()> judge;                      // JudgeMeterReading of the window
};

// Gathers the local tester's reply from its port (Comm1). A reply must begin
// with a capital "W" and is judged at more than 70 characters, or when the
// 2-second collection window after its first characters ends. Text that
// arrives while no test window is attached, or while AcceptTesterInput is 0,
// stays in the port until the next test start drops it.
class TesterReception {
public:
    TesterReception(Program& program, SerialPort& port);
    ~TesterReception();
    TesterReception(const TesterReception&) = delete;
    TesterReception& operator=(const TesterReception&) = delete;

    // The window attaches when it loads and detaches when it closes; the
    // reception takes over the collection and keep-alive timers' ticks.
    void attachTestWindow(TestWindowReception window);
    void detachTestWindow();

    // Ready for a new reply, at a test start and a retest: nothing gathered or
    // judged, the collection window stopped and waiting for the first characters.
    void clearReply();

    // The port's event (the OnComm event of Comm1).
    void onPortEvent(SerialPort::Event event);
    // The end of the collection window (the tick of Timer1).
    void onCollectionWindowEnd();

private:
    void judge();

    Program& program_;
    SerialPort& port_;
    std::optional<TestWindowReception> window_;
};
