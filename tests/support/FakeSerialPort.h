#pragma once

#include "platform/SerialPort.h"

#include <QSet>

#include <functional>

#include <vector>

class ManualClock;

// A serial port that records what the program did to it on the manual clock's
// time line, and receives what the test feeds it. No machine here has a tester,
// a badge reader or DTR lines.
class FakeSerialPort final : public SerialPort {
public:
    enum class Step { Open, Close, Write, Dtr, Rts, Flush };
    struct Record {
        qint64 at; // ManualClock::elapsed()
        Step step;
        QByteArray bytes; // Write
        bool on = false;  // Dtr, Rts
    };
    enum class Call { PortNumber, LineSettings, Open, Dtr, Rts, Write };

    explicit FakeSerialPort(ManualClock& clock);

    // The test's side.
    // Adds bytes to the input and raises the receive event (NULs dropped when asked).
    void receive(const QByteArray& bytes);
    // The same after the given time on the manual clock.
    void receiveAfter(qint64 milliseconds, const QByteArray& bytes);
    void raiseEvent(Event event);
    void failOn(Call call) { failing_.insert(call); }
    // Called with each write as it happens, to see what the program had done by then.
    void setWriteObserver(std::function<void(const QByteArray&)> observer) { writeObserver_ = std::move(observer); }
    void clearFailures() { failing_.clear(); }

    const std::vector<Record>& timeline() const { return timeline_; }
    void clearTimeline() { timeline_.clear(); }
    QByteArray written() const; // every byte written, in order
    QString lineSettings() const { return lineSettings_; }
    bool dtr() const { return dtr_; }
    bool rts() const { return rts_; }
    bool discardsNull() const { return discardNull_; }
    // How long DTR stayed low after the last time it dropped; -1 while it is still low.
    qint64 lastDtrLowTime() const;

    // The program's side.
    bool setPortNumber(int portNumber) override;
    int portNumber() const override { return portNumber_; }
    bool setLineSettings(const QString& settings) override;
    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    void setDiscardNull(bool discard) override { discardNull_ = discard; }
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    int inputCount() const override { return int(input_.size()); }
    void flushInput() override;
    void setEventHandler(std::function<void(Event)> handler) override { handler_ = std::move(handler); }
    QString errorText() const override { return error_; }

private:
    bool failing(Call call);
    void record(Step step, QByteArray bytes = {}, bool on = false);

    ManualClock& clock_;
    int portNumber_ = 1;
    QString lineSettings_;
    bool open_ = false;
    bool dtr_ = false;
    bool rts_ = false;
    bool discardNull_ = false;
    QByteArray input_;
    QString error_;
    QSet<Call> failing_;
    std::vector<Record> timeline_;
    std::function<void(Event)> handler_;
    std::function<void(const QByteArray&)> writeObserver_;
};

class FakeSerialPortFactory final : public SerialPortFactory {
public:
    explicit FakeSerialPortFactory(ManualClock& clock) : clock_(clock) {}

    std::unique_ptr<SerialPort> createPort() override;

    // Ports in the order the program created them; they stay valid while the program holds them.
    const std::vector<FakeSerialPort*>& ports() const { return ports_; }
    // The last port the program opened with this number, or null.
    FakeSerialPort* openedPort(int portNumber) const;

private:
    ManualClock& clock_;
    std::vector<FakeSerialPort*> ports_;
};
