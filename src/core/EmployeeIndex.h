#pragma once

#include <QString>
#include <QStringView>

#include <vector>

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
    // Case-folded texts to rows in one flat table: a lookup hashes its key once and
    // reads the slots from there, each a cache line that holds the key's hash, its
    // row and the key itself when it has at most 24 UTF-16 units (longer keys are
    // kept side by side in one store).
    class TextKeys {
    public:
        void reset(qsizetype keys);
        // The key's row, unless the key is there already: the first row added stays.
        void add(const QString& key, qint32 row);
        qint32 find(const QString& key) const;

    private:
        static constexpr int InlineUnits = 24;
        struct alignas(64) Slot {
            quint32 hash = 0;
            qint32 row = -1;  // -1: empty
            quint32 length = 0;
            quint32 storedAt = 0;  // a longer key's place in keys_
            char16_t units[InlineUnits] = {};
        };
        bool matches(const Slot& slot, quint32 hash, QStringView key) const;

        std::vector<Slot> slots_;
        std::vector<char16_t> keys_;
        size_t mask_ = 0;
    };

    // Badge values to rows, the same way: a slot holds the value and its row.
    class NumberKeys {
    public:
        void reset(qsizetype keys);
        void add(double value, qint32 row);
        qint32 find(double value) const;

    private:
        struct Slot {
            double value = 0;
            qint32 row = -1;
        };
        std::vector<Slot> slots_;
        size_t mask_ = 0;
    };

    void refresh();

    const EmployeeTable& table_;
    bool built_ = false;
    quint64 revision_ = 0;
    qint32 count_ = 0;
    TextKeys badges_;
    TextKeys idNumbers_;
    TextKeys fullNames_;
    NumberKeys badgeValues_;
};
