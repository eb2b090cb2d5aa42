/*
 * Turns dates, numbers and month numbers into the text that report lines and titles share; the
 * date routines go through DateOrZero, so an invalid date prints as the zero date instead of empty
 * text.
 */
#include "reports/ReportFormat.h"

#include "core/EmployeeTable.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextRoutines.h"

#include <array>

QDate ZeroDate()
{
    // Asked for once a log line: the day is worked out once.
    static const QDate zero(1899, 12, 30);
    return zero;
}

QDate DateOrZero(const QDate& date)
{
    return date.isValid() ? date : ZeroDate();
}

QString ShortDate(const QLocale& locale, const QDate& date)
{
    return locale.toString(DateOrZero(date), QLocale::ShortFormat);
}

QString LongDate(const QLocale& locale, const QDate& date)
{
    return locale.toString(DateOrZero(date), QLocale::LongFormat);
}

QChar DateSeparator(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // The first character that is no letter, quote or blank is taken: "dd.MM.yyyy" gives ".".
    for (const QChar c : format)
        if (!c.isLetter() && c != u'\'' && c != u' ')
            return c;
    return u'/';
}

// Invalid dates share the zero date's entry. The reference points into the hash, so use or copy
// the text before the next call, which may insert and move it.
const QString& ShortDates::operator()(const QDate& date)
{
    const QDate day = DateOrZero(date);
    auto found = texts_.find(day.toJulianDay());
    if (found == texts_.end())
        found = texts_.insert(day.toJulianDay(), ShortDate(locale_, day));
    return *found;
}

QString AsOfText(const Program& program)
{
    // One clock reading gives both parts, so they agree even at midnight.
    const QDateTime now = program.platform.clock.now();
    return ShortDate(program.platform.system.locale(), now.date()) + u' ' + FormatLogTime(now.time());
}

QString SignedNumber(qint64 number)
{
    return number < 0 ? QString::number(number) : u' ' + QString::number(number);
}

QString MonthName(int month)
{
    static const std::array<const char*, 12> names{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
    // The month must be 1 to 12; at() throws for any other.
    return QString::fromLatin1(names.at(size_t(month - 1)));
}
