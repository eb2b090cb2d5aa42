/*
 * Carries a table change through to NAMES.TXT and keeps hold of an employee whose row may move.
 * SaveNamesChange runs the change, writes, then reloads; a failed write that altered the table's
 * load count means the rows were replaced, so the change runs once more on them.
 * ChangeAndSaveNamesFile wraps this and finds its employee by ID and badge, as the scope guard
 * does.
 */
#include "settings/NamesChangeSaving.h"

#include "core/EmployeeTable.h"
#include "core/Program.h"
#include "settings/NamesFile.h"
#include "settings/TimedMessage.h"

namespace {

bool Holds(const EmployeeRecord& record, const QString& id, const QString& badge)
{
    return record.EmployeeId == id && record.EmployeeBadge == badge;
}

} // namespace

qint32 FindEmployeeAgain(const EmployeeTable& table, const QString& id, const QString& badge, qint32 hintRow)
{
    if (table.isValidRow(hintRow) && Holds(table[hintRow], id, badge))
        return hintRow;
    for (qint32 row = 0; row < table.EmployeeCount; ++row)
        if (Holds(table[row], id, badge))
            return row;
    return -1;
}

CurrentEmployeeAcrossReload::CurrentEmployeeAcrossReload(EmployeeTable& table)
    : table_(table), row_(table.CurrentEmployee), named_(table.isValidRow(table.CurrentEmployee))
{
    // Copied now, because after a reload this row may hold someone else.
    if (named_) {
        id_ = table[row_].EmployeeId;
        badge_ = table[row_].EmployeeBadge;
    }
}

CurrentEmployeeAcrossReload::~CurrentEmployeeAcrossReload()
{
    table_.CurrentEmployee = named_ ? FindEmployeeAgain(table_, id_, badge_, row_) : row_;
}

NamesChangeSaved SaveNamesChange(Program& program, const std::function<bool()>& change)
{
    EmployeeTable& table = program.employees;
    constexpr int Attempts = 2;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        if (!change()) {
            if (attempt == 1)
                return NamesChangeSaved::NotMade;
            break; // the employee went with another computer's rewrite
        }
        // Read after the change and before the write, so that a difference afterwards points to a
        // load made during the write.
        const quint64 loadsBefore = table.loads();
        if (WriteNamesFile(program)) {
            LoadNamesFile(program);
            return NamesChangeSaved::Saved;
        }
        // Nothing was loaded in its place: the change stays in memory.
        if (table.loads() == loadsBefore)
            return NamesChangeSaved::KeptInMemory;
    }
    ShowTimedMessage(program.platform.ui, ChangeNotSavedText, 3);
    return NamesChangeSaved::Lost;
}

qint32 ChangeAndSaveNamesFile(Program& program, const std::function<qint32()>& change)
{
    EmployeeTable& table = program.employees;
    qint32 row = -1;
    QString id;
    QString badge;
    const NamesChangeSaved saved = SaveNamesChange(program, [&] {
        row = change();
        if (!table.isValidRow(row))
            return false;
        // Taken after the change, so an edited ID or badge is searched for by its new value.
        id = table[row].EmployeeId;
        badge = table[row].EmployeeBadge;
        return true;
    });
    if (saved == NamesChangeSaved::NotMade)
        return -1;
    if (saved == NamesChangeSaved::KeptInMemory)
        return row;
    // When the second attempt found no employee, row is no valid hint, and the whole table is
    // searched with the first attempt's ID and badge.
    return FindEmployeeAgain(table, id, badge, row);
}
