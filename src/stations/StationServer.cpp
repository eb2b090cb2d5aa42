/*
 * Moves each remote station forward one step per event: bytes arriving at a port, or that port's
 * timer running out, do a little work and return. Badge bytes gather in the station's buffer until
 * a decoder is called, at once or after a short timer. Tester text gathers until a full reply can
 * be judged, and the verdict goes back as one byte followed by a timed drop of DTR. The tester
 * port's state in the station table decides what its single timer means when it fires, so state
 * and timer have to change together. OpenRemoteStations prepares the ports and starts the periodic
 * check that reopens closed ones.
 */
#include "stations/StationServer.h"

#include "core/Program.h"
#include "mainwindow/MainWindowState.h"
#include "platform/Clock.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "settings/TimedMessage.h"
#include "stations/StationJudge.h"
#include "stations/StationReadings.h"
#include "teststation/LogFile.h"
#include "teststation/TesterProtocol.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

// Milliseconds from a badge's first bytes to its decoding. Later bytes do not restart the timer,
// so all pieces of a badge have to arrive within this time.
constexpr int readerGatherCasi = 200;
constexpr int readerGatherRw400 = 100;
// Upper limit of the check interval: a PortCheckSeconds of 300 still gives a check every 65000 ms.
constexpr int longestPortCheckSeconds = 65;

bool IsReaderPort(int port)
{
    return port % 2 == 0;
}

int StationOf(int port)
{
    return port / 2;
}

// Undoes StationOf for testers: station 3 has its tester on port 7, and 7 / 2 gives 3 again.
int TesterPortOf(int station)
{
    return 2 * station + 1;
}

// A negative count gives no ports and one above MaxRemoteMeters is cut to it, which bounds the
// loops over the port arrays. Three stations use ports 0 to 5.
int ActivePortCount(const Settings& s)
{
    return 2 * std::clamp(s.RemoteMeterCount, qint32(0), qint32(Settings::MaxRemoteMeters));
}

// The reader's line settings, and whether its null bytes reach the program.
struct ReaderLine {
    const char* settings;
    bool discardNull;
};

// Flag 5 alone lets null bytes through; flags other than 3 and 5 share the 9600 baud line.
ReaderLine ReaderLineFor(qint16 barCodeFlag)
{
    switch (barCodeFlag) {
    case 3: return {"19200,n,8,1", true};
    case 5: return {"57600,n,8,1", false};
    default: return {"9600,N,8,1", true};
    }
}

} // namespace

StationServer::StationServer(Program& program, MainWindowState& state, std::function<void()> closeLocalPorts)
    : program_(program),
      state_(state),
      closeLocalPorts_(std::move(closeLocalPorts)),
      checkTimer_(program.platform.clock.createTimer())
{
    // A starting value; OpenRemoteStations restarts the timer with the interval from the settings.
    checkTimer_->setInterval(60000);
    checkTimer_->setTimeoutHandler([this] { CheckClosedComportsTimer_Timer(); });
}

// The timer handlers capture this server, so a timer left in the table could fire into a destroyed
// object.
StationServer::~StationServer()
{
    // The timers live in the station table, beyond this server.
    for (std::unique_ptr<Timer>& timer : program_.stations.ComTimer)
        timer.reset();
}

// Makes the port at its first use, together with its timer. Code that must not create one looks
// into ports_ directly, where null means never used.
SerialPort& StationServer::port(int index)
{
    std::unique_ptr<SerialPort>& port = ports_[size_t(index)];
    if (!port) {
        port = program_.platform.serialPorts.createPort();
        port->setEventHandler([this, index](SerialPort::Event event) { StationComPort_OnComm(index, event); });
        timer(index);
    }
    return *port;
}

Timer& StationServer::timer(int index)
{
    std::unique_ptr<Timer>& timer = program_.stations.ComTimer[size_t(index)];
    if (!timer) {
        timer = program_.platform.clock.createTimer();
        timer->setTimeoutHandler([this, index] { ComTimer_Timer(index); });
    }
    return *timer;
}

StationPortState StationServer::portState(int port) const
{
    return StationPortState(program_.stations.StationPortState[size_t(port)]);
}

// Stores the number only; the caller arms or stops the timer that belongs to the new state.
void StationServer::setState(int port, StationPortState state)
{
    program_.stations.StationPortState[size_t(port)] = qint16(state);
}

QString& StationServer::statCell(int station)
{
    return program_.stations.StationStatusGrid[size_t(station) + 1][2];
}

