/*
 * Opens the tester's serial port and writes to it: the keep-alive text while the station waits,
 * and the verdict once a reply is judged. A verdict goes through three calls in order:
 * ResultPulseCode picks the pulse, SendResultByte writes its byte and notes the time, and
 * FinishResultPulse measures its first wait from that time. Failures to open are shown to the user
 * in a window and not returned to the caller.
 */
#include "teststation/TesterProtocol.h"

#include "core/CurrentTest.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"

#include <algorithm>

namespace {

// OpenTesterPort calls this for each step that fails, so one bad port can report several times.
void ReportPortProblem(Program& program)
{
    ErrorWindowRequest request;
    request.caption = QStringLiteral("Com port problem.");
    request.text = QStringLiteral("Error trying to read Com port ") + FormatNumberText(program.settings.ComboComport)
                   + QStringLiteral(".  Please make sure the correct com port is selected in the setup menu.");
    request.ticks = 8;
    request.beepWhileCounting = false;
    request.style = ErrorWindowRequest::Style::Alarm;
    program.platform.ui.beep();
    program.platform.ui.showErrorWindow(request);
}

// The byte is 255 shifted left by n - 1 bits; with 7 data bits the tester sees
// n - 1 zero bits after the start bit. The DTR-low time is 55 n - 2 ms, the
// pass pulse 12 ms shorter still.
constexpr ResultPulse resultPulses[] = {
    {1, 0xFF, 41}, {2, 0xFE, 108}, {3, 0xFC, 163}, {4, 0xF8, 218}, {5, 0xF0, 273}, {6, 0xE0, 328}, {7, 0xC0, 383},
};

enum class Strap { Wrist, LeftFoot, RightFoot };

struct VerdictRule {
    Strap strap;
    const QString& status;
    int verdict;
};

// The order of the entries is the priority, since ResultPulseCode stops at the first match: right
// foot high together with wrist low gives 7, not 2.
const VerdictRule verdictRules[] = {
    {Strap::RightFoot, StrapStatusCode::RightFootLow, 6}, {Strap::RightFoot, StrapStatusCode::RightFootHigh, 7},
    {Strap::LeftFoot, StrapStatusCode::LeftFootLow, 4},   {Strap::LeftFoot, StrapStatusCode::LeftFootHigh, 5},
    {Strap::Wrist, StrapStatusCode::WristLow, 2},         {Strap::Wrist, StrapStatusCode::WristHigh, 3},
};

// The end of each step of the signal: DTR up, whatever came in dropped.
void EndPulseStep(SerialPort& port)
{
    // DTR goes up before the input is dropped, so that what arrived during the step is dropped
    // too.
    port.setDtr(true);
    port.flushInput();
    port.readAll();
}

// The device tried and what usually mends a port that will not open on Linux.
QString PortOpeningAdvice(const Program& program, int port, const SerialPort& comm)
{
    const QString device = SerialDeviceForPort(port, program.settings.AppDirectory);
    const QString reason = comm.errorText();
    // The arg call belongs to the last literal alone, so a percent sign in the device name or the
    // reason is left as it is.
    return QStringLiteral("Device ") + device + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')')
           + QStringLiteral(": map the port to its device in SerialPorts.txt (a line such as \"%1 /dev/ttyUSB0\"), "
                            "and make sure this user is a member of the dialout group.")
                 .arg(port);
}

} // namespace

void OpenTesterPort(Program& program, SerialPort& port)
{
    // Closed first, so that the number and line settings below are set on a closed port.
    if (port.isOpen())
        port.close();
    if (!port.setPortNumber(program.settings.ComboComport))
        ReportPortProblem(program);
    // The port's reads return everything received so far.
    if (!port.setLineSettings(QString::fromLatin1(TesterLineSettings)))
        ReportPortProblem(program);
    if (!port.open())
        ReportPortProblem(program);
    if (!port.setDtr(true))
        ReportPortProblem(program);
    if (!port.setRts(false))
        ReportPortProblem(program);
    // Input is dropped only after the port is open and its lines are set. With TesterBuffer
    // emptied as well, leftover text cannot become the start of the next reply.
    port.readAll();
    port.flushInput();
    program.test.TesterBuffer.clear();
}

void OpenTesterPortAtStartUp(Program& program, SerialPort& comm1)
{
    const qint16 port = program.settings.ComboComport;
    if (comm1.isOpen())
        comm1.close();
    // These results are not tested here. A number that did not take shows up in the comparison
    // below, which then skips open().
    comm1.setPortNumber(port);
    comm1.setLineSettings(QString::fromLatin1(TesterLineSettings));
    // A pseudo-terminal has no modem lines; that is no reason to refuse the port.
    const bool opened = comm1.portNumber() == port && comm1.open() && comm1.portNumber() == port;
    if (!opened) {
        ErrorWindowRequest request;
        request.caption = QStringLiteral("Serial port problem");
        // A number from 0 up gets an extra blank where a minus sign would stand, so port 3 reads
        // "port  3" with two blanks.
        request.text = QStringLiteral(" Could not open port ") + (port >= 0 ? QStringLiteral(" ") : QString())
                       + QString::number(port) + QLatin1Char('\n') + PortOpeningAdvice(program, port, comm1);
        request.ticks = 16;
        request.beepWhileCounting = true;
        program.platform.ui.showErrorWindow(request);
        // The modem lines and the buffer are left alone when the port did not open.
        return;
    }
    comm1.setRts(false);
    comm1.setDtr(program.settings.AllowOfflineTesting == 0);
    comm1.readAll();
    program.test.TesterBuffer.clear();
}

void SendTesterKeepAlive(SerialPort& port)
{
    if (port.isOpen())
        port.write(TesterKeepAliveText.toLatin1());
}

ResultPulse ResultPulseCode(const QString& wristStatus, const QString& leftFootStatus, const QString& rightFootStatus)
{
    for (const VerdictRule& rule : verdictRules) {
        const QString& status = rule.strap == Strap::Wrist      ? wristStatus
                                : rule.strap == Strap::LeftFoot ? leftFootStatus
                                                                : rightFootStatus;
        // The pulses are stored in verdict order, so verdict 4 is at index 3: byte 0xF8 and 218 ms
        // of DTR low.
        if (status == rule.status)
            return resultPulses[rule.verdict - 1];
    }
    // A status that matches no rule counts as a pass.
    return resultPulses[0];
}

void SendResultToTester(Program& program, SerialPort& port, const ResultPulse& pulse)
{
    // The inner call is evaluated first, so the byte is written before the waits begin.
    FinishResultPulse(program, port, pulse, SendResultByte(program, port, pulse));
}

QDateTime SendResultByte(Program& program, SerialPort& port, const ResultPulse& pulse)
{
    if (port.isOpen())
        port.write(QByteArray(1, char(pulse.byte)));
    // The time is returned even when the port is closed; FinishResultPulse then returns before
    // using it.
    return program.platform.clock.now();
}

void FinishResultPulse(Program& program, SerialPort& port, const ResultPulse& pulse, const QDateTime& byteSent)
{
    if (!port.isOpen())
        return;
    Clock& clock = program.platform.clock;
    // Only what is left of the 40 ms is waited: 15 ms after the byte this waits 25, and 60 ms
    // after it 0. The upper bound keeps the wait at 40 if the clock was set back in between.
    clock.wait(int(std::clamp<qint64>(40 - byteSent.msecsTo(clock.now()), 0, 40)));
    EndPulseStep(port);
    port.setDtr(false);
    clock.wait(pulse.dtrLowMilliseconds);
    EndPulseStep(port);
}
