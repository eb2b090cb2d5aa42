#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

class EmployeeTable;

// Finds the employee of a log line's name: the first table row whose full name
// equals "last, first" without regard to case. Built once per report run.
class EmployeeNameIndex {
public:
    explicit EmployeeNameIndex(const EmployeeTable& employees);

    // The row, or -1 when nobody has that name.
    qint32 find(const QString& nameKey) const;

private:
    QHash<QString, qint32> rows_;
};