QString& StationServer::actionCell(int station)
{
    return program_.stations.StationStatusGrid[size_t(station) + 1][StationTable::ActionColumn];
}

// The status is stored upper-cased; the station is active when it begins with "A".
bool StationServer::stationActive(int station)
{
    // The settings number stations from 1, so station 0 is entry 1.
    QString& status = program_.settings.StationStatus[size_t(station) + 1];
    status = status.toUpper();
    return status.startsWith(u'A');
}

int StationServer::portNumber(int port) const
{
    const Settings& s = program_.settings;
    const size_t entry = size_t(StationOf(port)) + 1;
    const QString& text = IsReaderPort(port) ? s.StationReaderPort[entry] : s.StationMeterPort[entry];
    // A half rounds to the even number, so 4.5 gives port 4. The clamp comes before the cast
    // because converting a double beyond the range of int is undefined.
    const double number = RoundHalfEven(ReadLeadingNumber(text));
    return int(std::clamp(number, -1.0, 1e6));
}

// Closed if open, set up, opened, DTR off for a reader and on for a tester,
// and waiting input dropped. Every step runs; false when any failed.
bool StationServer::setUpPort(int index, int number)
{
    // Holds until return, so an error event raised by these calls is not taken for a port failure,
    // which would close the port in the middle of its setup.
    const QScopedValueRollback working(workingPort_, true);
    SerialPort& p = port(index);
    const bool reader = IsReaderPort(index);
    const ReaderLine line = reader ? ReaderLineFor(program_.settings.BarCodeFlag) : ReaderLine{TesterLineSettings, true};
    bool ok = true;
    if (p.isOpen())
        p.close();
    // The call stands before && so that it runs even after an earlier failure. For open() below
    // the order is reversed: it is tried only when number and line settings were both accepted.
    ok = p.setPortNumber(number) && ok;
    ok = p.setLineSettings(QString::fromLatin1(line.settings)) && ok;
    p.setDiscardNull(line.discardNull);
    const bool opened = ok && p.open();
    ok = opened && ok;
    if (opened) {
        ok = p.setDtr(!reader) && ok;
        p.readAll();
    }
    return ok;
}

void StationServer::reportPortProblem(PortOpening when, int number)
{
    ErrorWindowRequest request;
    request.caption = QStringLiteral("Com port problem.");
    request.text = (when == PortOpening::AtOpening ? QStringLiteral("Error trying to read Com port ")
                                                   : QStringLiteral("Error trying to reopen Com port "))
                   + FormatNumberText(number)
                   + QStringLiteral(".  Please make sure the correct com port is selected in the setup menu.");
    request.ticks = 8;
    request.beepWhileCounting = false;
    program_.platform.ui.beep();
    program_.platform.ui.showErrorWindow(request);
}

// The text gathered from the port's reader or tester, and the shared reply text.
void StationServer::clearPortText(int port)
{
    StationTable& stations = program_.stations;
    const size_t station = size_t(StationOf(port));
    program_.test.TesterBuffer.clear();
    if (IsReaderPort(port))
        stations.StationReaderBuffer[station].clear();
    else
        stations.StationMeterBuffer[station].clear();
}

void StationServer::OpenRemoteStations()
{
    Settings& s = program_.settings;
    StationTable& stations = program_.stations;
    LayOutStationGrids(program_, logGrid_);
    if (screen_)
        screen_->showStationGrids();
    // Done before the loop, so that a port number held by the local tester or reader is free for a
    // station.
    closeLocalPorts_();

    const int portCount = ActivePortCount(s);
    // A station's reader comes before its tester. The reader's turn writes the Stat cell and the
    // tester's turn changes it only on failure, so a reader's **ERROR** survives a tester that
    // opens well.
    for (int p = 0; p < portCount; ++p) {
        const int station = StationOf(p);
        stations.StationEmployee[size_t(station)] = -1;
        const bool active = stationActive(station);
        const int number = portNumber(p);
        bool ok = true;
        if (IsReaderPort(p)) {
            statCell(station) = QStringLiteral("OK");
            if (!active)
                statCell(station) = QStringLiteral("Inactive");
            else
                ok = setUpPort(p, number);
        } else {
            if (active)
                ok = setUpPort(p, number);
            setState(p, StationPortState::Idle);
        }
        clearPortText(p);
        if (!ok) {
            statCell(station) = QStringLiteral("**ERROR**");
            // Shown before the report, so the grid already reads **ERROR** when the error window
            // comes up.
            showRowChanged(station);
            reportPortProblem(PortOpening::AtOpening, number);
        }
        showRowChanged(station);
    }
    showLogChanged();

    state_.StationsReady = -1;
    // With 0 or less the check is not started here, and a check that fires anyway returns at once.
    if (s.PortCheckSeconds >= 1)
        checkTimer_->restart(int(std::min(s.PortCheckSeconds, qint32(longestPortCheckSeconds))) * 1000);
}

