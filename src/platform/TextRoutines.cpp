#include "platform/TextRoutines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

struct ScannedNumber {
    qsizetype length; // characters that belong to the number
    double value;
};

// An optional sign, digits and an optional "." with more digits, at the very
// start of text; at least one digit. Read by from_chars, so never by the locale.
std::optional<ScannedNumber> ScanNumber(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype unsignedStart = i;
    bool hasDigit = false;
    // The digits as one whole number, and how many stand after the point.
    quint64 digits = 0;
    int significant = 0;
    int decimals = 0;
    const auto takeDigits = [&](bool fraction) {
        for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
            const int digit = text[i].unicode() - u'0';
            hasDigit = true;
            if (significant > 0 || digit != 0)
                ++significant;
            digits = digits * 10 + quint64(digit);
            decimals += fraction ? 1 : 0;
        }
    };
    takeDigits(false);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        takeDigits(true);
    }
    if (!hasDigit)
        return std::nullopt;
    // Up to 15 digits over a power of ten up to 10^22, both exact, give the correctly
    // rounded value from_chars gives, at a fraction of its cost: the file readers meet
    // numbers by the million.
    static constexpr std::array<double, 23> powersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (significant <= 15 && decimals < int(powersOfTen.size())) {
        const double magnitude = double(digits) / powersOfTen[size_t(decimals)];
        return ScannedNumber{i, negative ? -magnitude : magnitude};
    }
    std::string ascii = negative ? "-" : "";
    ascii += text.mid(unsignedStart, i - unsignedStart).toLatin1().toStdString();
    double value = 0;
    if (std::from_chars(ascii.data(), ascii.data() + ascii.size(), value).ec != std::errc()) {
        // Too large for a double is an infinity; too small is 0.
        const bool tooLarge = ascii.find_first_of("123456789") < ascii.find('.');
        value = tooLarge ? (ascii[0] == '-' ? -HUGE_VAL : HUGE_VAL) : 0.0;
    }
    return ScannedNumber{i, value};
}

QString FormatFixedDecimals(float value, int decimals, int integerWidth)
{
    static constexpr std::array<double, 4> powersOfTen{1, 10, 100, 1000};
    const QString zeros(decimals, u'0');
    if (value < 0)
        return QStringLiteral("-1.") + zeros;
    if (!(value > 0) || !std::isfinite(value))
        return QStringLiteral("0.") + zeros;
    // A single times 10^3 needs at most 34 bits of mantissa: the product is exact.
    const double scaled = RoundHalfEven(double(value) * powersOfTen[size_t(decimals)]);
    std::array<char, 64> digits{};
    const int length =
        int(std::to_chars(digits.data(), digits.data() + digits.size(), scaled, std::chars_format::fixed, 0).ptr
            - digits.data());
    // Zeros in front up to the width, the point before the last `decimals` digits: one
    // text made in place, as the results transfer formats three readings a row.
    const int width = std::max(length, integerWidth + decimals);
    const int padding = width - length;
    QString text(width + 1, Qt::Uninitialized);
    QChar* out = text.data();
    for (int at = 0; at < width; ++at) {
        if (at == width - decimals)
            *out++ = u'.';
        *out++ = QLatin1Char(at < padding ? '0' : digits[size_t(at - padding)]);
    }
    return text;
}

QString TwoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// The first of the separators that occurs in text decides; its position, -1 when none occurs.
qsizetype FindDateSeparator(QStringView text, QStringView separators)
{
    for (QChar separator : separators) {
        const qsizetype at = text.indexOf(separator);
        if (at >= 0)
            return at;
    }
    return -1;
}

