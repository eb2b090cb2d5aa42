#pragma once

#include <QString>

class EmployeeTable;

// The row that holds the employee with this ID and badge (exact comparison), or -1
// when nobody does. A hint row that still holds that employee is taken first, so of
// two rows alike the same one is found again.
qint32 FindEmployeeAgain(const EmployeeTable& table, const QString& id, const QString& badge,
                         qint32 hintRow = -1);

// Keeps the current employee across a reload of the table, which moves it to row 0:
// on leaving the scope the employee is found again by ID and badge, and when that
// employee is gone the current employee is cleared (-1). A current row that named
// no employee is put back as it was.
class KeepCurrentEmployee {
public:
    explicit KeepCurrentEmployee(EmployeeTable& table);
    ~KeepCurrentEmployee();
    KeepCurrentEmployee(const KeepCurrentEmployee&) = delete;
    KeepCurrentEmployee& operator=(const KeepCurrentEmployee&) = delete;

private:
    EmployeeTable& table_;
    const qint32 row_;
    const bool named_;
    QString id_;
    QString badge_;
};
