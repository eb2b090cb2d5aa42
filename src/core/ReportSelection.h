#pragma once

#include <QDate>
#include <QString>

// What the next report covers: set by the report commands' prompts and by the
// scheduler, read by the generators. Lives for the run and is never saved.
struct ReportSelection {
    // The day of the daily log, exception, twice-tested and certification reports; invalid: not given.
    QDate ReportDate;
    // The first and last day of the individual log and the log with exit times; invalid: no bound.
    QDate ReportStartDate;
    QDate ReportStopDate;
    // Month number of the monthly and vacation reports; 0: not given. The
    // attendance report sets it to the current month when it ran, 0 when cancelled.
    qint16 ReportMonth = 0;
    // Work groups separated by ";" (or by "," when there is no ";"); empty: every group.
    QString ReportWorkGroup;
    // "last, first" of the one employee of the log reports; empty: everybody.
    QString ReportEmployeeName;
    // Table row of the one employee; negative: everybody.
    qint32 ReportEmployeeIndex = -1;
};