// Days since 1 January 1970 of a proleptic Gregorian date with a year 0, exact
// for any year a 64-bit count of days can hold.
qint64 DaysFromCivil(qint64 year, qint64 month, qint64 day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr qint64 JulianDayOf1970 = 2440588;

// The calendar date of a year, month and day in which a month above 12 or a day
// beyond the month's end carries on, and 0 or less steps back. Outside the years
// 100 to 9999, which mm/dd/yyyy reads back as written, there is no date.
QDate CarriedDate(double year, double month, double day)
{
    year = RoundHalfEven(year);
    month = RoundHalfEven(month);
    day = RoundHalfEven(day);
    constexpr double limit = 1e15; // keeps the day count below in 64 bits
    if (!(std::abs(year) <= limit && std::abs(month) <= limit && std::abs(day) <= limit))
        return {};
    const qint64 months = qint64(year) * 12 + qint64(month) - 1;
    const qint64 carriedYear = months >= 0 ? months / 12 : (months - 11) / 12;
    const qint64 carriedMonth = months - carriedYear * 12 + 1;
    const qint64 julianDay = DaysFromCivil(carriedYear, carriedMonth, 1) + qint64(day) - 1 + JulianDayOf1970;
    static const qint64 first = QDate(100, 1, 1).toJulianDay();
    static const qint64 last = QDate(9999, 12, 31).toJulianDay();
    if (julianDay < first || julianDay > last)
        return {};
    return QDate::fromJulianDay(julianDay);
}

// Month, separator, day, separator, year; nullopt when a part is missing, an
// invalid date when the parts give none.
std::optional<QDate> ReadMonthDayYear(QStringView text, QStringView separators, const QDate& today)
{
    const qsizetype first = FindDateSeparator(text, separators);
    if (first < 1)
        return std::nullopt;
    const QStringView month = text.left(first).trimmed();
    const QStringView rest = text.mid(first + 1);
    const qsizetype second = FindDateSeparator(rest, separators);
    if (month.isEmpty() || second < 1)
        return std::nullopt;
    const QStringView day = rest.left(second).trimmed();
    const QStringView yearText = rest.mid(second + 1).trimmed();
    if (day.isEmpty() || yearText.isEmpty())
        return std::nullopt;
    double year = ReadLeadingNumber(yearText);
    // A year typed in four digits stands as typed; a shorter one is of the 1900s
    // unless that is more than 30 years back.
    const qsizetype digits = std::find_if_not(yearText.begin(), yearText.end(), IsAsciiDigit) - yearText.begin();
    if (digits != 4) {
        if (year < 1900)
            year += 1900;
        if (year < today.year() - 30)
            year += 100;
    }
    return CarriedDate(year, ReadLeadingNumber(month), ReadLeadingNumber(day));
}

// Day and month never take more than two digits, so three in a row are a year typed in full.
bool HasYearTypedInFull(const QString& typedText)
{
    int run = 0;
    for (QChar c : typedText) {
        run = c.isDigit() ? run + 1 : 0;
        if (run >= 3)
            return true;
    }
    return false;
}

} // namespace

double RoundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

QString FormatTenths(float value)
{
    return FormatFixedDecimals(value, 1, 3);
}

QString FormatHundredths(float value)
{
    return FormatFixedDecimals(value, 2, 3);
}

QString FormatThousandths(float value)
{
    return FormatFixedDecimals(value, 3, 3);
}

QString FormatHundredthsShort(float value)
{
    return FormatFixedDecimals(value, 2, 2);
}

namespace {

QString FormatMonthDayYear(const QDate& date, QChar separator)
{
    if (!date.isValid())
        return {};
    return TwoDigits(date.month()) + separator + TwoDigits(date.day()) + separator
           + QString::number(date.year()).rightJustified(4, u'0');
}

} // namespace

QString FormatUsDate(const QDate& date)
{
    return FormatMonthDayYear(date, u'/');
}

QString FormatLogDate(const QDate& date)
{
    return FormatMonthDayYear(date, u'-');
}

QString FormatLogTime(const QTime& time)
{
    return FormatLogTime(time.msecsSinceStartOfDay() / 1000);
}

QString FormatLogTime(int secondsOfDay)
{
    QString text(8, Qt::Uninitialized);
    WriteLogTime(text.data(), secondsOfDay);
    return text;
}

namespace {

template <typename Unit>
Unit* WriteAnyLogTime(Unit* at, int secondsOfDay)
{
    const int parts[] = {secondsOfDay / 3600 % 24, secondsOfDay / 60 % 60, secondsOfDay % 60};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            *at++ = Unit(':');
        *at++ = Unit('0' + parts[i] / 10);
        *at++ = Unit('0' + parts[i] % 10);
    }
    return at;
}

} // namespace

QChar* WriteLogTime(QChar* at, int secondsOfDay)
{
    return WriteAnyLogTime(at, secondsOfDay);
}

