/*
 * Sizes the employee rows in one step, 100001 of them because row FullCapacity itself counts.
 */
#include "settings/EmployeeTable.h"

void EmployeeTable::EnsureEmployeeCapacity(qint32 row)
{
    if (MaxEmployees == FullCapacity && row <= FullCapacity)
        return;
    MaxEmployees = FullCapacity;
    rows_.resize(size_t(FullCapacity) + 1);
}
