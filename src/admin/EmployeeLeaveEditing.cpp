/*
 * Edits one employee's leave status, dates and leave string while other computers may rewrite the
 * names file. open must come first: it picks the row, remembers who is in it and fills LeaveCopy.
 * LeaveCopy then holds the edited string until StoreAndSave finds the same person again and writes
 * it back together with the boxes.
 */
#include "admin/EmployeeLeaveEditing.h"

#include "core/EmployeeTable.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "settings/NamesChangeSaving.h"
#include "settings/NamesFile.h"
#include "settings/TimedMessage.h"

#include <algorithm>

void EmployeeLeaveEditor::findEmployee()
{
    if (named_)
        RecordIndex = FindEmployeeAgain(program_.employees, id_, badge_, RecordIndex);
}

LeaveBoxes EmployeeLeaveEditor::open()
{
    EmployeeTable& table = program_.employees;
    table.EnsureEmployeeCapacity(0);
    RecordIndex = std::max(table.CurrentEmployee, qint32(0));
    named_ = table.isValidRow(RecordIndex);
    // ID and badge are taken before the load, because afterwards this row may hold someone else.
    if (named_) {
        id_ = table[RecordIndex].EmployeeId;
        badge_ = table[RecordIndex].EmployeeBadge;
        LoadNamesFile(program_);
        findEmployee();
        // Gone from the file read: the row as it was taken, and OK will find nobody.
        RecordIndex = std::max(RecordIndex, qint32(0));
    }
    table.CurrentEmployee = RecordIndex;

    const EmployeeRecord& shown = table[RecordIndex];
    const QLocale locale = program_.platform.system.locale();
    // A leave string of the wrong length is replaced by a fresh one instead of being edited.
    LeaveCopy = shown.EmployeeAttendance.size() == EmployeeTable::AttendanceLength ? shown.EmployeeAttendance
                                                                                   : FreshAttendance();
    return {shown.EmployeeStatus, EditorDateText(locale, shown.StatusStartDate),
            EditorDateText(locale, shown.StatusStopDate)};
}

void EmployeeLeaveEditor::StoreAndSave(const LeaveBoxes& boxes)
{
    EmployeeTable& table = program_.employees;
    // Must be created before the load, while CurrentEmployee still points at the right row.
    const CurrentEmployeeAcrossReload keep(table);
    LoadNamesFile(program_);
    const QLocale locale = program_.platform.system.locale();
    const QDate today = program_.platform.clock.today();
    const NamesChangeSaved saved = SaveNamesChange(program_, [&] {
        // The search leaves RecordIndex negative when the person is gone; false is then returned
        // and nothing is stored. Without a remembered person the row from open is used as it is.
        findEmployee();
        if (RecordIndex < 0 || (named_ && !table.isValidRow(RecordIndex)))
            return false;
        EmployeeRecord& record = table.changeRow(RecordIndex);
        record.EmployeeStatus = boxes.status.isEmpty() ? QStringLiteral("A") : boxes.status;
        record.StatusStartDate = EditorDateOrToday(locale, boxes.start, today);
        record.StatusStopDate = EditorDateOrToday(locale, boxes.stop, today);
        record.EmployeeAttendance = LeaveCopy;
        record.EmployeeUpdateFlag = true;
        return true;
    });
    // The employee went with the file just read, written by another computer.
    if (saved == NamesChangeSaved::NotMade)
        ShowTimedMessage(program_.platform.ui, ChangeNotSavedText, 3);
}

const EmployeeRecord& EmployeeLeaveEditor::record() const
{
    // RecordIndex can be negative after a failed search; row 0 is then used instead of an index
    // below the table.
    return program_.employees[std::max(RecordIndex, qint32(0))];
}
