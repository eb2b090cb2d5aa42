#pragma once

#include "reports/ReportFormat.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QtEndian>

#include <optional>

class LogDateReader;
class ShortDates;

// One LOG.TXT line split into its fields, with room for the exit that closes
// it: the record of the log report with exit times. The text fields are
// trimmed views into the line, so a log of a million lines is parsed without a
// copy of each field: views into its decoded text (LogLine) or, for a line
// that is ASCII to its end, into its bytes (AsciiLogLine). Date-times count
// seconds from 30 December 1899, so a line without a date is 0 like an unset value.
template <typename View>
struct BasicLogLine {
    View Line; // the parsed line the fields look into
    View LName;
    View FName;
    View Workgroup; // the ID field before its first "-"; empty when it has none or starts with it
    View ID;        // the ID field after the work group
    View LogDateS;
    View LogTimeS;
    QDate LogDate;   // invalid: the date field holds no date
    int LogTime = 0; // seconds since midnight
    qint64 LogDateTime = 0;
    View WStat, LStat, RStat; // FillLine fills them to 3 characters on the right
    View WRes, LRes, RRes;    // and these to 6 on the left
    QDate ExitDate;           // invalid: no exit noted
    int ExitTime = 0;         // 0: none (also an exit at midnight)
    View Station;
    View GmtTimeDiff;
    bool bExit = false;    // an exit line: the wrist field holds "out"
    bool bComFail = false; // a communication failure: the wrist field holds "com"
    // An older open entry whose exit a newer entry of the same ID took.
    bool bExitDateAlreadyNoted = false;

    // The fixed-column line of the log report with exit times: ID part at
    // column 26, date 48, time 60, verdicts 70, readings 85, station 109, GMT
    // field 115, exit date ending at 130, exit time 133, as long as no field is
    // wider than its column (a wider one shifts what follows). Written into
    // filled, whose room is reused from record to record: a QString, or for an
    // ASCII line the same line's UTF-8 bytes (its columns counted in characters).
    template <typename Filled>
    void FillLine(ShortDates& shortDates, Filled& filled) const;
};

struct LogLine : BasicLogLine<QStringView> {
    // The record's own copy of its line, for a record that outlives the line it was parsed from.
    void keepLine();

private:
    QString ownLine_;
};

using AsciiLogLine = BasicLogLine<QLatin1StringView>;

enum class LogLineParse {
    Accepted,
    // An empty line, a last name "*", or one of the first ten fields missing or empty.
    NotARecord,
    // A time field that is no time, or a date beyond the dates the system holds:
    // the reports that read records this way stop.
    BadDateOrTime,
};

// Parses one line into record (overwritten whatever the outcome); its fields
// look into line until keepLine().
LogLineParse ParseLine(QStringView line, LogDateReader& dates, LogLine& record);
// The same of a line that is ASCII to its end, read from its bytes.
LogLineParse ParseLine(QLatin1StringView line, LogDateReader& dates, AsciiLogLine& record);

// The seconds since midnight of "h:mm" or "h:mm:ss", 24 hours, one or two digits
// a part; nullopt for any other text. The Latin-1 form reads a field of a
// line's bytes before the line is decoded.
std::optional<int> ReadTimeOfDay(QStringView text);
std::optional<int> ReadTimeOfDayOfAnyForm(QLatin1StringView text);
// A report checks the time of every line of the log: the "hh:mm:ss" that the
// stations write is told and read from its eight bytes at once, without a call.
inline std::optional<int> ReadTimeOfDay(QLatin1StringView text)
{
    if (text.size() != 8)
        return ReadTimeOfDayOfAnyForm(text);
    const quint64 bytes = qFromLittleEndian<quint64>(text.data());
    constexpr quint64 DigitPlaces = 0xFFFF00FFFF00FFFF; // bytes 0, 1, 3, 4, 6 and 7
    constexpr quint64 Colons = 0x00003A00003A0000;      // bytes 2 and 5
    constexpr quint64 HighBits = 0x8080808080808080;
    // Per byte, without a carry between bytes: the high bit is set in atLeastZero
    // from '0' on and in aboveNine past '9' (a byte past ASCII is refused by its own).
    const quint64 atLeastZero = (bytes | HighBits) - 0x3030303030303030;
    const quint64 aboveNine = bytes + 0x4646464646464646;
    if ((bytes & ~DigitPlaces) != Colons || ((bytes | ~atLeastZero | aboveNine) & HighBits & DigitPlaces) != 0)
        return ReadTimeOfDayOfAnyForm(text);
    const quint64 digits = bytes - (0x3030303030303030 & DigitPlaces);
    const auto pair = [digits](int at) {
        return int(digits >> (8 * at) & 0xFF) * 10 + int(digits >> (8 * at + 8) & 0xFF);
    };
    const int hours = pair(0);
    const int minutes = pair(3);
    const int seconds = pair(6);
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    return hours * 3600 + minutes * 60 + seconds;
}

// Days since 30 December 1899, the day a record without a date counts as.
// Inlined: the reports ask this for every line of the log.
inline qint64 LogDayNumberOf(const QDate& date)
{
    static const qint64 zeroDay = ZeroDate().toJulianDay();
    return date.isValid() ? date.toJulianDay() - zeroDay : 0;
}
inline QDate DateOfLogDayNumber(qint64 day)
{
    static const qint64 zeroDay = ZeroDate().toJulianDay();
    return QDate::fromJulianDay(zeroDay + day);
}

// Seconds since 30 December 1899 of a day and a time of day; no date counts as that day.
inline qint64 LogDateTimeOf(const QDate& date, int secondsOfDay)
{
    return LogDayNumberOf(date) * 86400 + secondsOfDay;
}
