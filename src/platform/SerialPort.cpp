/*
 * Turns the text forms of a serial port's setup into usable values: a comma-separated settings
 * text becomes checked numbers, and a port number becomes a device path, which a map file can
 * override.
 */
#include "platform/SerialPort.h"

#include "platform/TextFile.h"

#include <QFile>
#include <QRegularExpression>

std::optional<SerialLineSettings> ParseSerialLineSettings(const QString& settings)
{
    const QStringList items = settings.split(u',');
    if (items.size() != 4)
        return std::nullopt;
    bool ok = false;
    SerialLineSettings line;
    line.baudRate = items[0].trimmed().toInt(&ok);
    if (!ok || line.baudRate <= 0)
        return std::nullopt;
    const QString parity = items[1].trimmed().toUpper();
    // The length counts too, because contains alone would accept an empty text or a run such as
    // "NE".
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        return std::nullopt;
    line.parity = parity.at(0).toLatin1();
    line.dataBits = items[2].trimmed().toInt(&ok);
    if (!ok || line.dataBits < 5 || line.dataBits > 8)
        return std::nullopt;
    const QString stop = items[3].trimmed();
    if (stop == u"1")
        line.stopBits = 1;
    else if (stop == u"2")
        line.stopBits = 2;
    else if (stop == u"1.5")
        line.stopBits = 15;
    else
        return std::nullopt;
    return line;
}

QString SerialDeviceForPort(int portNumber, const QString& programDirectory)
{
    const QString mapPath = FindFileCaseBlind(programDirectory, QStringLiteral("SerialPorts.txt"));
    if (std::optional<QString> text = ReadTextFile(mapPath)) {
        // The first row with the number wins; text after the device is ignored, and rows of
        // another shape are passed over.
        static const QRegularExpression line(QStringLiteral("^\\s*(\\d+)\\s+(\\S+)"));
        for (const QString& row : SplitTextLines(*text)) {
            const QRegularExpressionMatch match = line.match(row);
            if (match.hasMatch() && match.captured(1).toInt() == portNumber)
                return match.captured(2);
        }
    }
    // Port 1 gives /dev/ttyS0, also when the map cannot be read or has no row for it.
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}
