#pragma once

#include "teststation/TesterReception.h"

#include <QDateTime>

class SerialPort;
struct Program;
struct ResultPulse;

// The test point's own tester on its serial port Comm1, which the devices' owner
// holds: the port's openings, the reception of the reply, the verdict signal and
// the DTR line that offline testing keeps low. The test windows and the settings
// work the tester through this, never through the port.
class LocalTester {
public:
    // Takes over the port's receive event for the reception.
    LocalTester(Program& program, SerialPort& comm1);
    LocalTester(const LocalTester&) = delete;
    LocalTester& operator=(const LocalTester&) = delete;

    // Start-up's opening (OpenTesterPortAtStartUp).
    void OpenAtStartUp();
    // The opening at each test (OpenTesterPort).
    void OpenForTest();
    // Ready for a new reply (ClearTesterInput).
    void ClearTesterInput();
    // The verdict in its two parts (SendResultByte, FinishResultPulse).
    QDateTime SendResultByte(const ResultPulse& pulse);
    void FinishResultPulse(const ResultPulse& pulse, const QDateTime& byteSent);
    // A test window's close: DTR goes low while offline testing is allowed.
    void TestWindowClosed();
    // The offline testing setting changed: while the port is open, DTR is on
    // only when offline testing is not allowed.
    void FollowOfflineTesting();

    TesterReception& reception() { return reception_; }

private:
    Program& program_;
    SerialPort& comm1_;
    TesterReception reception_;
};
