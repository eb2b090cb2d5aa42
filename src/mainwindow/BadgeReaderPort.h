#pragma once

#include "platform/SerialPort.h"

#include <QByteArray>

class IdentificationHost;
class Timer;
struct Program;

// The badge reader port as the Setup commands reopen it after their window.
class ProxComPortOpener {
public:
    virtual ~ProxComPortOpener() = default;
    // (Re)opens ProxComm with the line settings of the reader type and drops what
    // it held. Any failure ends it silently: the reader then delivers nothing.
    virtual void OpenProxComPort() = 0;
};

// The test point's badge reader on a serial port (BarCodeFlag 2 to 5): the port
// ProxComm, the one-shot gather timer Timer1 and the bytes received, ProxBuffer.
// Readers that end a reading with a line end are decoded at every receive event;
// the Casi-Rusco (200 ms) and the HID rw400 (100 ms) are decoded once their burst
// has had its gather time from its first event. Decoding waits while the outcome
// steps of a test run. A reading never grows past a bound.
class BadgeReaderPort final : public ProxComPortOpener {
public:
    // Takes over the port's receive event and the timer's tick.
    BadgeReaderPort(Program& program, SerialPort& proxComm, Timer& timer1);

    // The main window, which identifies the readings once it is made; until then
    // they are dropped.
    void attachHost(IdentificationHost* host) { host_ = host; }

    void OpenProxComPort() override;

    void ProxComm_OnComm(SerialPort::Event event);
    void Timer1_Timer();

    QByteArray ProxBuffer;

private:
    // A reading grown past every frame a reader sends is a communications error: it
    // is cleared, with its alarm. True then.
    bool dropOverlongReading();
    void gather(int milliseconds);
    void decode(void (*decoder)(Program&, IdentificationHost&, QByteArray&));

    Program& program_;
    SerialPort& proxComm_;
    Timer& timer1_;
    IdentificationHost* host_ = nullptr;
};
