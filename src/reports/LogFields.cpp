#include "reports/LogFields.h"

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

bool IsFullName(QStringView fullName, QStringView lastName, QStringView firstName)
{
    return fullName.size() == lastName.size() + 2 + firstName.size() && fullName.startsWith(lastName)
        && fullName.mid(lastName.size(), 2) == u", " && fullName.endsWith(firstName);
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

QDate LogDateReader::read(QStringView text)
{
    if (cached_ && text == lastText_)
        return lastDate_;
    lastText_ = text.toString();
    const std::optional<QDate> date = ReadMdyDate(lastText_, today_);
    lastDate_ = date.value_or(QDate());
    outOfRange_ = date && !date->isValid();
    cached_ = true;
    return lastDate_;
}
