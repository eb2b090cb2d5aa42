/*
 * Finds the lowest table row with a given badge, ID number, full name or numeric badge value
 * through hash tables. Each lookup first calls refresh, which rebuilds all the tables when the
 * employee table's revision or count has changed. Text keys are case-folded by FoldedKey for both
 * adding and finding, and short ones are held inside their slot while the others go to a byte
 * store. Numeric keys are split between a table of whole 32-bit values and one for the remaining
 * doubles.
 */
#include "core/EmployeeIndex.h"

#include "core/EmployeeTable.h"
#include "platform/TextRoutines.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// Hashes the bit pattern, so values that compare equal must have equal bits; callers pass the
// value through Normalized first.
quint64 HashOf(double value)
{
    return std::bit_cast<quint64>(value);
}

// -0 and 0 are one value.
double Normalized(double value)
{
    // Adding 0.0 turns -0.0 into +0.0 and leaves other numbers as they are.
    return value + 0.0;
}

} // namespace

// A key with its letter case folded as QString::toCaseFolded does, as Latin-1
// bytes where every folded character is Latin-1 and as UTF-16 otherwise; an ASCII
// key short enough for the buffer is folded without a copy.
class EmployeeIndex::FoldedKey {
public:
    // Picks one form for a key: the fast path folds up to 64 ASCII characters into buffer_, and
    // anything else goes through toCaseFolded. Equal folded keys end in the same form whichever
    // path they took, which the hash and the comparisons rely on.
    explicit FoldedKey(const QString& key)
    {
        const qsizetype size = key.size();
        bool ascii = size <= qsizetype(sizeof buffer_);
        for (qsizetype i = 0; ascii && i < size; ++i) {
            const char16_t unit = key[i].unicode();
            ascii = unit < 0x80;
            // The write happens even for a character that is not ASCII; the loop then stops and
            // the buffer is not used.
            buffer_[i] = char(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
        }
        if (ascii) {
            latin1_ = QLatin1StringView(buffer_, size);
        } else {
            utf16_ = key.toCaseFolded();
            // Tested after folding, because folding can change the range: the Kelvin sign U+212A
            // folds to a plain "k" and must match it.
            isLatin1_ = std::all_of(utf16_.cbegin(), utf16_.cend(), [](QChar c) { return c.unicode() < 0x100; });
            if (isLatin1_) {
                latin1Copy_ = utf16_.toLatin1();
                latin1_ = QLatin1StringView(latin1Copy_);
            }
        }
        hash_ = isLatin1_ ? TextHash(latin1_) : TextHash(QStringView(utf16_));
        if (isLatin1Within(InlineBytes)) {
            // The array starts as zeros, so the bytes after a short key stay zero for the
            // fixed-length comparison in matches.
            inlined_[0] = char(latin1_.size());
            std::memcpy(inlined_ + 1, latin1_.data(), size_t(latin1_.size()));
        }
    }
    // latin1_ may point into this object's own buffer_, so a copy would refer to the wrong object.
    FoldedKey(const FoldedKey&) = delete;

    quint64 hash() const { return hash_; }
    // Latin-1 and at most this many characters: a key short enough for its slot.
    bool isLatin1Within(qsizetype characters) const { return isLatin1_ && latin1_.size() <= characters; }
    QLatin1StringView latin1() const { return latin1_; }
    // For a key no longer than the longest a slot holds: its length and its bytes,
    // the rest zeros, as a slot holds them, so that a slot is compared at once and
    // without a branch for each character.
    static constexpr int InlineBytes = 27;
    const char* inlined() const { return inlined_; }
    // How the key is kept in the store: its size, and whether its bytes are UTF-16.
    quint32 storedForm() const { return isLatin1_ ? quint32(latin1_.size()) : quint32(utf16_.size()) | Utf16Form; }
    // The view refers to memory of this key and is valid only while the key lives. UTF-16 takes
    // two bytes for each unit.
    QByteArrayView storedBytes() const
    {
        if (isLatin1_)
            return QByteArrayView(latin1_.data(), latin1_.size());
        return QByteArrayView(reinterpret_cast<const char*>(utf16_.utf16()), utf16_.size() * 2);
    }

private:
    // The top bit keeps the two forms apart: three UTF-16 units give 0x80000003, three Latin-1
    // characters give 3.
    static constexpr quint32 Utf16Form = 0x80000000U;
    char buffer_[64];
    char inlined_[1 + InlineBytes] = {};
    bool isLatin1_ = true;
    QLatin1StringView latin1_;
    QByteArray latin1Copy_;
    QString utf16_;
    quint64 hash_ = 0;
};

template <int SlotBytes>
void EmployeeIndex::TextKeys<SlotBytes>::reset(qsizetype keys)
{
    // Room is asked for as many keys as there are rows, with a negative count taken as zero. The
    // byte store is emptied too, since its offsets belong to the old slots.
    slots_.reset(size_t(std::max<qsizetype>(keys, 0)));
    keys_.clear();
}

template <int SlotBytes>
bool EmployeeIndex::TextKeys<SlotBytes>::matches(const Slot& slot, const FoldedKey& key) const
{
    // The comparison below runs from length straight on into bytes, so the two must be adjacent,
    // and the key's padded copy must be at least as long as the slot's.
    static_assert(InlineBytes <= FoldedKey::InlineBytes && offsetof(Slot, bytes) == offsetof(Slot, length) + 1);
    // Length and padded bytes are compared in one go, which needs the unused bytes of a slot to be
    // zero.
    if (key.isLatin1Within(InlineBytes))
        return std::memcmp(&slot.length, key.inlined(), 1 + InlineBytes) == 0;
    if (slot.length != StoredKey)
        return false;
    StoredKeyPlace place;
    std::memcpy(&place, slot.bytes, sizeof place);
    // The 32 hash bits kept in the slot rule out most other keys without reading the byte store.
    if (place.hash != quint32(key.hash()))
        return false;
    const quint32 form = key.storedForm();
    const QByteArrayView bytes = key.storedBytes();
    const char* stored = keys_.data() + place.at;
    // The form is compared first: equal forms mean equal byte counts, so the second comparison
    // stays within the stored key. memcmp is used because the stored form may lie at an unaligned
    // offset.
    return std::memcmp(stored, &form, sizeof form) == 0
           && std::memcmp(stored + sizeof form, bytes.data(), size_t(bytes.size())) == 0;
}

template <int SlotBytes>
void EmployeeIndex::TextKeys<SlotBytes>::add(const QString& key, qint32 row)
{
    // Empty keys are not entered, so rows without a badge or name cannot be found by an empty
    // search.
    if (key.isEmpty())
        return;
    const FoldedKey folded(key);
    Slot& found = slots_.probe(folded.hash(), [&](const Slot& slot) { return matches(slot, folded); });
    // An equal key is already present and keeps its row, so the order of the calls decides which
    // row is found.
    if (!found.empty())
        return;
    Slot slot;
    slot.row = row;
    if (folded.isLatin1Within(InlineBytes)) {
        const QLatin1StringView bytes = folded.latin1();
        slot.length = quint8(bytes.size());
        std::memcpy(slot.bytes, bytes.data(), size_t(bytes.size()));
    } else {
        slot.length = StoredKey;
        // The offset is taken before the key is appended. If the first stored key has 40 Latin-1
        // characters it lies at 0 and takes 4 + 40 bytes, so the next one gets offset 44.
        const StoredKeyPlace place{quint32(folded.hash()), quint32(keys_.size())};
        std::memcpy(slot.bytes, &place, sizeof place);
        const quint32 form = folded.storedForm();
        const QByteArrayView bytes = folded.storedBytes();
        const char* formBytes = reinterpret_cast<const char*>(&form);
        keys_.insert(keys_.end(), formBytes, formBytes + sizeof form);
        keys_.insert(keys_.end(), bytes.begin(), bytes.end());
    }
    slots_.fill(found, slot);
}

template <int SlotBytes>
qint32 EmployeeIndex::TextKeys<SlotBytes>::find(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    const FoldedKey folded(key);
    // Without a match, probe ends at an empty slot and that slot's row is the result.
    return slots_.probe(folded.hash(), [&](const Slot& slot) { return matches(slot, folded); }).row;
}

// The member templates are defined in this source file, so each slot size used elsewhere has to be
// instantiated here.
template class EmployeeIndex::TextKeys<16>;
template class EmployeeIndex::TextKeys<32>;

// The range is checked before the cast, because converting a double that does not fit is
// undefined; NaN fails it too. 12.0 gives 12, while 12.5 is cut to 12, differs and gives no value.
std::optional<quint32> EmployeeIndex::NumberKeys::WholeValue(double value)
{
    if (value >= 0 && value <= double(UINT32_MAX) && value == double(quint32(value)))
        return quint32(value);
    return std::nullopt;
}

void EmployeeIndex::NumberKeys::reset(const std::vector<std::pair<double, qint32>>& values)
{
    // A first pass counts the whole values so that both tables can be sized before filling.
    // Duplicates are counted as well, so the sizes are upper bounds.
    size_t wholes = 0;
    for (const auto& [value, row] : values)
        wholes += WholeValue(value) ? 1 : 0;
    wholes_.reset(wholes);
    others_.reset(values.size() - wholes);
    for (auto [value, row] : values) {
        value = Normalized(value);
        if (const std::optional<quint32> whole = WholeValue(value)) {
            WholeSlot& found = wholes_.probe(HashOf(value), [&](const WholeSlot& slot) { return slot.value == *whole; });
            // A slot already filled is left alone, so the first row in values wins.
            if (found.empty())
                wholes_.fill(found, WholeSlot{*whole, row});
        } else {
            OtherSlot& found = others_.probe(HashOf(value), [&](const OtherSlot& slot) { return slot.value == value; });
            if (found.empty())
                others_.fill(found, OtherSlot{value, row});
        }
    }
}

qint32 EmployeeIndex::NumberKeys::find(double value) const
{
    // Normalising and splitting must match reset, or the search would look in the wrong table or
    // under another hash.
    value = Normalized(value);
    if (const std::optional<quint32> whole = WholeValue(value))
        return wholes_.probe(HashOf(value), [&](const WholeSlot& slot) { return slot.value == *whole; }).row;
    return others_.probe(HashOf(value), [&](const OtherSlot& slot) { return slot.value == value; }).row;
}

qint32 EmployeeIndex::firstWithBadge(const QString& key)
{
    refresh();
    return badges_.find(key);
}

qint32 EmployeeIndex::firstWithIdNumber(const QString& key)
{
    refresh();
    // The table holds the results of GetIdNumber, so key has to be in that form and not a whole
    // EmployeeId.
    return idNumbers_.find(key);
}

qint32 EmployeeIndex::firstWithFullName(const QString& key)
{
    refresh();
    return fullNames_.find(key);
}

qint32 EmployeeIndex::firstWithBadgeValue(double value)
{
    refresh();
    return badgeValues_.find(value);
}

void EmployeeIndex::refresh()
{
    // The count is compared besides the revision, so a changed EmployeeCount alone also causes a
    // rebuild.
    if (built_ && revision_ == table_.revision() && count_ == table_.EmployeeCount)
        return;
    built_ = true;
    revision_ = table_.revision();
    count_ = std::max(table_.EmployeeCount, qint32(0));
    badges_.reset(count_);
    idNumbers_.reset(count_);
    fullNames_.reset(count_);
    std::vector<std::pair<double, qint32>> badgeValues;
    // From row 0 down, so that of equal keys the lowest row stays.
    for (qint32 row = 0; row < count_; ++row) {
        const EmployeeRecord& e = table_[row];
        badges_.add(e.EmployeeBadge, row);
        idNumbers_.add(GetIdNumber(e.EmployeeId), row);
        fullNames_.add(e.EmployeeFullName, row);
        // A badge that does not read as a whole number is left out here but can still be found by
        // its text.
        if (const std::optional<double> value = ReadWholeNumber(e.EmployeeBadge))
            badgeValues.emplace_back(*value, row);
    }
    // Passed on as a complete list because NumberKeys counts the values before it fills its
    // tables.
    badgeValues_.reset(badgeValues);
}
