#pragma once

#include "admin/LeaveStatusEditing.h"

#include <QString>

struct EmployeeRecord;
struct Program;

// The leave editor's work on the record of the employee at the test point,
// apart from its window: the leave status, its dates and the leave string.
// The employee is held by ID and badge, so a rewrite of NAMES.TXT by another
// computer that moves the rows does not move the edit to someone else.
class EmployeeLeaveEditor {
public:
    explicit EmployeeLeaveEditor(Program& program) : program_(program) {}

    qint32 RecordIndex = 0;
    QString LeaveCopy;

    // Opening: the employee of CurrentEmployee (row 0 when none) after NAMES.TXT is
    // read again; the boxes to show.
    LeaveBoxes open();
    // OK: NAMES.TXT read again, the boxes and the leave copy stored into the
    // employee's record, the file written and read back. CurrentEmployee keeps its employee.
    void StoreAndSave(const LeaveBoxes& boxes);
    // The record whose names and ID the summary shows.
    const EmployeeRecord& record() const;

private:
    void findEmployee();

    Program& program_;
    bool named_ = false;
    QString id_;
    QString badge_;
};
