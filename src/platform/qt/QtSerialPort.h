#pragma once

#include "platform/SerialPort.h"

// Serial ports through QSerialPort; port n opens the device that SerialPorts.txt
// in the program directory names, else /dev/ttyS(n-1).
class QtSerialPortFactory final : public SerialPortFactory {
public:
    explicit QtSerialPortFactory(QString programDirectory);
    std::unique_ptr<SerialPort> createPort() override;

private:
    QString programDirectory_;
};
