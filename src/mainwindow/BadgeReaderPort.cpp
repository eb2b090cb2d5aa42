#include "mainwindow/BadgeReaderPort.h"

#include "core/Program.h"
#include "mainwindow/BadgeReadings.h"
#include "mainwindow/EmployeeLookup.h"
#include "platform/Clock.h"
#include "teststation/TestOutcomeScope.h"

namespace {

constexpr int CasiGatherMilliseconds = 200;
constexpr int Rw400GatherMilliseconds = 100;
// Far beyond the longest frame of any reader type (two Casi-Rusco scans read
// together are 88 bytes): a reading this long never ends, and decoding it whole at
// every event would cost more with each byte.
constexpr qsizetype LongestReadingBytes = 512;
constexpr int OverlongReadingTicks = 16;

} // namespace

BadgeReaderPort::BadgeReaderPort(Program& program, SerialPort& proxComm, Timer& timer1)
    : program_(program), proxComm_(proxComm), timer1_(timer1)
{
    proxComm_.setEventHandler([this](SerialPort::Event event) { ProxComm_OnComm(event); });
    timer1_.setTimeoutHandler([this] { Timer1_Timer(); });
}

void BadgeReaderPort::OpenProxComPort()
{
    const Settings& settings = program_.settings;
    if (proxComm_.isOpen())
        proxComm_.close();
    if (!proxComm_.setPortNumber(settings.ProximityComport))
        return;
    proxComm_.setDiscardNull(true);
    switch (settings.BarCodeFlag) {
    case 2:
    case 4:
        if (!proxComm_.setLineSettings(QStringLiteral("9600,n,8,1")))
            return;
        break;
    case 3:
        if (!proxComm_.setLineSettings(QStringLiteral("19200,n,8,1")))
            return;
        break;
    case 5:
        // The rw400's frames hold NUL bytes.
        if (!proxComm_.setLineSettings(QStringLiteral("57600,n,8,1")))
            return;
        proxComm_.setDiscardNull(false);
        break;
    default: break;
    }
    if (!proxComm_.open())
        return;
    proxComm_.readAll();
    ProxBuffer.clear();
}

void BadgeReaderPort::ProxComm_OnComm(SerialPort::Event)
{
    // Every kind of event counts, errors and line changes too.
    const qint16 readerType = program_.settings.BarCodeFlag;
    if (readerType == 5) {
        // The burst is read whole at the tick.
        gather(Rw400GatherMilliseconds);
        return;
    }
    ProxBuffer += proxComm_.readAll();
    if (dropOverlongReading())
        return;
    switch (readerType) {
    case 2: decode(HandleProxReading); break;
    case 3: gather(CasiGatherMilliseconds); break;
    case 4: decode(HandleGeneralRS232Reading); break;
    default: break;
    }
}

void BadgeReaderPort::Timer1_Timer()
{
    timer1_.stop();
    if (program_.settings.BarCodeFlag == 5) {
        ProxBuffer += proxComm_.readAll();
        if (proxComm_.isOpen()) {
            proxComm_.close();
            proxComm_.open();
        }
    }
    if (dropOverlongReading())
        return;
    decode(HandleProxReading);
}

bool BadgeReaderPort::dropOverlongReading()
{
    if (ProxBuffer.size() <= LongestReadingBytes)
        return false;
    ProxBuffer.clear();
    ShowAlarm(program_, QStringLiteral("Communications error"),
              QStringLiteral("The badge reader sent more than ") + QString::number(LongestReadingBytes)
                  + QStringLiteral(" characters without ending its reading.  Please scan again"),
              OverlongReadingTicks);
    return true;
}

void BadgeReaderPort::gather(int milliseconds)
{
    // The gather time counts from the first event of a reading.
    if (timer1_.isEnabled())
        return;
    timer1_.setInterval(milliseconds);
    timer1_.start();
}

void BadgeReaderPort::decode(void (*decoder)(Program&, IdentificationHost&, QByteArray&))
{
    RunAfterTestOutcome(program_.test, [this, decoder] {
        if (host_)
            decoder(program_, *host_, ProxBuffer);
        else
            ProxBuffer.clear();
    });
}
