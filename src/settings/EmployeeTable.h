#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

struct Settings;

// One employee, with the names the employee file's fields go by.
struct EmployeeRecord {
    QString EmployeeLastName;
    QString EmployeeFirstName;
    QString EmployeeFullName;  // "last, first"; always rebuilt from the two names
    QString EmployeeId;        // work group, "-", ID number
    QString EmployeeBadge;
    qint16 WristRequired = 0;  // -1 yes, 0 no
    qint16 FootRequired = 0;
    float WristMin = 0;        // megohms; 0 or less: the tester's own limit
    float WristMax = 0;
    float FootMin = 0;
    float FootMax = 0;
    QString EmployeeStatus;    // a leave status letter
    QDate StatusStartDate;     // invalid: no date
    QDate StatusStopDate;
    QString EmployeeAttendance;  // 372 leave letters, one per day of the year
    QString CertificationType;
    QDate CertificationExpiration;
    qint16 CertificationWarning = 0;
    QString EmployeePassword;  // stored form; empty: none
    bool EmployeeUpdateFlag = false;
};

// Every employee known to this computer, in file order.
class EmployeeTable {
public:
    static constexpr qint32 FullCapacity = 100000;  // rows 0 to 100000
    static constexpr int AttendanceLength = 372;

    qint32 MaxEmployees = 0;
    qint32 EmployeeCount = 0;
    qint32 CurrentEmployee = 0;
    // Time and size of NAMES.TXT at the last successful load; invalid: unknown.
    QDateTime NamesFileTime;
    qint64 NamesFileSize = -1;

    EmployeeRecord& operator[](qint32 row) { return rows_[size_t(row)]; }
    const EmployeeRecord& operator[](qint32 row) const { return rows_[size_t(row)]; }

    // The first call sizes the table to rows 0 to FullCapacity; later calls do nothing.
    void EnsureEmployeeCapacity(qint32 row);
    bool isValidRow(qint32 row) const { return row >= 0 && row < EmployeeCount; }

private:
    std::vector<EmployeeRecord> rows_;
};
