/*
 * Sets chosen test limits and strap requirements on all employees in one pass. LoadAllLimitsChange
 * fills the boxes from row 0, UseTesterLimits can replace their contents, and ChangeAllLimits
 * applies the ticked ones to the table and saves it. The limits stay text until that last step,
 * where LimitOf turns them into numbers.
 */
#include "admin/ChangeAllLimits.h"

#include "admin/SettingsFieldText.h"
#include "core/Program.h"
#include "platform/TextRoutines.h"
#include "settings/NamesFile.h"
#include "settings/NamesFileMaintenance.h"

#include <cmath>
#include <limits>

namespace {

// The number at the start of a limit box, so "DipSw" is 0, the tester's own limit.
float LimitOf(const QString& text)
{
    // Values outside the range of float are held to its largest magnitude before narrowing, as
    // converting them directly is undefined; 1e50 becomes the float maximum.
    const double value = ReadLeadingNumber(text);
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    return float(value);
}

// Value is deduced from both the member and the argument, so the two types must match exactly;
// hence the qint16 from Flag.
template <class Value>
void SetOnEveryEmployee(EmployeeTable& employees, Value EmployeeRecord::*field, Value value)
{
    for (EmployeeRecord& employee : employees.changeRows()) {
        // The comparison is exact: a stored -1 and a new 0 both mean the tester's own limit, yet
        // they differ here, so the employee is marked changed.
        if (employee.*field != value) {
            employee.*field = value;
            employee.EmployeeUpdateFlag = true;
        }
    }
}

qint16 Flag(bool ticked)
{
    return ticked ? -1 : 0;
}

} // namespace

AllLimitsChange LoadAllLimitsChange(const Program& program)
{
    const EmployeeRecord& first = program.employees[0];
    AllLimitsChange change;
    change.limits = {.wristHi = LimitBoxText(first.WristMax),
                     .wristLo = LimitBoxText(first.WristMin),
                     .footHi = LimitBoxText(first.FootMax),
                     .footLo = LimitBoxText(first.FootMin),
                     .wristRequired = first.WristRequired != 0,
                     .footRequired = first.FootRequired != 0};
    return change;
}

void UseTesterLimits(AllLimitsChange& change)
{
    const QString tester = QStringLiteral("DipSw");
    change.limits = {.wristHi = tester,
                     .wristLo = tester,
                     .footHi = tester,
                     .footLo = tester,
                     .wristRequired = true,
                     .footRequired = true};
}

bool ChangeAllLimits(Program& program, const AllLimitsChange& change)
{
    EmployeeTable& employees = program.employees;
    ReloadNamesIfChanged(program);
    if (change.changeWristHi)
        SetOnEveryEmployee(employees, &EmployeeRecord::WristMax, LimitOf(change.limits.wristHi));
    if (change.changeWristLo)
        SetOnEveryEmployee(employees, &EmployeeRecord::WristMin, LimitOf(change.limits.wristLo));
    if (change.changeFootHi)
        SetOnEveryEmployee(employees, &EmployeeRecord::FootMax, LimitOf(change.limits.footHi));
    if (change.changeFootLo)
        SetOnEveryEmployee(employees, &EmployeeRecord::FootMin, LimitOf(change.limits.footLo));
    if (change.changeWristRequired)
        SetOnEveryEmployee(employees, &EmployeeRecord::WristRequired, Flag(change.limits.wristRequired));
    if (change.changeFootRequired)
        SetOnEveryEmployee(employees, &EmployeeRecord::FootRequired, Flag(change.limits.footRequired));
    // A failed write leaves the new values in the table, as nothing here undoes them.
    if (!WriteNamesFile(program))
        return false;
    LoadNamesFile(program);
    return true;
}
