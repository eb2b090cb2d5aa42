#include "reports/LogFields.h"

#include "core/EmployeeIndex.h"
#include "platform/TextRoutines.h"

bool ParseField(QStringView& toParse, QStringView& parsed, QChar delim)
{
    const qsizetype at = toParse.indexOf(delim);
    if (at < 1) {
        parsed = {};
        return false;
    }
    parsed = toParse.left(at).trimmed();
    toParse = toParse.mid(at + 1).trimmed();
    return true;
}

QStringView LogFieldCursor::next()
{
    if (ended_)
        return {};
    const qsizetype comma = rest_.indexOf(u',');
    if (comma < 0) {
        ended_ = true;
        return rest_.trimmed();
    }
    const QStringView field = rest_.left(comma).trimmed();
    rest_ = rest_.mid(comma + 1);
    return field;
}

SelectedFullName::SelectedFullName(const QString& fullName)
    : fullName_(fullName)
{
    for (const QChar c : fullName)
        asciiOnly_ = asciiOnly_ && c.unicode() < 0x80;
    if (asciiOnly_)
        ascii_ = fullName.toStdString();
}

QString LogTestRecord::nameKey() const
{
    QString key;
    key.reserve(lastName.size() + 2 + firstName.size());
    key += lastName;
    key += u", ";
    key += firstName;
    return key;
}

namespace {

// FNV-1a over the UTF-16 units, which a name split in two hashes alike to its whole.
size_t HashOfUnits(size_t hash, QStringView text)
{
    for (const QChar unit : text)
        hash = (hash ^ unit.unicode()) * 1099511628211ULL;
    return hash;
}

constexpr size_t HashStart = 14695981039346656037ULL;

} // namespace

size_t LogNameRows::Hash::operator()(const Name& name) const
{
    return HashOfUnits(HashOfUnits(HashOfUnits(HashStart, name.last), u", "), name.first);
}

size_t LogNameRows::Hash::operator()(const QString& key) const
{
    return HashOfUnits(HashStart, key);
}

qint32 LogNameRows::rowOf(const LogTestRecord& record)
{
    const Name name{record.lastName, record.firstName};
    const auto found = rows_.find(name);
    if (found != rows_.end())
        return found->second;
    QString key = record.nameKey();
    const qint32 row = index_.firstWithFullName(key);
    rows_.emplace(std::move(key), row);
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

bool IsLogTestRecord(const LeadingLogFields& leading)
{
    using namespace Qt::StringLiterals;
    if (leading.lastName().isEmpty() || leading.lastName() == "*"_L1 || leading.rest.isNull())
        return false;
    const QLatin1StringView wrist = LeadingLogFields::Trimmed(
        leading.restCommas > 0 ? leading.rest.left(leading.restCommaAt[0]) : leading.rest);
    if (wrist == "ComFail"_L1 || wrist == "Out"_L1)
        return true;
    return leading.restCommas >= 2;
}

void ApplyStrapVerdict(QChar& letter, QStringView status, QChar strap)
{
    if (status.size() != 3 || status[0] != strap)
        return;
    const QStringView verdict = status.mid(1);
    if (verdict == u"ok")
        letter = u'g';
    else if (verdict == u"lo")
        letter = u'L';
    else if (verdict == u"hi")
        letter = u'H';
}

bool RepeatedFieldText::repeats(QStringView text)
{
    if (taken_ && text == text_)
        return true;
    text_ = text.toString();
    taken_ = true;
    bytesTaken_ = false;
    return false;
}

void RepeatedFieldText::take(QLatin1StringView text)
{
    text_ = text;
    bytes_.assign(text.data(), size_t(text.size()));
    taken_ = bytesTaken_ = true;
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