char* WriteLogTime(char* at, int secondsOfDay)
{
    return WriteAnyLogTime(at, secondsOfDay);
}

double ReadLeadingNumber(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    const auto number = ScanNumber(text.mid(start));
    return number ? number->value : 0.0;
}

std::optional<double> ReadWholeNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    const auto number = ScanNumber(trimmed);
    if (!number || number->length != trimmed.size())
        return std::nullopt;
    return number->value;
}

float ParseDecimalReading(QStringView text)
{
    const qsizetype point = text.indexOf(u'.');
    if (point < 1)
        return float(ReadLeadingNumber(text));
    const QStringView wholeText = text.left(point).trimmed();
    const double whole = ReadWholeNumber(wholeText).value_or(0.0);
    const QStringView fractionText = text.mid(point + 1).trimmed();
    if (fractionText.size() < 2 || fractionText.size() > 3
        || !std::all_of(fractionText.begin(), fractionText.end(), IsAsciiDigit))
        return float(whole);
    const double fraction = fractionText.toInt() / (fractionText.size() == 2 ? 100.0 : 1000.0);
    return float(wholeText.startsWith(u'-') ? whole - fraction : whole + fraction);
}

std::optional<QDate> ReadMdyDate(QStringView text, const QDate& today)
{
    const std::optional<QDate> date = ReadMonthDayYear(text, u"/-.\\", today);
    return date ? date : ReadMonthDayYear(text, u"-", today);
}

QDate ParseMdyDate(QStringView text, const QDate& today)
{
    return ReadMdyDate(text, today).value_or(QDate());
}

bool IsDateText(QStringView text, const QDate& today)
{
    return ParseMdyDate(text, today).isValid();
}

QDate FixCentury(const QDate& date, const QString& typedText, const QDate& today)
{
    if (!date.isValid() || HasYearTypedInFull(typedText))
        return date;
    int year = 1900 + (date.year() % 100 + 100) % 100;
    if (year < today.year() - 30)
        year += 100;
    const QDate fixed(year, date.month(), date.day());
    return fixed.isValid() ? fixed : QDate(year, date.month(), 28);
}

int FindListItem(const QString& list, const QString& item)
{
    const QString wanted = item.trimmed();
    QStringView rest = list;
    int position = 0;
    for (rest = rest.trimmed(); !rest.isEmpty(); rest = rest.trimmed()) {
        qsizetype separator = rest.indexOf(u';');
        if (separator < 0)
            separator = rest.indexOf(u',');
        QStringView next = rest;
        rest = {};
        if (separator >= 1) {
            rest = next.mid(separator + 1);
            next = next.left(separator);
        }
        ++position;
        if (next.trimmed() == wanted)
            return position;
    }
    return 0;
}

QString FormatNumberText(double value)
{
    // No reader yields an infinity or not-a-number; they are written as 0.
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral(" 0");
    // d.dddddde±x: seven significant digits, correctly rounded, locale-free.
    std::array<char, 32> buffer{};
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value), std::chars_format::scientific, 6).ptr;
    const std::string scientific(buffer.data(), end);
    const size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    digits.erase(digits.find_last_not_of('0') + 1);
    const size_t exponentStart = e + (scientific[e + 1] == '+' ? 2 : 1);
    int exponent = 0;
    std::from_chars(scientific.data() + exponentStart, scientific.data() + scientific.size(), exponent);
    const int integerDigits = exponent + 1;
    std::string text;
    if (integerDigits <= 0)
        text = '.' + std::string(size_t(-integerDigits), '0') + digits;
    else if (size_t(integerDigits) >= digits.size())
        text = digits + std::string(size_t(integerDigits) - digits.size(), '0');
    else
        text = digits.substr(0, size_t(integerDigits)) + '.' + digits.substr(size_t(integerDigits));
    return (value < 0 ? u'-' : u' ') + QString::fromLatin1(text);
}

QString FormatErrorText(int number, const QString& source, const QString& description)
{
    if (number == 0)
        return {};
    return QStringLiteral("Error # ") + (number >= 0 ? QStringLiteral(" ") : QString()) + QString::number(number)
           + QStringLiteral(" was generated by ") + source + u'\r' + description;
}

QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QByteArrayView TrimBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}
