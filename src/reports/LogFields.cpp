#include "reports/LogFields.h"

#include "core/EmployeeIndex.h"
#include "platform/TextRoutines.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// What trimmed() leaves of the text, found in place: the fields of a line are
// split for every line of the log, and two calls for each cost more than the
// few characters they look at.
QStringView TrimmedSpan(const QChar* begin, const QChar* end)
{
    while (begin < end && begin->isSpace())
        ++begin;
    while (end > begin && end[-1].isSpace())
        --end;
    return QStringView(begin, end);
}

} // namespace

bool ParseField(QStringView& toParse, QStringView& parsed, QChar delim)
{
    const QChar* const begin = toParse.begin();
    const QChar* const end = toParse.end();
    const QChar* const at = std::find(begin, end, delim);
    if (at == end || at == begin) {
        parsed = {};
        return false;
    }
    parsed = TrimmedSpan(begin, at);
    toParse = TrimmedSpan(at + 1, end);
    return true;
}

bool ParseField(QLatin1StringView& toParse, QLatin1StringView& parsed, QChar delim)
{
    const char* const begin = toParse.data();
    const char* const end = begin + toParse.size();
    const auto* at = toParse.isEmpty()
                         ? nullptr
                         : static_cast<const char*>(std::memchr(begin, delim.unicode(), size_t(toParse.size())));
    if (at == nullptr || at == begin) {
        parsed = {};
        return false;
    }
    parsed = LeadingLogFields::Trimmed(QLatin1StringView(begin, at));
    toParse = LeadingLogFields::Trimmed(QLatin1StringView(at + 1, end));
    return true;
}

QStringView LogFieldCursor::next()
{
    if (ended_)
        return {};
    const QChar* const begin = rest_.begin();
    const QChar* const end = rest_.end();
    const QChar* const comma = std::find(begin, end, u',');
    if (comma == end) {
        ended_ = true;
        return TrimmedSpan(begin, end);
    }
    rest_ = QStringView(comma + 1, end);
    return TrimmedSpan(begin, comma);
}

SelectedFullName::SelectedFullName(const QString& fullName) : fullName_(fullName)
{
    for (const QChar c : fullName)
        asciiOnly_ = asciiOnly_ && c.unicode() < 0x80;
    if (asciiOnly_)
        ascii_ = fullName.toStdString();
}

LogNameRows::LogNameRows(EmployeeIndex& index) : index_(index), slots_(512) {}

namespace {

// Four character codes of a name from where they stand, 16 bits each, the same
// word for a line's bytes and its decoded text: names are hashed and compared a
// word at a time, the lookup of nearly every line of a month costing otherwise
// a multiplication and a comparison for each character.
quint64 FourCodes(const char* at)
{
    quint32 bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    quint64 codes = bytes;
    codes = (codes | codes << 16) & 0x0000ffff0000ffffULL;
    return (codes | codes << 8) & 0x00ff00ff00ff00ffULL;
}
quint64 FourCodes(const QChar* at)
{
    quint64 codes;
    std::memcpy(&codes, at, sizeof codes);
    return codes;
}
quint64 FourCodes(const char16_t* at)
{
    return FourCodes(reinterpret_cast<const QChar*>(at));
}

quint64 CodeOf(char byte)
{
    return static_cast<unsigned char>(byte);
}
quint64 CodeOf(QChar c)
{
    return c.unicode();
}
quint64 CodeOf(char16_t unit)
{
    return unit;
}

// The last fewer than four codes of a name, in the same places as FourCodes'.
template <typename Character>
quint64 LastCodes(const Character* at, qsizetype count)
{
    quint64 codes = 0;
    for (qsizetype i = 0; i < count; ++i)
        codes |= CodeOf(at[i]) << (16 * i);
    return codes;
}

quint64 MixIn(quint64 hash, quint64 codes)
{
    return std::rotl((hash ^ codes) * 0x9e3779b97f4a7c15ULL, 29);
}

template <typename View>
quint64 HashOfCodes(View text, quint64 hash)
{
    const auto* const at = text.data();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4)
        hash = MixIn(hash, FourCodes(at + i));
    // The size parts the last from the first name.
    return MixIn(hash, LastCodes(at + i, size - i) ^ quint64(size) << 48);
}

