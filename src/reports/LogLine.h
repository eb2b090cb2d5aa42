#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>

class LogDateReader;

// One LOG.TXT line split into its fields, with room for the exit that closes
// it: the record of the log report with exit times. Date-times count seconds
// from 30 December 1899, so a line without a date is 0 like an unset value.
struct LogLine {
    QString LName;
    QString FName;
    QString Workgroup;  // the ID field before its first "-"; empty when it has none or starts with it
    QString ID;         // the ID field after the work group
    QString LogDateS;
    QString LogTimeS;
    QDate LogDate;    // invalid: the date field holds no date
    int LogTime = 0;  // seconds since midnight
    qint64 LogDateTime = 0;
    QString WStat, LStat, RStat;  // filled to 3 characters on the right
    QString WRes, LRes, RRes;     // filled to 6 characters on the left
    QDate ExitDate;               // invalid: no exit noted
    int ExitTime = 0;             // 0: none (also an exit at midnight)
    QString Station;
    QString GmtTimeDiff;
    bool bExit = false;     // an exit line: the wrist field holds "out"
    bool bComFail = false;  // a communication failure: the wrist field holds "com"
    // An older open entry whose exit a newer entry of the same ID took.
    bool bExitDateAlreadyNoted = false;

    bool isOpenEntry() const { return !bExit && !ExitDate.isValid(); }

    // The fixed-column line of the log report with exit times: ID part at
    // column 26, date 48, time 60, verdicts 70, readings 85, station 109, GMT
    // field 115, exit date ending at 130, exit time 133, as long as no field is
    // wider than its column (a wider one shifts what follows).
    QString FillLine(const QLocale& locale) const;
};

enum class LogLineParse {
    Accepted,
    // An empty line, a last name "*", or one of the first ten fields missing or empty.
    NotARecord,
    // A time field that is no time, or a date beyond the dates the system holds:
    // the reports that read records this way stop.
    BadDateOrTime,
};

// Parses one line into record (overwritten whatever the outcome).
LogLineParse ParseLine(QStringView line, LogDateReader& dates, LogLine& record);

// Seconds since 30 December 1899 of a day and a time of day; no date counts as that day.
qint64 LogDateTimeOf(const QDate& date, int secondsOfDay);
