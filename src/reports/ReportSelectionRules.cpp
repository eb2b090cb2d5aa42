/*
 * Decides which employees and which days belong in a report, by reading the report selection
 * without changing it. The row is tested first and the work group, taken from the ID text, only
 * when the row passes.
 */
#include "reports/ReportSelectionRules.h"

#include "reports/ReportFormat.h"

#include "core/EmployeeTable.h"
#include "platform/TextRoutines.h"

namespace {

bool IsRowAskedFor(const ReportSelection& selection, qint32 row)
{
    return selection.ReportEmployeeIndex < 0 || selection.ReportEmployeeIndex == row;
}

} // namespace

bool IsSelectedEmployee(const ReportSelection& selection, qint32 row, const QString& employeeId)
{
    return IsRowAskedFor(selection, row)
           && (selection.ReportWorkGroup.isEmpty()
               || FindListItem(selection.ReportWorkGroup, GetWorkGroup(employeeId)) > 0);
}

bool IsSelectedForExceptions(const ReportSelection& selection, qint32 row, const QString& employeeId,
                             const QString& ignoreWorkGroup)
{
    if (!IsRowAskedFor(selection, row))
        return false;
    // Asked for every employee: the group is compared where it stands in the ID.
    const QStringView group = WorkGroupOf(employeeId);
    // The ignored group counts only here: a group asked for by name is reported even when it is
    // the ignored one.
    if (selection.ReportWorkGroup.isEmpty())
        return group != ignoreWorkGroup;
    return FindListItem(selection.ReportWorkGroup, group.toString()) > 0;
}

bool IsInReportRange(const ReportSelection& selection, const QDate& day)
{
    // A missing day thus falls before any later start date, yet passes when only a stop date is
    // given.
    const QDate date = DateOrZero(day);
    return (!selection.ReportStartDate.isValid() || date >= selection.ReportStartDate)
           && (!selection.ReportStopDate.isValid() || date <= selection.ReportStopDate);
}
