#include "mainwindow/BadgeReaderPort.h"

#include "platform/SerialPort.h"
#include "settings/Settings.h"

void OpenProxComPort(const Settings& settings, SerialPort& proxComm)
{
    if (proxComm.isOpen())
        proxComm.close();
    if (!proxComm.setPortNumber(settings.ProximityComport))
        return;
    proxComm.setDiscardNull(true);
    switch (settings.BarCodeFlag) {
    case 2:
    case 4:
        if (!proxComm.setLineSettings(QStringLiteral("9600,n,8,1")))
            return;
        break;
    case 3:
        if (!proxComm.setLineSettings(QStringLiteral("19200,n,8,1")))
            return;
        break;
    case 5:
        // The rw400's frames hold NUL bytes.
        if (!proxComm.setLineSettings(QStringLiteral("57600,n,8,1")))
            return;
        proxComm.setDiscardNull(false);
        break;
    default:
        break;
    }
    if (!proxComm.open())
        return;
    proxComm.readAll();
}