void StationServer::CheckClosedComportsTimer_Timer()
{
    const Settings& s = program_.settings;
    if (s.RemoteMeterCount <= 1 || state_.StationsReady == 0 || s.PortCheckSeconds < 1)
        return;
    StationTable& stations = program_.stations;
    const int portCount = ActivePortCount(s);
    for (int p = 0; p < portCount; ++p) {
        const int station = StationOf(p);
        const bool active = stationActive(station);
        const int number = portNumber(p);
        // A port never created counts as closed, so a station switched to active in the settings
        // since the last check gets its ports made and opened here.
        const bool closed = !ports_[size_t(p)] || !ports_[size_t(p)]->isOpen();
        bool ok = true;
        if (IsReaderPort(p)) {
            // Written afresh at each check, so an earlier **ERROR** disappears unless one of this
            // station's ports fails to reopen now.
            statCell(station) = QStringLiteral("OK");
            if (!active) {
                statCell(station) = QStringLiteral("Inactive");
                stations.StationEmployee[size_t(station)] = -1;
            }
        } else if (!active) {
            setState(p, StationPortState::Idle);
        }
        // Only a port reopened now loses what it gathered: an open port may be receiving a reply.
        if (active && closed) {
            ok = setUpPort(p, number);
            clearPortText(p);
        }
        if (!ok) {
            statCell(station) = QStringLiteral("**ERROR**");
            showRowChanged(station);
            reportPortProblem(PortOpening::AtPortCheck, number);
        }
        showRowChanged(station);
    }
    state_.StationsReady = -1;
}

void StationServer::CloseRemoteComStations()
{
    const Settings& s = program_.settings;
    if (s.RemoteMeterCount < 1 || s.PortCheckSeconds <= 0)
        return;
    const int portCount = ActivePortCount(s);
    for (int p = 0; p < portCount; ++p) {
        const int station = StationOf(p);
        program_.stations.StationEmployee[size_t(station)] = -1;
        // Taken from the array because port() would create a missing port merely to close it.
        SerialPort* open = ports_[size_t(p)].get();
        if (stationActive(station) && open && open->isOpen())
            open->close();
    }
}

void StationServer::StationComPort_OnComm(int port, SerialPort::Event event)
{
    // An index beyond the present count, as after the count was lowered, is ignored.
    if (port < 0 || port >= ActivePortCount(program_.settings) || !ports_[size_t(port)])
        return;
    const int station = StationOf(port);
    // An error event during the server's own work on a port matches no branch here, so it merely
    // redraws the row.
    if (event == SerialPort::Event::Error && !workingPort_)
        portFailed(port);
    else if (event == SerialPort::Event::Received && IsReaderPort(port))
        readerReceived(station, port);
    else if (event == SerialPort::Event::Received)
        testerReceived(station, port);
    showRowChanged(station);
}

// A port that fails is closed, so the port check reopens it; the other ports keep serving.
void StationServer::portFailed(int port)
{
    SerialPort& p = *ports_[size_t(port)];
    if (p.isOpen())
        p.close();
    statCell(StationOf(port)) = QStringLiteral("**ERROR**");
}

void StationServer::readerReceived(int station, int port)
{
    SerialPort& p = *ports_[size_t(port)];
    QByteArray& text = program_.stations.StationReaderBuffer[size_t(station)];
    Timer& gather = timer(port);
    switch (program_.settings.BarCodeFlag) {
    case 5:
        // The bytes stay in the port; readerTimer fetches them all when the time is up.
        if (!gather.isEnabled())
            gather.restart(readerGatherRw400);
        return;
    case 2:
        // Flags 2 and 4 call their decoder at every arrival with all the text gathered so far, so
        // a decoder can be handed part of a badge.
        text += p.readAll();
        HandleProxReadingMultiple(program_, station);
        return;
    case 3:
        text += p.readAll();
        // Bytes arriving at 0, 50 and 150 ms are decoded together at 200 ms.
        if (!gather.isEnabled())
            gather.restart(readerGatherCasi);
        return;
    case 4:
        text += p.readAll();
        HandleGeneralRS232ReadingMultiple(program_, station);
        return;
    default: {
        text += p.readAll();
        ErrorWindowRequest request;
        request.caption = QStringLiteral("Setup problem.");
        request.text = QStringLiteral("Please make sure that an RS232 reader type (HID, Casi, or General RS232) is "
                                      "selected the Setup Employee Selection window.");
        request.ticks = 8;
        request.beepWhileCounting = false;
        program_.platform.ui.beep();
        program_.platform.ui.showErrorWindow(request);
        return;
    }
    }
}

