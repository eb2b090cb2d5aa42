#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <vector>

// GENREPORTS.TXT, the schedule of the report scheduler: one task a line, made of
// words separated by blanks (days, time, report, work group, mail addresses, and
// when it last ran); lines beginning with ";" are comments.

// ScheduleDayBits: the days a task runs.
namespace ScheduleDay {
constexpr qint16 Monday = 1;
constexpr qint16 Sunday = 64;
constexpr qint16 FirstOfMonth = 128;
constexpr qint16 LastOfMonth = 256;
}

// ReportTaskType codes with an action of their own; 0 is a line without a report word.
namespace ReportTask {
constexpr qint16 Exception = 1;
constexpr qint16 Certificate = 2;
constexpr qint16 DailyLog = 3;
constexpr qint16 Monthly = 4;
constexpr qint16 Vacation = 5;
constexpr qint16 LogSort = 6;
constexpr qint16 GetNames = 7;
constexpr qint16 SendNames = 8;
constexpr qint16 M1Task = 9; // to M5Task, 13
constexpr qint16 M5Task = 13;
constexpr qint16 TwiceTestedException = 18;
constexpr qint16 Training = 19;
constexpr qint16 Update = 20;
constexpr qint16 BackupNames = 21;
}

// The word a task type is written as ("Exception", "M3Task"); empty for 0 and unknown codes.
QString ReportTaskWord(qint16 taskType);

// One line of the schedule.
struct ScheduleEntry {
    // The line itself for a comment (";" for an empty line); empty for a task.
    QString TaskComment;
    qint16 TaskDays = 0;
    // Hours × 100 + minutes.
    qint16 TaskTime = 0;
    qint16 TaskType = 0;
    // Work groups separated by ";" or ","; "ALL" (any letter case) is every group.
    QString TaskWorkGroup;
    // Addresses separated by ";"; "no " when the line names none.
    QString TaskEmail;
    // When the task last ran; an invalid date and an empty time when it never did.
    QDate TaskLastDate;
    QString TaskLastTime;

    bool isTask() const { return TaskComment.isEmpty(); }
};

// The schedule holds at most this many lines; further lines are not read.
constexpr int MaxScheduleEntries = 1025;

struct ScheduleReading {
    enum class Failure {
        None,
        // A line the scheduler cannot run: message is the whole text to show.
        Parse,
        // Anything else; message is the reason, shown after the file's name.
        Other,
    };

    // The entries read, up to the failing line when there is one.
    std::vector<ScheduleEntry> entries;
    Failure failure = Failure::None;
    QString message;
};

// The last-executed date is written in the user's short date form without its
// blanks, so it stays one word of the line.
QString LastExecutedDateFormat(const QLocale& locale);

// The schedule table of the file's text. Last-executed dates are read by the
// locale's date reading, which takes two-digit and four-digit years alike;
// two-digit years fall within the 30 years before today's year.
ScheduleReading ParseScheduleText(const QString& text, const QLocale& locale, const QDate& today);

// The text of the schedule table in its fixed columns, each line ended by CR LF,
// blanks at both ends of the whole text removed.
QString FormatScheduleText(const std::vector<ScheduleEntry>& entries, const QLocale& locale);

// The bytes a save writes of the edited text: its trailing blanks removed, CR LF
// at every line end and one more at the end.
QByteArray ScheduleFileBytes(const QString& editedText);
