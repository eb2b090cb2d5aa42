#include "core/EmployeeIndex.h"

#include "core/EmployeeTable.h"
#include "platform/TextRoutines.h"

#include <bit>
#include <cstring>

namespace {

// Letter case folded as QString::toCaseFolded does, without a copy for an ASCII
// key short enough for the buffer.
class FoldedKey {
public:
    explicit FoldedKey(const QString& key)
    {
        const qsizetype size = key.size();
        bool ascii = size <= qsizetype(std::size(buffer_));
        for (qsizetype i = 0; ascii && i < size; ++i) {
            const char16_t unit = key[i].unicode();
            ascii = unit < 0x80;
            buffer_[i] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
        }
        if (ascii) {
            view_ = QStringView(buffer_, size);
        } else {
            folded_ = key.toCaseFolded();
            view_ = folded_;
        }
    }

    QStringView view() const { return view_; }

private:
    char16_t buffer_[64];
    QString folded_;
    QStringView view_;
};

quint32 HashOf(QStringView key)
{
    const quint64 hash = TextHash(key);
    return quint32(hash ^ (hash >> 32));
}

size_t SlotsFor(qsizetype keys)
{
    // At most half full, so a probe mostly ends at its first slot.
    return std::bit_ceil(size_t(std::max<qsizetype>(keys, 4)) * 2);
}

// -0 and 0 are one value.
double Normalized(double value)
{
    return value + 0.0;
}

quint64 HashOf(double value)
{
    quint64 bits = std::bit_cast<quint64>(value);
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    return bits;
}

} // namespace

void EmployeeIndex::TextKeys::reset(qsizetype keys)
{
    slots_.assign(SlotsFor(keys), Slot{});
    mask_ = slots_.size() - 1;
    keys_.clear();
}

bool EmployeeIndex::TextKeys::matches(const Slot& slot, quint32 hash, QStringView key) const
{
    if (slot.hash != hash || slot.length != quint32(key.size()))
        return false;
    const char16_t* units = slot.length <= InlineUnits ? slot.units : keys_.data() + slot.storedAt;
    return std::memcmp(units, key.utf16(), size_t(key.size()) * sizeof(char16_t)) == 0;
}

void EmployeeIndex::TextKeys::add(const QString& key, qint32 row)
{
    if (key.isEmpty())
        return;
    const FoldedKey folded(key);
    const QStringView text = folded.view();
    const quint32 hash = HashOf(text);
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
        Slot& slot = slots_[at];
        if (slot.row >= 0) {
            if (matches(slot, hash, text))
                return;
            continue;
        }
        slot.hash = hash;
        slot.row = row;
        slot.length = quint32(text.size());
        if (text.size() <= InlineUnits) {
            std::memcpy(slot.units, text.utf16(), size_t(text.size()) * sizeof(char16_t));
        } else {
            slot.storedAt = quint32(keys_.size());
            keys_.insert(keys_.end(), text.utf16(), text.utf16() + text.size());
        }
        return;
    }
}

qint32 EmployeeIndex::TextKeys::find(const QString& key) const
{
    if (key.isEmpty() || slots_.empty())
        return -1;
    const FoldedKey folded(key);
    const QStringView text = folded.view();
    const quint32 hash = HashOf(text);
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        if (slot.row < 0)
            return -1;
        if (matches(slot, hash, text))
            return slot.row;
    }
}

void EmployeeIndex::NumberKeys::reset(qsizetype keys)
{
    slots_.assign(SlotsFor(keys), Slot{});
    mask_ = slots_.size() - 1;
}

void EmployeeIndex::NumberKeys::add(double value, qint32 row)
{
    value = Normalized(value);
    for (size_t at = HashOf(value) & mask_;; at = (at + 1) & mask_) {
        Slot& slot = slots_[at];
        if (slot.row >= 0) {
            if (slot.value == value)
                return;
            continue;
        }
        slot = {value, row};
        return;
    }
}

qint32 EmployeeIndex::NumberKeys::find(double value) const
{
    if (slots_.empty())
        return -1;
    value = Normalized(value);
    for (size_t at = HashOf(value) & mask_;; at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        if (slot.row < 0)
            return -1;
        if (slot.value == value)
            return slot.row;
    }
}

qint32 EmployeeIndex::firstWithBadge(const QString& key)
{
    refresh();
    return badges_.find(key);
}

qint32 EmployeeIndex::firstWithIdNumber(const QString& key)
{
    refresh();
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
    if (built_ && revision_ == table_.revision() && count_ == table_.EmployeeCount)
        return;
    built_ = true;
    revision_ = table_.revision();
    count_ = std::max(table_.EmployeeCount, qint32(0));
    for (TextKeys* keys : {&badges_, &idNumbers_, &fullNames_})
        keys->reset(count_);
    badgeValues_.reset(count_);
    // From row 0 down, so that of equal keys the lowest row stays.
    for (qint32 row = 0; row < count_; ++row) {
        const EmployeeRecord& e = table_[row];
        badges_.add(e.EmployeeBadge, row);
        idNumbers_.add(GetIdNumber(e.EmployeeId), row);
        fullNames_.add(e.EmployeeFullName, row);
        if (const std::optional<double> value = ReadWholeNumber(e.EmployeeBadge))
            badgeValues_.add(*value, row);
    }
}
