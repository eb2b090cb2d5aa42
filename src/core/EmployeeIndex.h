#pragma once

#include <QHash>
#include <QString>

class EmployeeTable;

// The lookups of identification by badge, ID number, full name and badge value,
// each giving the lowest row that matches, as a scan of the table from row 0 would.
// Rebuilt at the first lookup after the table changed (EmployeeTable::revision), so
// a lookup costs the same in a table of a thousand or of a hundred thousand rows.
// Empty keys, badges and ID numbers match nothing.
class EmployeeIndex {
public:
    explicit EmployeeIndex(const EmployeeTable& table) : table_(table) {}

    // Letter case ignored.
    qint32 firstWithBadge(const QString& key);
    // The ID number is the text after the first "-" of the ID.
    qint32 firstWithIdNumber(const QString& key);
    qint32 firstWithFullName(const QString& key);
    // Rows whose badge text is a number of this value; other badges never match.
    qint32 firstWithBadgeValue(double value);

private:
    void refresh();

    const EmployeeTable& table_;
    bool built_ = false;
    quint64 revision_ = 0;
    qint32 count_ = 0;
    QHash<QString, qint32> badges_;
    QHash<QString, qint32> idNumbers_;
    QHash<QString, qint32> fullNames_;
    QHash<double, qint32> badgeValues_;
};
