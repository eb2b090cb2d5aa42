/*
 * Keeps the employee rows in one vector that grows as rows are filled, while EmployeeCount tells
 * how many are in use. Appending, inserting and removing first make the needed rows exist, then
 * fill or shift them, and raise revision_ so that lookups know to rebuild. The free functions at
 * the end work on no table: they give a record its starting values or cut an ID text into its
 * parts.
 */
#include "core/EmployeeTable.h"

#include "core/Settings.h"

#include <algorithm>

void EmployeeTable::EnsureEmployeeCapacity(qint32)
{
    MaxEmployees = FullCapacity;
}

const EmployeeRecord& EmployeeTable::EmptyRow()
{
    static const EmployeeRecord empty;
    return empty;
}

void EmployeeTable::holdRows(qint32 count)
{
    // A negative count asks for no rows. The vector grows here but never shrinks, and growing may
    // move it, so references and iterators to rows taken earlier no longer hold.
    const size_t rows = size_t(std::clamp(count, qint32(0), FullCapacity + 1));
    if (rows > rows_.size())
        rows_.resize(rows);
}

bool EmployeeTable::removeRow(qint32 row)
{
    if (!isValidRow(row))
        return false;
    // Comes before the iterators are taken, since growing would invalidate them.
    holdRows(EmployeeCount);
    const auto first = rows_.begin() + row;
    const auto end = rows_.begin() + EmployeeCount;
    // With 5 employees and row 1, rows 2 to 4 move to 1 to 3, row 4 is emptied and the count
    // becomes 4; a CurrentEmployee of 4 then becomes 3.
    std::move(first + 1, end, first);
    *(end - 1) = EmployeeRecord{};
    --EmployeeCount;
    ++revision_;
    CurrentEmployee = std::clamp(CurrentEmployee, qint32(0), std::max(EmployeeCount - 1, qint32(0)));
    return true;
}

void EmployeeTable::replaceRows(std::vector<EmployeeRecord>& loaded)
{
    EnsureEmployeeCapacity(0);
    if (loaded.size() > size_t(FullCapacity) + 1)
        loaded.resize(size_t(FullCapacity) + 1);
    rows_.swap(loaded);
    EmployeeCount = qint32(rows_.size());
    ++revision_;
    ++loads_;
}

qint32 EmployeeTable::firstRowNamed(const QString& fullName) const
{
    for (qint32 row = 0; row < EmployeeCount; ++row)
        if ((*this)[row].EmployeeFullName == fullName)
            return row;
    return -1;
}

qint32 EmployeeTable::appendRow(EmployeeRecord record)
{
    // MaxEmployees starts at 0, so without this call the first append would be refused as a full
    // table.
    EnsureEmployeeCapacity(0);
    if (EmployeeCount >= MaxEmployees)
        return -1;
    const qint32 row = EmployeeCount;
    holdRows(row + 1);
    rows_[size_t(row)] = std::move(record);
    ++EmployeeCount;
    ++revision_;
    return row;
}

bool EmployeeTable::insertRow(qint32 row, EmployeeRecord record)
{
    EnsureEmployeeCapacity(0);
    if (EmployeeCount >= MaxEmployees || row < 0 || row > EmployeeCount)
        return false;
    holdRows(EmployeeCount + 1);
    const auto at = rows_.begin() + row;
    // Moves from the last row backwards, so no row is overwritten before it has moved: with 3
    // employees and row 1, row 2 goes to 3, row 1 to 2, and the record takes row 1.
    std::move_backward(at, rows_.begin() + EmployeeCount, rows_.begin() + EmployeeCount + 1);
    *at = std::move(record);
    ++EmployeeCount;
    ++revision_;
    return true;
}

QString FreshAttendance()
{
    // Shared until a row changes its own, so a load of 100,000 rows makes one.
    static const QString fresh(EmployeeTable::AttendanceLength, LeaveStatusCode::AtWork);
    return fresh;
}

namespace {

void SetDefaultLimits(EmployeeRecord& record, const Settings& settings)
{
    record.WristMin = settings.DefaultWristMin;
    record.FootMin = settings.DefaultFootMin;
    record.WristMax = settings.DefaultWristMax;
    record.FootMax = settings.DefaultFootMax;
    record.WristRequired = settings.DefaultWristRequired;
    record.FootRequired = settings.DefaultFootRequired;
}

} // namespace

void InitNewEmployee(EmployeeRecord& record, const Settings& settings, const QDate& today)
{
    // Reads both names, so the caller sets them first.
    record.EmployeeFullName = record.EmployeeLastName + QStringLiteral(", ") + record.EmployeeFirstName;
    SetDefaultLimits(record, settings);
    record.EmployeeStatus = LeaveStatusCode::AtWork;
    record.StatusStartDate = today;
    record.StatusStopDate = today;
    record.EmployeeAttendance = FreshAttendance();
    record.CertificationType = QStringLiteral("1");
    record.CertificationExpiration = today.addDays(30);
}

void BeginLoadedEmployee(EmployeeRecord& record, qint32 row, const Settings& settings, const QDate& today)
{
    record = EmployeeRecord{};
    record.EmployeeFirstName = QStringLiteral("zzz");
    record.EmployeeId = QString::number(row);
    SetDefaultLimits(record, settings);
    record.EmployeeStatus = QStringLiteral("E");
    record.StatusStartDate = today;
    record.StatusStopDate = today;
    record.CertificationType = QStringLiteral("1");
    record.CertificationExpiration = today;
    record.EmployeeAttendance = FreshAttendance();
}

QString GetWorkGroup(const QString& idText)
{
    return WorkGroupOf(idText).toString();
}

QString GetIdNumber(const QString& idText)
{
    // The view is copied into a string of its own, so the result may outlive idText.
    return IdNumberOf(idText).toString();
}

QStringView WorkGroupOf(QStringView idText)
{
    const qsizetype dash = idText.indexOf(u'-');
    return dash < 0 ? QStringView() : idText.left(dash).trimmed();
}

QStringView IdNumberOf(QStringView idText)
{
    QStringView number = idText;
    const qsizetype dash = number.indexOf(u'-');
    if (dash >= 0)
        number = number.mid(dash + 1);
    // The colon is sought only after the dash cut, so one in the work group does no harm:
    // "a:b-7:9" leaves "7:9", then "7".
    const qsizetype colon = number.indexOf(u':');
    if (colon >= 0)
        number = number.left(colon);
    return number.trimmed();
}
