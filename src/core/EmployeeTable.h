#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <span>
#include <vector>

struct Settings;

// The leave status letters of the attendance string; case counts.
namespace LeaveStatusCode {
inline constexpr QChar AtWork{u'A'};
inline constexpr QChar Sick{u'S'};
inline constexpr QChar Vacation{u'V'};
inline constexpr QChar Personal{u'P'};
inline constexpr QChar Holiday{u'h'};
inline constexpr QChar FourHours{u'4'};
inline constexpr QChar Disabled{u'D'};
inline constexpr QChar MiscellaneousAbsence{u'M'};
inline constexpr QChar Training{u'T'};
inline constexpr QChar Unplanned{u'U'};
inline constexpr QChar NoReport{u'N'};
inline constexpr QChar NotTested{u'n'};
inline constexpr QChar Expired{u'X'}; // may not test on that day
} // namespace LeaveStatusCode

// One employee, with the names the employee file's fields go by.
struct EmployeeRecord {
    QString EmployeeLastName;
    QString EmployeeFirstName;
    QString EmployeeFullName; // "last, first"; always rebuilt from the two names
    QString EmployeeId;       // work group, "-", ID number
    QString EmployeeBadge;
    qint16 WristRequired = 0; // -1 yes, 0 no
    qint16 FootRequired = 0;
    float WristMin = 0; // megohms; 0 or less: the tester's own limit
    float WristMax = 0;
    float FootMin = 0;
    float FootMax = 0;
    QString EmployeeStatus; // a leave status letter
    QDate StatusStartDate;  // invalid: no date
    QDate StatusStopDate;
    QString EmployeeAttendance; // 372 leave letters, one per day of the year
    QString CertificationType;
    QDate CertificationExpiration;
    qint16 CertificationWarning = 0;
    QString EmployeePassword; // stored form; empty: none
    bool EmployeeUpdateFlag = false;
};

// Every employee known to this computer, in file order.
class EmployeeTable {
public:
    static constexpr qint32 FullCapacity = 100000; // rows 0 to 100000
    static constexpr int AttendanceLength = 372;

    qint32 MaxEmployees = 0;
    qint32 EmployeeCount = 0;
    qint32 CurrentEmployee = 0;
    // Time and size of NAMES.TXT at the last successful load; invalid: unknown.
    QDateTime NamesFileTime;
    qint64 NamesFileSize = -1;
    // A load or write of NAMES.TXT is under way; its waits run events, and a reload
    // from one of them must wait for the next chance.
    bool NamesFileBusy = false;

    // The rows are held as far as they were ever filled, not to the capacity: a row
    // from rows 0 to FullCapacity that was never filled reads as an empty record.
    const EmployeeRecord& operator[](qint32 row) const
    {
        return size_t(row) < rows_.size() ? rows_[size_t(row)] : EmptyRow();
    }
    // Rows change only through the table's own calls, each counted as a change, so the
    // lookups (EmployeeIndex) rebuild without being told. A row taken here to change
    // in place is changed before the next lookup. Rows 0 to FullCapacity.
    EmployeeRecord& changeRow(qint32 row)
    {
        ++revision_;
        holdRows(row + 1);
        return rows_[size_t(row)];
    }
    // The rows in use, for a pass that may change any of them; counted once.
    std::span<EmployeeRecord> changeRows()
    {
        ++revision_;
        const qint32 count = std::clamp(EmployeeCount, qint32(0), FullCapacity + 1);
        holdRows(count);
        return std::span(rows_).first(size_t(count));
    }

    // The first call sets MaxEmployees to FullCapacity; later calls do nothing. The
    // rows themselves are made as they are filled.
    void EnsureEmployeeCapacity(qint32 row);
    bool isValidRow(qint32 row) const { return row >= 0 && row < EmployeeCount; }
    // The first row of exactly this full name, letter case counting; -1 when none.
    // A scan: for the checks before a name is given, not for identification.
    qint32 firstRowNamed(const QString& fullName) const;

    // Counts every change of the rows, loads included, so the lookups know when to rebuild.
    quint64 revision() const { return revision_; }
    // Counts the loads (replaceRows), so a caller learns whether a file took the place
    // of the rows it changed.
    quint64 loads() const { return loads_; }

    // Appends the record as row EmployeeCount, which it returns; -1, and nothing
    // appended, when the table holds MaxEmployees employees already.
    qint32 appendRow(EmployeeRecord record);
    // Puts the record in at a row from 0 to EmployeeCount, the rows from there on
    // moving down one row whole; false, and nothing changed, for a full table or
    // a row outside.
    bool insertRow(qint32 row, EmployeeRecord record);

    // Takes one row out, the later rows moving down whole, and keeps
    // CurrentEmployee within the rows left (0 when none). False, and nothing
    // changed, for a row not in use. Writing the file is the caller's part.
    bool removeRow(qint32 row);

    // Takes the rows of a load made aside as its rows from 0 (at most the capacity, the
    // rest dropped), so a load replaces the table at once and only when it succeeded.
    // The rows it held go to loaded; none is left beyond the new count.
    void replaceRows(std::vector<EmployeeRecord>& loaded);

private:
    static const EmployeeRecord& EmptyRow();
    // Makes rows up to count (at most FullCapacity + 1) exist.
    void holdRows(qint32 count);

    std::vector<EmployeeRecord> rows_;
    quint64 revision_ = 0;
    quint64 loads_ = 0;
};

// An attendance string of a new year: every day at work.
QString FreshAttendance();

// The defaults of a new employee for a record that holds its names (and, where
// the caller set them, ID and badge). ID, badge, certification warning,
// password and update flag are left as they are.
void InitNewEmployee(EmployeeRecord& record, const Settings& settings, const QDate& today);

// A record begun by the employee file loader for the line of the given row:
// every field takes the value that stands for it when the line does not supply it.
void BeginLoadedEmployee(EmployeeRecord& record, qint32 row, const Settings& settings, const QDate& today);

// The parts of an employee ID text "work group-ID number:badge", trimmed: the
// work group is empty when there is no "-"; the ID number is the whole text then.
QString GetWorkGroup(const QString& idText);
QString GetIdNumber(const QString& idText);
// The same parts as views into the text.
QStringView WorkGroupOf(QStringView idText);
QStringView IdNumberOf(QStringView idText);
