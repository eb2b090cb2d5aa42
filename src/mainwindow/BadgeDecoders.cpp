/*
 * Turns the raw bytes of badge readers into text, hex digits or numbers. No state is kept between
 * calls, so a reading that comes in pieces has to be passed whole each time, until its line end
 * has arrived. ReadProxReading picks a decoder by barCodeFlag and reports the outcome as a state;
 * ReadBitField cuts a number out of hex text, and the position it gives for a bad character fits
 * CommunicationsErrorText.
 */
#include "mainwindow/BadgeDecoders.h"

#include "platform/TextRoutines.h"

namespace {

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool IsLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Wider than IsAllowed: the range also takes in punctuation such as ':' and '_', which is
// therefore not trimmed from the ends but reported as illegal.
bool InEdgeRange(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'z';
}

bool IsAllowed(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool IsBitOne(char byte)
{
    // The cast matters where char is signed: byte 0xFF would be -1 there and fail the comparison.
    return quint8(byte) >= 248;
}

QChar HexDigit(int value)
{
    return QChar(value < 10 ? u'0' + value : u'A' + value - 10);
}

// The digit value of a hex-text character; outside 0 to 15 it is no digit.
int DigitValue(QChar c)
{
    // Capitals only: 'A' gives 10 and 'F' 15, while 'a' gives 42 and so is no digit.
    const int code = c.unicode();
    return code < 65 ? code - 48 : code - 65 + 10;
}

QString Text(const QByteArray& reading)
{
    // Latin-1 makes one character of each byte with the same code, so positions and codes in
    // messages match the bytes received.
    return QString::fromLatin1(reading);
}

// Blank, then the number, as the window writes numbers.
QString Numbered(qint64 value)
{
    return u' ' + QString::number(value);
}

} // namespace

GeneralRS232Reading ReadGeneralRS232(const QByteArray& reading)
{
    GeneralRS232Reading result;
    if (reading.size() < 4)
        return result;
    if (!IsLineEnd(reading.back())) {
        result.state = GeneralRS232Reading::State::Incomplete;
        result.shown = Text(reading);
        return result;
    }
    QString s = TrimBlanks(Text(reading)).toString();
    while (!s.isEmpty() && !InEdgeRange(s.back()))
        s.chop(1);
    while (!s.isEmpty() && !InEdgeRange(s.front()))
        s.remove(0, 1);
    if (s.size() >= 2) {
        for (const QChar c : s) {
            if (IsLineEnd(c)) {
                // A line end inside drops what came before it, so of several readings run together
                // the last counts: "111\r222\r" gives "222".
                result.text.clear();
            } else if (IsAllowed(c)) {
                result.text += c;
            } else {
                // For "#A1:B\r\n" the edges are trimmed to "A1:B", then ':' stops the loop; shown
                // keeps the trimmed text and text stays empty.
                result.state = GeneralRS232Reading::State::Illegal;
                result.shown = s;
                result.illegal = c;
                result.text.clear();
                return result;
            }
        }
    }
    result.state = GeneralRS232Reading::State::Complete;
    result.shown = result.text;
    return result;
}

QString IllegalCharacterNotice(QChar character)
{
    return QStringLiteral("Illegal char ") + character + QStringLiteral("(ascii ")
           + QString::number(character.unicode()) + QStringLiteral(") found in the badge reading.  Please scan again.");
}

StationGeneralRS232Reading ReadStationGeneralRS232(const QByteArray& reading)
{
    StationGeneralRS232Reading result;
    if (reading.size() < 4)
        return result;
    if (!IsLineEnd(reading.back())) {
        result.state = StationGeneralRS232Reading::State::Incomplete;
        result.shown = Text(reading);
        return result;
    }
    QString t = TrimBlanks(Text(reading)).toString();
    // At most two characters up to code 33 go from each end, enough for a carriage return and line
    // feed. Unlike ReadGeneralRS232, characters inside the text are not checked.
    for (int i = 0; i < 2 && !t.isEmpty() && t.back().unicode() <= 33; ++i)
        t.chop(1);
    for (int i = 0; i < 2 && !t.isEmpty() && t.front().unicode() <= 33; ++i)
        t.remove(0, 1);
    const qsizetype length = t.size();
    t = TrimBlanks(t).toString();
    if (!t.isEmpty() && (t.front().unicode() < 33 || t.front().unicode() > 127))
        t = TrimBlanks(QStringView(t).right(length - 1)).toString();
    result.state = StationGeneralRS232Reading::State::Complete;
    result.shown = t;
    result.text = t;
    return result;
}

std::optional<QString> Hid5352HexText(const QByteArray& reading)
{
    if (reading.isEmpty() || !IsLineEnd(reading.back()))
        return std::nullopt;
    // A line end first is the end of the reading before, which came in an event of its own.
    qsizetype start = 0;
    // A reading of line ends alone leaves nothing after this loop and gives an empty text, not
    // nullopt.
    while (start < reading.size() && IsLineEnd(reading[start]))
        ++start;
    QString text = TrimBlanks(Text(reading.sliced(start))).toString();
    for (int i = 0; i < 2 && !text.isEmpty() && text.back().unicode() < 34; ++i)
        text.chop(1);
    return text;
}

QString CasiHexText(const QByteArray& reading)
{
    QString hex;
    hex.reserve((reading.size() + 3) / 4);
    for (qsizetype group = 0; group < reading.size(); group += 4) {
        int digit = 0;
        // Each byte stands for one bit, the first of four being the highest: one, zero, one, one
        // is 8 + 2 + 1 = 11, digit B. Bits lacking in a short last group count as zero.
        for (qsizetype bit = 0; bit < 4 && group + bit < reading.size(); ++bit)
            if (IsBitOne(reading[group + bit]))
                digit += 8 >> bit;
        hex += HexDigit(digit);
    }
    return hex;
}

qint64 CasiFrameNumber(const QByteArray& reading)
{
    // The halves take bytes at index 1 to 19 and 20 to 38, and bytes past the end count as zero. A
    // half is at most 524287, below the factor 1000000, so the two stay apart in decimal: 12 and
    // 345 give 12000345.
    constexpr qsizetype HalfBits = 19;
    const auto half = [&](qsizetype first) {
        qint64 value = 0;
        for (qsizetype i = first; i < first + HalfBits; ++i)
            value = value * 2 + (i < reading.size() && IsBitOne(reading[i]) ? 1 : 0);
        return value;
    };
    // Byte 1 is not part of the number.
    return half(1) * 1000000 + half(1 + HalfBits);
}

std::optional<QString> Rw400HexText(const QByteArray& reading)
{
    if (reading == "????")
        return std::nullopt;
    QByteArrayView bytes = reading;
    if (bytes.size() > 15)
        bytes = bytes.sliced(2);
    while (!bytes.isEmpty() && bytes.front() == '\0')
        bytes = bytes.sliced(1);
    qint64 value = 0;
    // Bytes are taken while the value is at most 0x7FFFFF, which keeps it within 0x7FFFFFFF, the
    // 31 bits the next loop searches; later bytes are ignored.
    for (const char byte : bytes)
        if (value <= 0x7FFFFF)
            value = value * 256 + quint8(byte);
    // Clears the highest set bit alone: bytes 05 A3 make 0x5A3, which loses 0x400 and gives "1A3".
    // A value of 0 passes unchanged as "0".
    for (int bit = 30; bit >= 0; --bit) {
        if (value & (qint64(1) << bit)) {
            value &= ~(qint64(1) << bit);
            break;
        }
    }
    return QString::number(value, 16).toUpper();
}

ProxReading ReadProxReading(qint16 barCodeFlag, qint16 useProxMiddleBits, const QByteArray& reading)
{
    constexpr qint16 CasiFrameBits = 30;
    constexpr qsizetype CasiFrameBytes = 40;
    using State = ProxReading::State;
    ProxReading result;
    const qsizetype n = reading.size();
    switch (barCodeFlag) {
    case 2:
        if (n < 4)
            return result;
        if (const std::optional<QString> text = Hid5352HexText(reading)) {
            result.state = State::HexText;
            result.hexText = *text;
        } else {
            result.state = State::Incomplete;
        }
        return result;
    case 3:
        if (n < 4)
            return result;
        // More than 30 bits asks for the whole frame, and the result then carries just a state,
        // without hex text.
        if (useProxMiddleBits > CasiFrameBits)
            result.state = n >= CasiFrameBytes ? State::FullCasiFrame : State::ShortCasiFrame;
        else {
            result.state = State::HexText;
            result.hexText = CasiHexText(reading);
        }
        return result;
    case 5:
        if (n < 3)
            return result;
        if (const std::optional<QString> text = Rw400HexText(reading)) {
            result.state = State::HexText;
            result.hexText = *text;
        } else {
            result.state = State::NoCard;
        }
        return result;
    default: return result;
    }
}

// Skips skipBits from the left and reads the next useBits as a number. With skip 5 and use 6,
// "1A3F" goes: '1' leaves skip 1; 'A' gives its low three bits, 2, and leaves use 3; '3' ends the
// field with (2 * 16 + 3) >> 1 = 17.
BitFieldReading ReadBitField(QStringView hexText, qint16 skipBits, qint16 useBits)
{
    // Badge numbers are compared as doubles, which hold whole numbers exactly up to 2^53.
    constexpr qint64 Largest = qint64(1) << 53;
    BitFieldReading result;
    int skip = skipBits;
    int use = useBits;
    qint64 value = 0;
    for (qsizetype i = 0; i < hexText.size(); ++i) {
        const int digit = DigitValue(hexText[i]);
        // The last test stops before value * 16 + digit could pass Largest. Positions count from
        // 1, for the message.
        if (digit < 0 || digit > 15 || (use > 0 && value > (Largest - 15) / 16)) {
            result.badPosition = i + 1;
            return result;
        }
        if (skip >= 4) {
            skip -= 4;
            value = 0;
            continue;
        }
        if (skip >= 1) {
            // The skip ends inside this digit: its remaining bits are all taken.
            const int bits = 4 - skip;
            value = value * 16 + (digit & ((1 << bits) - 1));
            use -= bits;
            skip = 0;
            continue;
        }
        // Once use is 0 or less, further characters add nothing but are still checked as digits:
        // with skip 0, "12G" fails at position 3 for use 8, yet gives 4 for use 6.
        if (use >= 4) {
            value = value * 16 + digit;
            use -= 4;
        } else if (use >= 1) {
            // The field ends inside this digit; later characters are not looked at.
            result.number = (value * 16 + digit) >> (4 - use);
            return result;
        }
    }
    // A text shorter than the field ends here with the bits it had, not padded; an empty text
    // gives 0.
    result.number = value;
    return result;
}

QString CommunicationsErrorText(const QString& hexText, qsizetype badPosition, bool hideCardNumbers)
{
    QString text = QStringLiteral("Please scan your badge again.");
    // Returns before any part of the reading enters the message.
    if (hideCardNumbers)
        return text;
    const QString line = QStringLiteral("\n\r");
    // A position outside the text is reported with code 0 instead of being used as an index.
    const int code = badPosition >= 1 && badPosition <= hexText.size() ? hexText[badPosition - 1].unicode() : 0;
    text += line + QStringLiteral("The received text string was ") + hexText;
    text += line + QStringLiteral("Char ") + Numbered(badPosition) + QStringLiteral(" was ascii  ") + Numbered(code);
    text += line + QStringLiteral("The received ascii string was:") + line;
    for (const QChar c : hexText)
        text += Numbered(c.unicode()) + u' ';
    return text;
}