void StationServer::testerReceived(int station, int port)
{
    StationTable& stations = program_.stations;
    QString& text = stations.StationMeterBuffer[size_t(station)];
    // Latin-1 turns each byte into one character, so the length compared with ReplyLength below is
    // a count of bytes.
    text += QString::fromLatin1(ports_[size_t(port)]->readAll());
    program_.test.TesterBuffer = text;
    if (text.isEmpty())
        return;
    const StationPortState state = portState(port);
    // Text from a tester that nobody was admitted to, or while a verdict is
    // signalled or a reply is being judged, is dropped.
    if (!text.startsWith(u'W') || handlingReply_[size_t(port)]
        || (state != StationPortState::CollectingReading && state != StationPortState::AwaitingTest)) {
        // The whole gathered text is tested, so W has to be its very first character. A stray byte
        // in front drops everything gathered, and the next bytes begin anew.
        text.clear();
        return;
    }
    setState(port, StationPortState::CollectingReading);
    // Every arrival starts the 1000 ms again: a slow reply is accepted as long as no gap lasts
    // that long.
    timer(port).restart(ReplySilenceMilliseconds);
    stations.StationStatusGrid[size_t(station) + 1][StationTable::ReadingsColumn] = text;
    if (text.size() < ReplyLength)
        return;

    // Stopped before judging, because logging can run events: a timer firing then would find
    // CollectingReading and log a communication failure for a complete reply.
    timer(port).stop();
    handlingReply_[size_t(port)] = true;
    const StationJudgement judgement = JudgeStationReading(program_, station);
    // The judge receives no text as an argument, so the buffer is emptied only after it returns.
    // The next reply then starts from nothing.
    text.clear();
    handleJudgement(station, port, judgement);
    handlingReply_[size_t(port)] = false;
}

void StationServer::handleJudgement(int station, int port, const StationJudgement& judgement)
{
    // testerTimer later compares this cell with "Fail" to tell a failed employee from one who did
    // not test, so the wording must match there.
    actionCell(station) = judgement.passed ? QStringLiteral("Pass") : QStringLiteral("Fail");
    // A garbled reply, or one without an employee, gets no verdict: the station waits for a retest.
    if (judgement.verdict)
        SendResultsBackToMeterMultiple(station, *judgement.verdict);
    else
        waitForRetest(port);
    // Logged last, when the verdict byte is sent or the retest wait is armed, so the log's own
    // waits do not hold up the tester.
    if (judgement.outcome)
        addLogRow(station, judgement.employeeRow, *judgement.outcome);
}

// StationEmployee is left alone, so the same employee can test again without a new badge reading
// until SecondsToRetest has passed.
void StationServer::waitForRetest(int port)
{
    setState(port, StationPortState::AwaitingTest);
    timer(port).restart(int(program_.settings.SecondsToRetest) * 1000);
}

void StationServer::showRowChanged(int station)
{
    if (screen_)
        screen_->stationRowChanged(station);
}

void StationServer::showLogChanged()
{
    if (screen_)
        screen_->logGridChanged();
}

void StationServer::addLogRow(int station, qint32 employeeRow, const TestOutcome& test)
{
    if (AddStationLogRow(program_, logGrid_, station, employeeRow, test,
                         (screen_ ? screen_->logGridHeightInHeaderRows() : 0)))
        showLogChanged();
}

// Starts the signal and returns; testerTimer does the rest. With dtrLowMilliseconds at 100, the
// byte goes out at 0 ms, DTR drops at 40 ms and rises at 140 ms.
void StationServer::SendResultsBackToMeterMultiple(int station, const ResultPulse& pulse)
{
    if (!StationTable::isStation(station))
        return;
    const int port = TesterPortOf(station);
    // The port has one timer for all its states, so a silence or retest wait still running must
    // not fire into the pulse.
    timer(port).stop();
    // Kept per station, since the pulses of several testers can overlap.
    pulseTime_[size_t(station)] = pulse.dtrLowMilliseconds;
    {
        const QScopedValueRollback working(workingPort_, true);
        this->port(port).write(QByteArray(1, char(pulse.byte)));
    }
    // A verdict other than 1 is signalled as a failure, whose pulse ends in a retest wait instead
    // of Idle.
    setState(port, pulse.verdict == 1 ? StationPortState::PassPulseStart : StationPortState::FailPulseStart);
    timer(port).restart(PulseDelayMilliseconds);
}

