#pragma once

#include "core/OpenSlots.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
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
    class FoldedKey;

    // Case-folded texts to rows in open slots: a lookup hashes its key once and
    // reads the slots from there. A slot holds a Latin-1 key of up to SlotBytes - 5
    // characters itself, so that a lookup reads one slot of a table that stays
    // within the processor's last cache even at 100,000 keys; a longer key, or one
    // beyond Latin-1, is kept in one store beside the table, and its slot holds its
    // hash and place there.
    template <int SlotBytes>
    class TextKeys {
    public:
        void reset(qsizetype keys);
        // The key's row, unless the key is there already: the first row added stays.
        void add(const QString& key, qint32 row);
        qint32 find(const QString& key) const;

    private:
        static constexpr int InlineBytes = SlotBytes - 5;
        static constexpr quint8 StoredKey = 0xff; // length of a slot whose key is in keys_
        struct StoredKeyPlace {
            quint32 hash;
            quint32 at; // in keys_: the key's stored form, then its bytes
        };
        struct alignas(SlotBytes) Slot {
            qint32 row = -1; // -1: empty
            quint8 length = 0;
            // The key's bytes, or its StoredKeyPlace when length is StoredKey.
            char bytes[InlineBytes] = {};
            bool empty() const { return row < 0; }
        };
        static_assert(sizeof(Slot) == SlotBytes && sizeof(StoredKeyPlace) <= InlineBytes);
        bool matches(const Slot& slot, const FoldedKey& key) const;

        OpenSlots<Slot> slots_;
        std::vector<char> keys_;
    };

    // Badge values to rows. A whole value from 0 to 2^32 - 1, as every badge a reader
    // decodes to digits is, takes a slot of 8 bytes, so that the slots of 100,000
    // badges fit in the processor's second cache; any other value takes a slot of its
    // own kind in a second table, which a whole value's lookup never reads.
    class NumberKeys {
    public:
        // Takes the values of the rows, the lowest row first.
        void reset(const std::vector<std::pair<double, qint32>>& values);
        qint32 find(double value) const;

    private:
        struct WholeSlot {
            quint32 value = 0;
            qint32 row = -1; // -1: empty
            bool empty() const { return row < 0; }
        };
        struct OtherSlot {
            double value = 0;
            qint32 row = -1;
            bool empty() const { return row < 0; }
        };
        static std::optional<quint32> WholeValue(double value);

        OpenSlots<WholeSlot> wholes_;
        OpenSlots<OtherSlot> others_;
    };

    void refresh();

    const EmployeeTable& table_;
    bool built_ = false;
    quint64 revision_ = 0;
    qint32 count_ = 0;
    // Badges and ID numbers are short; full names take a slot of half a cache line.
    TextKeys<16> badges_;
    TextKeys<16> idNumbers_;
    TextKeys<32> fullNames_;
    NumberKeys badgeValues_;
};
