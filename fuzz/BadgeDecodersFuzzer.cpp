// A badge reader's bytes, decoded as they arrive: every decoder reads each
// prefix of the input, as the readers' receive events hand it over, and the
// proximity readers' hex texts are cut by SkipProxBits and UseProxMiddleBits,
// which TOLVANE.INI may set to any 16-bit number.
#include "FuzzInput.h"

#include "mainwindow/BadgeDecoders.h"

#include <cstring>

namespace {

void ReadHexText(const QString& hexText, qint16 skipBits, qint16 useBits)
{
    const BitFieldReading field = ReadBitField(hexText, skipBits, useBits);
    if (!field.read())
        CommunicationsErrorText(hexText, field.badPosition, false);
}

} // namespace

// The input: SkipProxBits and UseProxMiddleBits (two bytes each, little-endian), then the reader's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    qint16 skipBits;
    qint16 useBits;
    std::memcpy(&skipBits, data, 2);
    std::memcpy(&useBits, data + 2, 2);
    const QByteArray bytes = InputBytes(data + 4, size - 4);
    for (qsizetype length = 1; length <= bytes.size(); ++length) {
        const QByteArray reading = bytes.first(length);
        const GeneralRS232Reading general = ReadGeneralRS232(reading);
        if (general.state == GeneralRS232Reading::State::Illegal)
            IllegalCharacterNotice(general.illegal);
        ReadStationGeneralRS232(reading);
        if (const std::optional<QString> hex = Hid5352HexText(reading))
            ReadHexText(*hex, skipBits, useBits);
        ReadHexText(CasiHexText(reading), skipBits, useBits);
        CasiFrameNumber(reading);
        if (const std::optional<QString> hex = Rw400HexText(reading))
            ReadHexText(*hex, skipBits, useBits);
        for (const qint16 barCodeFlag : {2, 3, 5}) {
            const ProxReading prox = ReadProxReading(barCodeFlag, useBits, reading);
            if (prox.state == ProxReading::State::HexText)
                ReadHexText(prox.hexText, skipBits, useBits);
        }
    }
    return 0;
}