void StationServer::ComTimer_Timer(int port)
{
    if (port < 0 || port >= PortCount)
        return;
    // Has to come before the handlers, which restart this same timer when a further step is due.
    timer(port).stop();
    const int station = StationOf(port);
    if (IsReaderPort(port))
        readerTimer(station, port);
    else
        testerTimer(station, port);
    showRowChanged(station);
}

void StationServer::readerTimer(int station, int port)
{
    if (program_.settings.BarCodeFlag == 5) {
        SerialPort& p = this->port(port);
        // Fetched before the close below, as these bytes have been waiting in the port and not in
        // the buffer.
        program_.stations.StationReaderBuffer[size_t(station)] += p.readAll();
        // The rw400 reader is read afresh after each frame.
        const QScopedValueRollback working(workingPort_, true);
        if (p.isOpen()) {
            p.close();
            p.open();
        }
    }
    // Flag 3 comes straight here, its bytes having been gathered on arrival.
    HandleProxReadingMultiple(program_, station);
}

// Input that came in around the DTR change is thrown away, so it cannot pass for the start of a
// reply.
void StationServer::setDtrAndDropInput(int port, bool on)
{
    const QScopedValueRollback working(workingPort_, true);
    SerialPort& p = this->port(port);
    p.setDtr(on);
    p.flushInput();
    p.readAll();
}

void StationServer::testerTimer(int station, int port)
{
    StationTable& stations = program_.stations;
    qint32& employee = stations.StationEmployee[size_t(station)];
    switch (portState(port)) {
    case StationPortState::AwaitingTest: {
        setState(port, StationPortState::Idle);
        stations.StationTimedOut[size_t(station)] = true;
        // employee refers to the table entry itself, so the row is copied before it is cleared;
        // the exit log below needs it.
        const qint32 row = employee;
        employee = -1;
        // Only the exact text "Fail" ends here without an exit logged. After a "ComFail" the
        // employee counts as one who did not test.
        if (actionCell(station) == QStringLiteral("Fail")) {
            actionCell(station) = QStringLiteral("Time up - employee failed test");
            return;
        }
        actionCell(station) = QStringLiteral("Time up - employee did not test");
        if (program_.settings.LogExitTime != 0 && program_.employees.isValidRow(row)) {
            program_.employees.CurrentEmployee = row;
            LogEmployeeExit(program_, program_.employees[row]);
        }
        return;
    }
    // The silence ran out on an incomplete reply, for example 40 of the 71 characters.
    case StationPortState::CollectingReading: {
        program_.test.CommFailed = -1;
        stations.StationMeterBuffer[size_t(station)].clear();
        actionCell(station) = QStringLiteral("ComFail - button released too soon");
        const qint32 row = employee;
        program_.employees.CurrentEmployee = row;
        // The wait is armed before the log's retries run events.
        waitForRetest(port);
        // Without a valid employee nothing is logged, but the retest wait above runs all the same.
        if (program_.employees.isValidRow(row)) {
            TestOutcome outcome;
            outcome.employee = program_.employees[row];
            outcome.commFailed = true;
            LogTestResult(program_, outcome);
            addLogRow(station, row, outcome);
        }
        return;
    }
    case StationPortState::PassPulseStart:
    case StationPortState::FailPulseStart: {
        setDtrAndDropInput(port, false);
        const bool passed = portState(port) == StationPortState::PassPulseStart;
        // The state is the one record of pass or fail during the pulse, so it is carried over: 3
        // becomes 4 and 5 becomes 6.
        setState(port, passed ? StationPortState::PassPulseEnd : StationPortState::FailPulseEnd);
        timer(port).restart(pulseTime_[size_t(station)]);
        return;
    }
    // No timer follows a pass. In Idle, testerReceived drops whatever the tester sends.
    case StationPortState::PassPulseEnd:
        setDtrAndDropInput(port, true);
        setState(port, StationPortState::Idle);
        return;
    case StationPortState::FailPulseEnd:
        setDtrAndDropInput(port, true);
        // Armed after DTR is high again, so the pulse does not use up retest time.
        waitForRetest(port);
        return;
    // Reached when a port was set to Idle while its timer still ran, as the port check does for a
    // station made inactive.
    case StationPortState::Idle:
        ShowTimedMessage(program_.platform.ui, QStringLiteral("Problem getting meter RS232 reading"), 2);
        return;
    }
}
