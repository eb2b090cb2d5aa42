#pragma once

#include "core/EmployeeTable.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QTime>

struct Program;

// The pieces report lines and titles are made of. Dates in lines take the
// system's short date form and titles its long form; times are always hh:mm:ss.

// 30 December 1899: the date an empty date stands for in reports.
QDate ZeroDate();
// The date, or the zero date when there is none.
QDate DateOrZero(const QDate& date);

QString ShortDate(const QLocale& locale, const QDate& date);

// The short dates of the lines of one report, each formatted once.
class ShortDates {
public:
    explicit ShortDates(const QLocale& locale) : locale_(locale) {}
    const QString& operator()(const QDate& date);

private:
    QLocale locale_;
    QHash<qint64, QString> texts_; // by day number
};

QString LongDate(const QLocale& locale, const QDate& date);
// The separator of the system's short date form ("/" in the usual settings).
QChar DateSeparator(const QLocale& locale);
// Today's short date, a blank and the time now.
QString AsOfText(const Program& program);

// A number with a blank before it when it is not negative (" 7").
QString SignedNumber(qint64 number);

// January is 1; the English name of the month table.
QString MonthName(int month);
// The leave letter of the attendance string at a day of the year (from 1); "A"
// (at work) past the end of a short string.
// Inlined: a report asks it for every day of every employee.
inline QChar AttendanceLetter(const QString& attendance, int dayOfYear)
{
    if (dayOfYear < 1 || dayOfYear > attendance.size())
        return LeaveStatusCode::AtWork;
    return attendance.at(dayOfYear - 1);
}
