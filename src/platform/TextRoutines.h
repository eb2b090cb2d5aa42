#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QTime>
#include <QString>

#include <optional>
#include <span>

// Numbers and dates in the shared data files, written and read in fixed forms
// that never depend on the computer's locale.

// Fixed decimals: at least three integer digits (two for the short form); any
// negative value is the "automatic" text -1.00; zero (and not-a-number) is 0.00.
// Rounding takes the exact value of the single, a half going to the even neighbour.
QString FormatTenths(float value);            // 000.0
QString FormatHundredths(float value);        // 000.00
QString FormatThousandths(float value);       // 000.000
QString FormatHundredthsShort(float value);   // 00.00

// mm/dd/yyyy; the empty text for no date.
QString FormatUsDate(const QDate& date);

// The date and time of LOG.TXT lines: mm-dd-yyyy and hh:mm:ss (24 hours).
QString FormatLogDate(const QDate& date);
QString FormatLogTime(const QTime& time);
// The same hh:mm:ss of seconds since midnight, as the log readers keep times.
QString FormatLogTime(int secondsOfDay);
// Those 8 characters written at at, for a line built in place; returns their end.
QChar* WriteLogTime(QChar* at, int secondsOfDay);

// A reading or limit read back from a file: only two- or three-digit fractions count.
float ParseDecimalReading(const QString& text);

// Month first; an invalid QDate is "no date", also for a date outside 1 January
// 100 to 31 December 9999. A year below 100 is a two-digit year: 1900 is added,
// and 100 more when that is over 30 years before today's year. A longer year is
// kept. Month and day beyond their range carry into the following months and
// years; 0 steps back.
QDate ParseMdyDate(QStringView text, const QDate& today);
bool IsDateText(QStringView text, const QDate& today);
// The same reading, telling its two failures apart for the data file readers:
// nullopt when the text lacks a month, day or year part (no date), an invalid
// date when the parts give no date in those years (an error that stops a read).
std::optional<QDate> ReadMdyDate(QStringView text, const QDate& today);

// For a date read from typedText by the locale's date parser: when the year was
// typed with two digits or fewer, it is put in the century that leaves it at
// most 30 years before today's year (29 February becomes 28 February where the
// year has none). A year typed in full is kept.
QDate FixCentury(const QDate& date, const QString& typedText, const QDate& today);

// The text without the blanks at both ends; blanks are spaces only, not tabs or line ends.
QStringView TrimBlanks(QStringView text);
// The same of a line's bytes.
QByteArrayView TrimBlanks(QByteArrayView text);

// FNV-1a over a text's character codes, going on from hash: a text hashes alike
// whole and in pieces, and an ASCII text's bytes alike to its decoded UTF-16, so a
// table keyed by texts can be looked up with a line's bytes, undecoded.
constexpr quint64 TextHashStart = 14695981039346656037ULL;
constexpr quint64 TextHashPrime = 1099511628211ULL;
inline char16_t CharacterCode(QChar c)
{
    return c.unicode();
}
inline char16_t CharacterCode(char asciiByte)
{
    return static_cast<unsigned char>(asciiByte);
}
template <typename View>
quint64 TextHash(View text, quint64 hash = TextHashStart)
{
    for (const auto c : text)
        hash = (hash ^ CharacterCode(c)) * TextHashPrime;
    return hash;
}

// The positions of a line's first commas, as many as commaAt holds, and whether
// every byte of the line is ASCII: one look at each byte finds both. Told to end
// at the last comma that commaAt holds, the look tells only whether the bytes
// before that comma are ASCII, and looks at none after it.
enum class CommaScanEnd { LineEnd, LastComma };
struct CommaScan {
    size_t commas = 0;
    bool ascii = true;
};
CommaScan ScanCommas(QByteArrayView bytes, std::span<qsizetype> commaAt, CommaScanEnd end = CommaScanEnd::LineEnd);

// The position (from 1) of item in a ";"- or ","-separated list, 0 when absent.
int FindListItem(const QString& list, const QString& item);

// The number text of labels and settings: a blank before a value that is not
// negative, at most 7 significant digits, no trailing zeros, "." as the
// decimal point, no 0 before it below 1 (0.75 gives " .75", -1 gives "-1").
// Always plain digits, never an exponent; whole numbers of up to 7 digits are exact.
QString FormatNumberText(double value);

// Reads the number at the start of a text: blanks skipped, "." as the decimal
// point, reading stops at the first character that cannot continue a number; 0
// when there is none. A number is an optional sign, digits and an optional
// fraction; no exponent. One too large for a double reads as an infinity.
double ReadLeadingNumber(QStringView text);

// The value when the whole text, blanks at both ends aside, is one number in
// the form ReadLeadingNumber reads; nullopt otherwise.
std::optional<double> ReadWholeNumber(QStringView text);

// Rounds to the nearest whole number, a half to the even neighbour.
double RoundHalfEven(double value);

// The text of a failed operation's error: "Error # ", the number with a blank
// before it when not negative, " was generated by ", the source, a carriage
// return and the description. Empty when the number is 0 (no error).
QString FormatErrorText(int number, const QString& source, const QString& description);
