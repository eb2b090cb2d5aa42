/*
 * Runs a serial port through QSerialPort and holds what has come in until it is fetched. Input is
 * read in one place, pull, which moves it to pending_, so that events, counts and reads work on
 * the same bytes. Line settings may come before or after opening: they are kept in line_ and
 * applied when the port is or becomes open. A call that returns false has put its reason in error_
 * through fail, and a later success does not clear it.
 */
#include "platform/qt/QtSerialPort.h"

#include <QFileInfo>
#include <QSerialPort>

namespace {

class QtSerialPort final : public SerialPort {
public:
    explicit QtSerialPort(QString programDirectory) : programDirectory_(std::move(programDirectory))
    {
        // The bytes are pulled before the handler is told, so it finds them in pending_. The event
        // also comes when all of them were dropped as nulls, so a handler may find nothing to
        // read.
        QObject::connect(&port_, &QSerialPort::readyRead, [this] {
            pull();
            raise(Event::Received);
        });
        QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
            // QSerialPort signals NoError too, when its error is cleared, as onPseudoTerminal
            // does; a timeout only means that nothing came in time.
            if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
                raise(Event::Error);
        });
    }

    bool setPortNumber(int portNumber) override
    {
        // The number takes effect at the next opening; changing it now would make portNumber name
        // another port than the open one.
        if (port_.isOpen())
            return fail(QStringLiteral("The port is open."));
        portNumber_ = portNumber;
        return true;
    }
    int portNumber() const override { return portNumber_; }

    bool setLineSettings(const QString& settings) override
    {
        const std::optional<SerialLineSettings> line = ParseSerialLineSettings(settings);
        if (!line)
            return fail(QStringLiteral("Invalid port settings: ") + settings);
        // Stored only once the text has been understood, so a bad one leaves the earlier settings
        // in force. On a closed port they wait for open.
        line_ = *line;
        return !port_.isOpen() || applyLineSettings();
    }

    bool open() override
    {
        if (port_.isOpen())
            return fail(QStringLiteral("The port is already open."));
        if (portNumber_ < 1)
            return fail(QStringLiteral("Invalid port number."));
        device_ = SerialDeviceForPort(portNumber_, programDirectory_);
        port_.setPortName(device_);
        if (!port_.open(QIODevice::ReadWrite))
            return fail(port_.errorString());
        // Input from an earlier opening must not be taken for input of this one.
        pending_.clear();
        // A port that refuses its settings is closed again, so that a failed opening does not
        // leave it open with half of them set.
        if (!applyLineSettings()) {
            port_.close();
            return false;
        }
        return true;
    }

    void close() override
    {
        port_.close();
        pending_.clear();
    }
    bool isOpen() const override { return port_.isOpen(); }

    bool setDtr(bool on) override
    {
        if (!port_.isOpen())
            return fail(QStringLiteral("The port is not open."));
        // The right side runs only when the request was refused: it either excuses the refusal or
        // records its error.
        return port_.setDataTerminalReady(on) || onPseudoTerminal();
    }
    bool setRts(bool on) override
    {
        if (!port_.isOpen())
            return fail(QStringLiteral("The port is not open."));
        return port_.setRequestToSend(on) || onPseudoTerminal();
    }

    // Acts on bytes pulled from now on; nulls already in pending_ stay there.
    void setDiscardNull(bool discard) override { discardNull_ = discard; }

    bool write(const QByteArray& bytes) override
    {
        if (!port_.isOpen())
            return fail(QStringLiteral("The port is not open."));
        if (port_.write(bytes) != bytes.size())
            return fail(port_.errorString());
        // Starts the sending without waiting for its end: true means the bytes were accepted, not
        // that they have left the line.
        port_.flush();
        return true;
    }

    QByteArray readAll() override
    {
        pull();
        QByteArray bytes;
        // Hands the bytes over and leaves pending_ empty in one step.
        bytes.swap(pending_);
        return bytes;
    }
    int inputCount() const override
    {
        // Counting first fetches what has arrived without an event so far, which changes pending_
        // and so needs the cast.
        const_cast<QtSerialPort*>(this)->pull();
        return int(pending_.size());
    }
    void flushInput() override
    {
        // Input may wait in two places, in QSerialPort and in pending_; both are emptied.
        if (port_.isOpen())
            port_.clear(QSerialPort::Input);
        pending_.clear();
    }

    void setEventHandler(std::function<void(Event)> handler) override { handler_ = std::move(handler); }
    QString errorText() const override { return error_; }

private:
    bool fail(const QString& text)
    {
        error_ = text;
        return false;
    }

    // A pseudo-terminal has no modem lines and keeps 8 data bits whatever is asked;
    // there a refused DTR, RTS or line setting is no fault of the port, and the bytes still pass.
    bool onPseudoTerminal()
    {
        // QSerialPort shortens the name to "pts/n": the device as configured tells.
        if (QFileInfo(device_).canonicalFilePath().startsWith(QStringLiteral("/dev/pts/"))) {
            // Links were followed for the comparison, so a configured link to a pseudo-terminal
            // counts as one. The refusal is then wiped from the port's error state.
            port_.clearError();
            return true;
        }
        return fail(port_.errorString());
    }

    bool applyLineSettings()
    {
        // "applied" stands on the right of each "&&" so that the remaining settings are still made
        // after one was refused.
        bool applied = port_.setBaudRate(line_.baudRate);
        applied = port_.setDataBits(QSerialPort::DataBits(line_.dataBits)) && applied;
        applied = port_.setParity(parity()) && applied;
        applied = port_.setStopBits(stopBits()) && applied;
        applied = port_.setFlowControl(QSerialPort::NoFlowControl) && applied;
        return applied || onPseudoTerminal();
    }

    QSerialPort::Parity parity() const
    {
        switch (line_.parity) {
        case 'E': return QSerialPort::EvenParity;
        case 'O': return QSerialPort::OddParity;
        case 'M': return QSerialPort::MarkParity;
        case 'S': return QSerialPort::SpaceParity;
        default: return QSerialPort::NoParity;
        }
    }

    QSerialPort::StopBits stopBits() const
    {
        // The number counts whole stop bits, except 15, which means one and a half.
        switch (line_.stopBits) {
        case 2: return QSerialPort::TwoStop;
        case 15: return QSerialPort::OneAndHalfStop;
        default: return QSerialPort::OneStop;
        }
    }

    void pull()
    {
        // readAll and inputCount may be called on a closed port; they then find only what pending_
        // holds.
        if (!port_.isOpen())
            return;
        QByteArray bytes = port_.readAll();
        // The null is built by length, since a string literal would end before it. The bytes 41 00
        // 42 become 41 42.
        if (discardNull_)
            bytes.replace(QByteArray(1, '\0'), QByteArray());
        pending_ += bytes;
    }

    void raise(Event event)
    {
        // The handler is called through a copy, so it may set another handler while it runs
        // without destroying itself.
        if (const std::function<void(Event)> handler = handler_)
            handler(event);
    }

    QString programDirectory_;
    QSerialPort port_;
    QString device_;
    SerialLineSettings line_;
    int portNumber_ = 1;
    bool discardNull_ = false;
    QByteArray pending_;
    QString error_;
    std::function<void(Event)> handler_;
};

} // namespace

QtSerialPortFactory::QtSerialPortFactory(QString programDirectory) : programDirectory_(std::move(programDirectory)) {}

std::unique_ptr<SerialPort> QtSerialPortFactory::createPort()
{
    return std::make_unique<QtSerialPort>(programDirectory_);
}