// Whether the stored units are the text's characters.
template <typename View>
bool SameCodes(const char16_t* units, View text)
{
    const auto* const at = text.data();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4)
        if (FourCodes(units + i) != FourCodes(at + i))
            return false;
    return LastCodes(units + i, size - i) == LastCodes(at + i, size - i);
}

} // namespace

template <typename View>
bool LogNameRows::holds(const Slot& slot, View last, View first) const
{
    if (slot.lastSize != quint32(last.size()) || slot.firstSize != quint32(first.size()))
        return false;
    const char16_t* units = units_.data() + slot.unitsAt;
    return SameCodes(units, last) && SameCodes(units + last.size(), first);
}

template <typename View>
qint32 LogNameRows::rowOf(const BasicLogTestRecord<View>& record)
{
    // Any hash of the characters does: it is kept only in these slots.
    const quint64 hash = HashOfCodes(record.firstName, HashOfCodes(record.lastName, 0));
    const Slot& slot = slots_.probe(
        hash, [&](const Slot& at) { return at.nameHash == hash && holds(at, record.lastName, record.firstName); });
    return slot.empty() ? firstRowOf(record.nameKey(), record.lastName.size(), hash) : slot.row;
}

template qint32 LogNameRows::rowOf(const BasicLogTestRecord<QStringView>&);
template qint32 LogNameRows::rowOf(const BasicLogTestRecord<QLatin1StringView>&);

qint32 LogNameRows::firstRowOf(QString key, qsizetype lastSize, quint64 hash)
{
    const qint32 row = index_.firstWithFullName(key);
    // The key is "last, first": its units are kept without the comma and blank.
    const QStringView last = QStringView(key).left(lastSize);
    const QStringView first = QStringView(key).sliced(lastSize + 2);
    slots_.add(hash, Slot{hash, row, quint32(units_.size()), quint32(last.size()), quint32(first.size())});
    units_.insert(units_.end(), last.utf16(), last.utf16() + last.size());
    units_.insert(units_.end(), first.utf16(), first.utf16() + first.size());
    return row;
}

std::optional<LogTestRecord> ReadLogTestRecord(QStringView line)
{
    LogFieldCursor fields(line);
    LogTestRecord record;
    record.lastName = fields.next();
    if (record.lastName.isEmpty() || record.lastName == u"*")
        return std::nullopt;
    for (QStringView* field : {&record.firstName, &record.id, &record.date, &record.time}) {
        if (fields.atEnd())
            return std::nullopt;
        *field = fields.next();
    }
    if (fields.atEnd())
        return std::nullopt;
    record.wrist = fields.next();
    if (record.isComFail() || record.isExit())
        return record;
    if (fields.atEnd())
        return std::nullopt;
    record.left = fields.next();
    if (fields.atEnd())
        return std::nullopt;
    record.right = fields.next();
    return record;
}

std::optional<LeadingLogTestRecord> ReadLogTestRecord(const LeadingLogFields& leading)
{
    using enum LeadingLogFields::Field;
    if (!IsLogTestRecord(leading))
        return std::nullopt;
    LeadingLogTestRecord record{leading.lastName(), leading.firstName(),  leading.id(), leading.date(),
                                leading.time(),     leading.field(Wrist), {},           {}};
    if (record.isComFail() || record.isExit())
        return record;
    record.left = leading.field(Left);
    record.right = leading.field(Right);
    return record;
}

bool RepeatedFieldText::repeats(QStringView text)
{
    if (taken_ && text == text_)
        return true;
    text_ = text.toString();
    taken_ = true;
    bytesTaken_ = withBlanksTaken_ = false;
    return false;
}

void RepeatedFieldText::take(QLatin1StringView text)
{
    text_ = text;
    bytes_.assign(text.data(), size_t(text.size()));
    taken_ = bytesTaken_ = true;
    withBlanksTaken_ = false;
}

QDate LogDateReader::readTaken()
{
    const std::optional<QDate> date = ReadMdyDate(last_.text(), today_);
    lastDate_ = date.value_or(QDate());
    outOfRange_ = date && !date->isValid();
    return lastDate_;
}

QDate LogDateReader::read(QStringView text)
{
    return last_.repeats(text) ? lastDate_ : readTaken();
}
