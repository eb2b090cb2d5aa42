#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One serial port as the testers and badge readers use it: a port number, a
// line settings text such as "9600,N,7,1", the DTR and RTS lines, and a receive
// event. Every call that can fail says so, so callers can report each step.
class SerialPort {
public:
    enum class Event { Received, Error, LineChange };

    virtual ~SerialPort() = default;

    // Fails while the port is open.
    virtual bool setPortNumber(int portNumber) = 0;
    virtual int portNumber() const = 0;
    // Fails on a settings text that cannot be read.
    virtual bool setLineSettings(const QString& settings) = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;
    // Received NUL bytes are dropped before they reach the input.
    virtual void setDiscardNull(bool discard) = 0;

    virtual bool write(const QByteArray& bytes) = 0;
    // Everything received so far.
    virtual QByteArray readAll() = 0;
    virtual int inputCount() const = 0;
    virtual void flushInput() = 0;

    virtual void setEventHandler(std::function<void(Event)> handler) = 0;
    // What went wrong in the last call that failed.
    virtual QString errorText() const = 0;
};

class SerialPortFactory {
public:
    virtual ~SerialPortFactory() = default;
    virtual std::unique_ptr<SerialPort> createPort() = 0;
};

struct SerialLineSettings {
    int baudRate = 9600;
    char parity = 'N'; // N, E, O, M or S
    int dataBits = 8;
    int stopBits = 1; // 1 or 2; 15 stands for 1.5
};

// Reads "9600,N,7,1" (parity letter in either case); nullopt when it is not such a text.
std::optional<SerialLineSettings> ParseSerialLineSettings(const QString& settings);

// The device of a port number: the line "n /dev/..." of SerialPorts.txt in the
// program directory when it has one, else /dev/ttyS(n-1).
QString SerialDeviceForPort(int portNumber, const QString& programDirectory);
