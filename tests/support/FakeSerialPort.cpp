/*
 * Simulates a port in memory: bytes fed by the test wait in an input buffer until the program
 * reads them, and successful actions of the program go onto a time line stamped by the manual
 * clock. The questions about written bytes and DTR are answered from that time line, so clearing
 * it also clears their answers.
 */
#include "support/FakeSerialPort.h"

#include "support/ManualClock.h"

FakeSerialPort::FakeSerialPort(ManualClock& clock) : clock_(clock) {}

void FakeSerialPort::receive(const QByteArray& bytes)
{
    // With NULs discarded, the bytes 41 00 42 arrive as 41 42. The event is raised even when
    // nothing is left.
    QByteArray kept = bytes;
    if (discardNull_)
        kept.replace(QByteArray(1, '\0'), QByteArray());
    input_ += kept;
    raiseEvent(Event::Received);
}

void FakeSerialPort::receiveAfter(qint64 milliseconds, const QByteArray& bytes)
{
    // The bytes are copied but the port is not, so it must still exist when the clock reaches that
    // time.
    clock_.schedule(milliseconds, [this, bytes] { receive(bytes); });
}

void FakeSerialPort::raiseEvent(Event event)
{
    // Calls a copy, because the handler may replace or remove itself while it runs.
    if (const std::function<void(Event)> handler = handler_)
        handler(event);
}

QByteArray FakeSerialPort::written() const
{
    QByteArray bytes;
    for (const Record& r : timeline_)
        if (r.step == Step::Write)
            bytes += r.bytes;
    return bytes;
}

qint64 FakeSerialPort::lastDtrLowTime() const
{
    // Finds the latest drop from the back, then the first rise after it: low at 100 and high at
    // 350 give 250. A DTR that never dropped also gives -1.
    for (auto it = timeline_.rbegin(); it != timeline_.rend(); ++it) {
        if (it->step != Step::Dtr || it->on)
            continue;
        for (auto up = it.base(); up != timeline_.end(); ++up)
            if (up->step == Step::Dtr && up->on)
                return up->at - it->at;
        return -1;
    }
    return -1;
}

bool FakeSerialPort::failing(Call call)
{
    // A chosen failure repeats until clearFailures. Only this path sets the error text, so a
    // refusal for being open or closed leaves the text unchanged.
    if (!failing_.contains(call))
        return false;
    error_ = QStringLiteral("simulated port failure");
    return true;
}

void FakeSerialPort::record(Step step, QByteArray bytes, bool on)
{
    timeline_.push_back({clock_.elapsed(), step, std::move(bytes), on});
}

bool FakeSerialPort::setPortNumber(int portNumber)
{
    if (open_ || failing(Call::PortNumber))
        return false;
    portNumber_ = portNumber;
    return true;
}

bool FakeSerialPort::setLineSettings(const QString& settings)
{
    if (failing(Call::LineSettings) || !ParseSerialLineSettings(settings))
        return false;
    lineSettings_ = settings;
    return true;
}

bool FakeSerialPort::open()
{
    if (open_ || failing(Call::Open))
        return false;
    open_ = true;
    record(Step::Open);
    return true;
}

void FakeSerialPort::close()
{
    if (!open_)
        return;
    // Unread input is lost on closing, while the DTR and RTS states stay as they were.
    open_ = false;
    input_.clear();
    record(Step::Close);
}

bool FakeSerialPort::setDtr(bool on)
{
    if (!open_ || failing(Call::Dtr))
        return false;
    dtr_ = on;
    record(Step::Dtr, {}, on);
    return true;
}

bool FakeSerialPort::setRts(bool on)
{
    if (!open_ || failing(Call::Rts))
        return false;
    rts_ = on;
    record(Step::Rts, {}, on);
    return true;
}

bool FakeSerialPort::write(const QByteArray& bytes)
{
    if (!open_ || failing(Call::Write))
        return false;
    // Recorded before the observer is called, so written() already includes these bytes there.
    record(Step::Write, bytes);
    if (writeObserver_)
        writeObserver_(bytes);
    return true;
}

QByteArray FakeSerialPort::readAll()
{
    QByteArray bytes;
    bytes.swap(input_);
    return bytes;
}

void FakeSerialPort::flushInput()
{
    input_.clear();
    record(Step::Flush);
}

std::unique_ptr<SerialPort> FakeSerialPortFactory::createPort()
{
    auto port = std::make_unique<FakeSerialPort>(clock_);
    ports_.push_back(port.get());
    return port;
}

FakeSerialPort* FakeSerialPortFactory::openedPort(int portNumber) const
{
    // Searches from the newest port. New ports start with number 1, so the number alone does not
    // show use; an empty time line rules a port out.
    for (auto it = ports_.rbegin(); it != ports_.rend(); ++it)
        if ((*it)->portNumber() == portNumber && !(*it)->timeline().empty())
            return *it;
    return nullptr;
}
