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

// Whether table row row, of ID text employeeId, is one of the selected
// employees: the row asked for (or every row), of a work group asked for (or
// of every group). Work groups compare exactly, letter case included.
bool IsSelectedEmployee(const ReportSelection& selection, qint32 row, const QString& employeeId);

// The same for the exception reports, which leave out ignoreWorkGroup when no
// work group was asked for.
bool IsSelectedForExceptions(const ReportSelection& selection, qint32 row, const QString& employeeId,
                             const QString& ignoreWorkGroup);

// The day lies from ReportStartDate to ReportStopDate, both included; a bound
// not given does not limit. No date counts as 30 December 1899.
bool IsInReportRange(const ReportSelection& selection, const QDate& day);
