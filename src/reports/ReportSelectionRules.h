#pragma once

#include "core/ReportSelection.h"

#include <QDate>
#include <QString>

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
