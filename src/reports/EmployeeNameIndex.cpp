#include "reports/EmployeeNameIndex.h"

#include "core/EmployeeTable.h"

EmployeeNameIndex::EmployeeNameIndex(const EmployeeTable& employees)
{
    rows_.reserve(employees.EmployeeCount);
    // From the last row up, so the first row of a name is the one kept.
    for (qint32 row = employees.EmployeeCount - 1; row >= 0; --row)
        rows_.insert(employees[row].EmployeeFullName.toCaseFolded(), row);
}

qint32 EmployeeNameIndex::find(const QString& nameKey) const
{
    return rows_.value(nameKey.toCaseFolded(), -1);
}
