#include "reports/LogFields.h"

#include "core/EmployeeIndex.h"
#include "platform/TextRoutines.h"

#include <algorithm>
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

template <typename View>
bool LogNameRows::holds(const Slot& slot, View last, View first) const
{
    if (slot.lastSize != quint32(last.size()) || slot.firstSize != quint32(first.size()))
        return false;
    const char16_t* units = units_.data() + slot.unitsAt;
    const auto same = [&](View text) {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (*units++ != QChar(text[i]).unicode())
                return false;
        return true;
    };
    return same(last) && same(first);
}

template <typename View>
qint32 LogNameRows::rowOf(const BasicLogTestRecord<View>& record)
{
    // The hash of "last, first", as the name's whole text would hash.
    const quint64 hash = TextHash(record.firstName, TextHash(QLatin1StringView(", "), TextHash(record.lastName)));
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
