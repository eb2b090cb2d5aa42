#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>

struct Program;

// The prompts of the report commands. Each asks one value of the report
// selection in an input box and writes it; a cancel shows only in the value
// left behind (no date, month 0, empty work group).

// The locale's reading of a typed date: day, month and year as numbers in the
// order of the locale's short date form, split by any marks that are neither
// letters nor digits; a first number of four digits is a year and the date
// then reads year, month, day; two numbers are month and day of today's year.
// A year of one or two digits is read as 19xx. A text with letters (month
// names) is read by the locale's own short and long forms. No date when the
// text is none, or the numbers give no day of the calendar.
QDate ReadLocaleDate(const QLocale& locale, QStringView text, const QDate& today);

// The locale probe: when the locale's reading gave month 12 for its own short
// form of 12 October 1999 (it reads day and month the other way round), a
// typed day below 13 and its month trade places.
QDate ApplyLocaleProbe(const QDate& typed, const QDate& probeReadBack);

// A date prompt's answer: the locale's reading, the probe and the century rule
// for a year typed with two digits. No date when the answer is none.
QDate ReadPromptDate(const QLocale& locale, const QString& answer, const QDate& today);

// The date prompts, today's date as the default answer; "Illegal date" for an
// answer that is no date.
void GetReportDate(Program& program);
void GetReportStartDate(Program& program);
void GetReportStopDate(Program& program);

// The month number, rounded to a whole number and stored unchecked.
void GetReportMonth(Program& program);

// The work groups exactly as typed: a single blank (the untouched default) for
// every group, empty for cancel.
void GetReportWorkGroup(Program& program);
