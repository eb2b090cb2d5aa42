#pragma once

#include <QDateTime>
#include <QString>

struct Program;
class SerialPort;

// What passes over the tester's serial port besides its reply line.

inline constexpr char TesterLineSettings[] = "9600,N,7,1";

// Sent every 500 ms while the station waits for a test, as it is, without CR or LF.
inline const QString TesterKeepAliveText = QStringLiteral("BRIXOLDANE QUORVELLE");

// (Re)opens the tester port on ComboComport: line settings, DTR on, RTS off,
// pending input dropped and TesterBuffer emptied. Each step that fails shows the
// "Com port problem." window, and the steps after it still run.
void OpenTesterPort(Program& program, SerialPort& port);

// Opens the local tester's port as start-up does (DTR off when offline testing
// is allowed) and drops its input; the "Serial port problem" window on failure,
// naming the device tried and what usually mends it.
void OpenTesterPortAtStartUp(Program& program, SerialPort& comm1);

// The keep-alive tick: writes the text when the port is open.
void SendTesterKeepAlive(SerialPort& port);

// The verdict sent back to a tester: one byte, then DTR low for a time that the
// tester measures. n is 1 pass, 2/3 wrist low/high, 4/5 left foot, 6/7 right foot.
struct ResultPulse {
    int verdict;
    quint8 byte;
    int dtrLowMilliseconds;

    bool operator==(const ResultPulse&) const = default;
};

// The verdict of three strap status codes, the first match in the order right
// foot low, right foot high, left foot low, left foot high, wrist low, wrist
// high, else a pass (a not-used strap passes).
ResultPulse ResultPulseCode(const QString& wristStatus, const QString& leftFootStatus, const QString& rightFootStatus);

// The byte, 40 ms later DTR on and the input dropped, then DTR low for the
// pulse and on again with the input dropped. Returns when the pulse has ended;
// events run during the waits. Nothing is sent while the port is closed (the
// simulator judges without a tester).
void SendResultToTester(Program& program, SerialPort& port, const ResultPulse& pulse);

// The same pulse in two parts, so that the byte leaves the moment the reply is
// judged and the window's work runs before the rest: the byte (its time returned),
// then the steps, the first of them 40 ms after the byte.
QDateTime SendResultByte(Program& program, SerialPort& port, const ResultPulse& pulse);
void FinishResultPulse(Program& program, SerialPort& port, const ResultPulse& pulse, const QDateTime& byteSent);
