/*
 * Turns typed dates into marks in a leave string and lays that string out as a year calendar. The
 * string holds one letter per day, with day 1 of the year at index 0, and both marking and
 * printing rely on that numbering. The caller owns the string; MarkLeaveDays changes it in place,
 * and ShowLeaveSummary prints whatever it holds at that moment, stored or not. Dates pass through
 * ReadEditorDate, so the century rule is the same for marking and for EditorDateOrToday.
 */
#include "admin/LeaveStatusEditing.h"

#include "core/EmployeeTable.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/UserInterface.h"
#include "reports/ReportFormat.h"
#include "reports/ReportPrompts.h"
#include "reports/ReportViewer.h"

#include <algorithm>

namespace {

constexpr int CenturyWindowYears = 30;
constexpr int LeaveDays = 366;

QString IllegalDateText(const QLocale& locale, const QDate& today, const char* which)
{
    // Today's date, written in the locale's own form, serves as the sample of the expected format.
    return QStringLiteral("The ") + QLatin1StringView(which) + QStringLiteral(" date is illegal.  Use ")
           + EditorDateText(locale, today) + QStringLiteral("  format.");
}

QString TwoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

bool IsLeaveStatusCode(QChar letter)
{
    // Letter case matters: 'N' and 'n' are two different codes, and 'h' is accepted where 'H' is
    // not.
    return std::any_of(LeaveStatusButtons.begin(), LeaveStatusButtons.end(),
                       [letter](const LeaveStatusButtonDesign& button) { return button.letter == letter; });
}

QDate ReadEditorDate(const QLocale& locale, const QString& text, const QDate& today)
{
    const QDate date = ReadLocaleDate(locale, text, today);
    // With today in 2025, 1994 becomes 2094 while 1995 stays. The century is added once at most.
    if (date.isValid() && date.year() < today.year() - CenturyWindowYears)
        return date.addYears(100);
    return date;
}

QDate EditorDateOrToday(const QLocale& locale, const QString& text, const QDate& today)
{
    const QDate date = ReadEditorDate(locale, text, today);
    return date.isValid() ? date : today;
}

QString EditorDateText(const QLocale& locale, const QDate& date)
{
    return ShortDate(locale, date);
}

void MarkLeaveDays(UserInterface& ui, const QLocale& locale, const QDate& today, const LeaveBoxes& boxes,
                   QString& leaveCopy)
{
    const QDate start = ReadEditorDate(locale, boxes.start, today);
    if (!start.isValid()) {
        ui.messageBox(IllegalDateText(locale, today, "Start"), MessageButtons::Ok);
        return;
    }
    QDate stop = ReadEditorDate(locale, boxes.stop, today);
    if (!stop.isValid()) {
        ui.messageBox(IllegalDateText(locale, today, "Stop"), MessageButtons::Ok);
        return;
    }
    // A stop date before the start is raised to it, so only the start day is marked.
    stop = std::max(stop, start);
    // Tested after both dates, so an illegal date is reported even when no status is chosen.
    if (boxes.status.isEmpty())
        return;
    // Each date counts by its day of its own year; a range over a year end marks what lies between those numbers.
    const int last = std::min({stop.dayOfYear(), LeaveDays, int(leaveCopy.size())});
    // In a common year, 3 to 5 February are days 34 to 36 and fill indexes 33 to 35.
    for (int day = start.dayOfYear(); day <= last; ++day)
        leaveCopy[day - 1] = boxes.status[0];
}

QString LeaveSummaryText(const EmployeeRecord& record, const QString& leaveCopy, int year)
{
    const QLatin1StringView lineEnd("\r\n");
    QString text = QString(28, u' ') + QStringLiteral("Leave Status in ")
                   + QString::number(year).rightJustified(4, u'0') + QStringLiteral(" for ") + record.EmployeeFirstName
                   + u' ' + record.EmployeeLastName + QStringLiteral(" ID# ") + record.EmployeeId + lineEnd;
    text += lineEnd;
    text += QString(42, u' ') + QStringLiteral("Day of Month") + lineEnd;
    text += QStringLiteral("Mo");
    for (int day = 1; day <= 31; ++day)
        text += u' ' + TwoDigits(day);
    text += lineEnd;
    text += QString(96, u'-') + lineEnd;
    int dayOfYear = 1;
    for (int month = 1; month <= 12; ++month) {
        // Two digits and two blanks put the first letter under the last digit of "01"; each later
        // day takes three columns in both heading and rows.
        text += TwoDigits(month) + QStringLiteral("  ");
        const int days = QDate(year, month, 1).daysInMonth();
        // dayOfYear runs on across the months, so 1 March reads day 60, or 61 in a leap year.
        for (int day = 1; day <= days; ++day, ++dayOfYear)
            text += AttendanceLetter(leaveCopy, dayOfYear) + QStringLiteral("  ");
        text += lineEnd;
    }
    return text;
}

void ShowLeaveSummary(Program& program, ReportWindows& windows, const EmployeeRecord& record, const QString& leaveCopy)
{
    // The clock's current year decides whether February has 29 days, and so which letter falls on
    // each date after it.
    const QString text = LeaveSummaryText(record, leaveCopy, program.platform.clock.today().year());
    ShowTextInViewer(program, windows, {QStringLiteral("Leave Status"), QStringLiteral("Leave.bat"), 0, 0}, text);
}
