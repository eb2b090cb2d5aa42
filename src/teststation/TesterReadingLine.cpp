#include "teststation/TesterReadingLine.h"

#include "platform/TextRoutines.h"

namespace {

// Positions count from 1, as the tester's manual counts them.
QStringView Field(QStringView line, int position, int length)
{
    if (position > line.size())
        return {};
    return line.mid(position - 1, length);
}

bool PointAt(QStringView line, int position)
{
    return position <= line.size() && line[position - 1] == u'.';
}

float ValueAt(QStringView line, int position)
{
    return float(ReadLeadingNumber(Field(line, position, 5)));
}

std::optional<bool> StrapMeasured(QStringView status)
{
    if (status == u"M=--")
        return false;
    if (status == u"M=OK" || status == u"M=LO" || status == u"M=HI")
        return true;
    return std::nullopt;
}

// The literals and decimal points, in the order the rules test them; the first
// failure ends the tests. Only the points are tested, not the digits.
std::optional<bool> TwoDecimalForm(QStringView line)
{
    if (Field(line, 12, 4) != u", L=" || Field(line, 1, 2) != u"W=")
        return std::nullopt;
    if (Field(line, 25, 4) != u", R=")
        return std::nullopt;
    if (Field(line, 45, 4) != u"M<W<")
        return std::nullopt;
    if (Field(line, 62, 4) != u"M<F<")
        return std::nullopt;
    if (Field(line, 71, 1) != u"M")
        return std::nullopt;
    // The wrist and left foot readings decide the form; the other fields must agree.
    int shift = 0;
    if (PointAt(line, 5) && PointAt(line, 18))
        shift = 0;
    else if (PointAt(line, 6) && PointAt(line, 19))
        shift = 1;
    else
        return std::nullopt;
    for (const int position : {31, 42, 51, 59, 68})
        if (!PointAt(line, position + shift))
            return std::nullopt;
    return shift == 0;
}

} // namespace

TesterReading ReadTesterReadingLine(QStringView line)
{
    TesterReading reading;
    reading.straps.WristResistance = ValueAt(line, 3);
    reading.straps.LeftFootResistance = ValueAt(line, 16);
    reading.straps.RightFootResistance = ValueAt(line, 29);
    reading.straps.WristMinLimit = ValueAt(line, 40);
    reading.straps.WristMaxLimit = ValueAt(line, 49);
    reading.straps.FootMinLimit = ValueAt(line, 57);
    reading.straps.FootMaxLimit = ValueAt(line, 66);

    if (const std::optional<bool> twoDecimal = TwoDecimalForm(line)) {
        reading.valid = true;
        reading.twoDecimalReadings = *twoDecimal;
    }
    reading.wristMeasured = StrapMeasured(Field(line, 8, 4));
    reading.footMeasured = StrapMeasured(Field(line, 21, 4));
    if (!reading.wristMeasured || !reading.footMeasured || line.size() < 70)
        reading.valid = false;
    return reading;
}
