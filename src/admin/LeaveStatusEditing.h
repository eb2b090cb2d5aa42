#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <array>

class ReportWindows;
class UserInterface;
struct EmployeeRecord;
struct Program;

// The leave controls that the record editor and the leave editor share: the
// thirteen status buttons, the status box, the leave dates, "&Update" and
// "&Yearly summary". They change only the window's leave copy; the window
// stores it.

struct LeaveStatusButtonDesign {
    const char* control; // the expired button is named by each window
    const char* caption;
    QChar letter;
};

inline constexpr std::array<LeaveStatusButtonDesign, 13> LeaveStatusButtons{{
    {"AOKBut", "&A OK", u'A'},
    {"SickBut", "&Sick", u'S'},
    {"VacationBut", "&Vacation", u'V'},
    {"PersonalBut", "&Personal", u'P'},
    {"HolidayBut", "&Holiday", u'h'},
    {"HalfDayBut", "&4 hours", u'4'},
    {"DisabledBut", "&Disabled", u'D'},
    {"MiscBut", "Misc Abs", u'M'},
    {"TrainingBut", "&Training", u'T'},
    {"UnplannedBut", "Unplanned", u'U'},
    {"NoReasonBut", "&No report", u'N'},
    {"NotTestedBut", "not tested", u'n'},
    {nullptr, "e&Xpired", u'X'},
}};

bool IsLeaveStatusCode(QChar letter);

// A date typed into an editor, read by the system's date parser; a year more
// than 30 years before today's gets 100 years added. No date when the text is none.
QDate ReadEditorDate(const QLocale& locale, const QString& text, const QDate& today);
// The same, with today's date for a text that is no date, as the editors store it.
QDate EditorDateOrToday(const QLocale& locale, const QString& text, const QDate& today);
// A date as the editors' boxes show it: the system's short date form.
QString EditorDateText(const QLocale& locale, const QDate& date);

// What the leave boxes of a window hold.
struct LeaveBoxes {
    QString status;
    QString start;
    QString stop;
};

// "&Update": marks the days from the start date's day of the year to the stop
// date's with the first letter of the status box. A date that is no date is
// told and nothing is marked.
void MarkLeaveDays(UserInterface& ui, const QLocale& locale, const QDate& today, const LeaveBoxes& boxes,
                   QString& leaveCopy);

// The year calendar of a leave copy, headed by the names and ID of the record.
QString LeaveSummaryText(const EmployeeRecord& record, const QString& leaveCopy, int year);

// "&Yearly summary": the calendar in the viewer, captioned "Leave Status", with
// the leave print macro.
void ShowLeaveSummary(Program& program, ReportWindows& windows, const EmployeeRecord& record, const QString& leaveCopy);
