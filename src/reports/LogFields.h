#pragma once

#include "core/OpenSlots.h"
#include "platform/TextFile.h"
#include "reports/LogFileReader.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EmployeeIndex;

// The pieces of a LOG.TXT line as the reports split it. A line is "last, first
// , ID, date, time" and then three statuses and three readings, or the word
// ComFail or Out followed by "*" fields; blanks around a field are not part of it.

// Splits the first field off toParse at delim: the text before it, trimmed, goes
// to parsed and toParse keeps the trimmed text after it. False, with parsed
// empty and toParse unchanged, when delim is missing or comes first.
bool ParseField(QStringView& toParse, QStringView& parsed, QChar delim);
// The same in an ASCII line's bytes; delim is ASCII.
bool ParseField(QLatin1StringView& toParse, QLatin1StringView& parsed, QChar delim);

// The comma-separated fields of one line, each trimmed; past the last field
// every field is empty.
class LogFieldCursor {
public:
    explicit LogFieldCursor(QStringView line) : rest_(line) {}

    QStringView next();
    bool atEnd() const { return ended_; }

private:
    QStringView rest_;
    bool ended_ = false;
};

// fullName is exactly "last, first".
// The names may be views into a decoded line or into an ASCII line's bytes.
template <typename Name>
bool IsFullName(QStringView fullName, Name lastName, Name firstName)
{
    return fullName.size() == lastName.size() + 2 + firstName.size() && fullName.startsWith(lastName)
           && fullName.mid(lastName.size(), 2) == u", " && fullName.endsWith(firstName);
}

// Whether two runs of bytes of the same size are alike.
inline bool SameBytes(const char* one, const char* other, qsizetype size)
{
    for (; size >= 8; size -= 8, one += 8, other += 8) {
        quint64 word;
        quint64 otherWord;
        std::memcpy(&word, one, sizeof word);
        std::memcpy(&otherWord, other, sizeof otherWord);
        if (word != otherWord)
            return false;
    }
    for (; size > 0; --size)
        if (*one++ != *other++)
            return false;
    return true;
}

// The one employee a report is asked for, by "last, first", matched against the
// names of many lines. An ASCII line's names are compared as bytes with the
// name's own, which a name with other characters never equals.
class SelectedFullName {
public:
    explicit SelectedFullName(const QString& fullName);

    // No name: every employee is asked for.
    bool isEmpty() const { return fullName_.isEmpty(); }
    bool matches(QStringView lastName, QStringView firstName) const
    {
        return IsFullName(fullName_, lastName, firstName);
    }
    // Asked of nearly every line: the bytes are compared here, eight at a time, without a call.
    bool matches(QLatin1StringView lastName, QLatin1StringView firstName) const
    {
        const qsizetype last = lastName.size();
        const char* const name = ascii_.data();
        return asciiOnly_ && qsizetype(ascii_.size()) == last + 2 + firstName.size()
               && SameBytes(name, lastName.data(), last) && name[last] == ',' && name[last + 1] == ' '
               && SameBytes(name + last + 2, firstName.data(), firstName.size());
    }

private:
    QString fullName_;
    std::string ascii_;
    bool asciiOnly_ = true;
};

// Whether a field is the ASCII word, told without a call: asked of nearly every line.
template <typename View>
bool IsWord(View field, std::string_view word)
{
    if (field.size() != qsizetype(word.size()))
        return false;
    for (qsizetype i = 0; i < field.size(); ++i)
        if (QChar(field[i]).unicode() != static_cast<unsigned char>(word[size_t(i)]))
            return false;
    return true;
}

// The fields of a line that the per-employee reports judge: views into its
// decoded text or, for an ASCII line, into its bytes.
template <typename View>
struct BasicLogTestRecord {
    View lastName;
    View firstName;
    View id;
    View date;
    View time;
    View wrist;
    View left; // empty on a ComFail or Out line
    View right;

    bool isComFail() const { return IsWord(wrist, "ComFail"); }
    bool isExit() const { return IsWord(wrist, "Out"); }
    // "last, first", the key the employee's full name is matched by.
    QString nameKey() const
    {
        QString key;
        key.reserve(lastName.size() + 2 + firstName.size());
        key += lastName;
        key += QLatin1StringView(", ");
        key += firstName;
        return key;
    }
};
using LogTestRecord = BasicLogTestRecord<QStringView>;
using LeadingLogTestRecord = BasicLogTestRecord<QLatin1StringView>;

// The table rows of the names in the log's records, each distinct name looked
// up in the employee index once (a report reads many lines of each person). The
// names are kept in open slots and one store of their characters, looked up by
// their bytes or their decoded text alike, so that a lookup of a known name reads
// two places in memory.
class LogNameRows {
public:
    explicit LogNameRows(EmployeeIndex& index);

    // The lowest row whose full name is the record's "last, first"; -1 for none.
    template <typename View>
    qint32 rowOf(const BasicLogTestRecord<View>& record);

private:
    static constexpr qint32 Unused = -2;
    struct Slot {
        quint64 nameHash = 0;
        qint32 row = Unused;
        quint32 unitsAt = 0; // of the last name in units_, the first name after it
        quint32 lastSize = 0;
        quint32 firstSize = 0;
        bool empty() const { return row == Unused; }
        quint64 hash() const { return nameHash; }
    };

    template <typename View>
    bool holds(const Slot& slot, View last, View first) const;
    // A name not looked up before.
    qint32 firstRowOf(QString key, qsizetype lastSize, quint64 hash);

    EmployeeIndex& index_;
    OpenSlots<Slot> slots_;
    std::vector<char16_t> units_;
};

// The test record of a line; nullopt for a line that is none: a blank line, a
// last name of "*", or a short or damaged line missing a field up to the wrist
// status (or, on a test line, the two foot statuses). Each line stands alone.
std::optional<LogTestRecord> ReadLogTestRecord(QStringView line);

namespace LogRecordDetail {

// The last name of a record is neither empty nor "*": told from its first byte
// for a name that begins with neither a blank nor "*".
inline bool HasRecordLastName(const LeadingLogFields& leading)
{
    const char first = leading.line.front();
    if (first > ' ' && first != '*' && first != ',')
        return true;
    const QLatin1StringView lastName = leading.lastName();
    return !lastName.isEmpty() && !IsWord(lastName, "*");
}

// A wrist status that makes a record without foot statuses.
inline bool IsStatusWithoutFeet(QLatin1StringView wrist)
{
    return IsWord(wrist, "ComFail") || IsWord(wrist, "Out");
}

} // namespace LogRecordDetail

// Whether ReadLogTestRecord takes an ASCII line, told from its leading fields
// found through the whole line. Inlined: a report may ask it of every line.
inline bool IsLogTestRecord(const LeadingLogFields& leading)
{
    using enum LeadingLogFields::Field;
    if (!leading.has(Wrist) || !LogRecordDetail::HasRecordLastName(leading))
        return false;
    return leading.has(Right) || LogRecordDetail::IsStatusWithoutFeet(leading.field(Wrist));
}
// The same told of a line whose leading fields were found only through its time,
// ASCII that far: the bytes after them are looked at only as far as it takes.
// Any byte decodes to a comma only from a comma, so the commas alone tell a line
// with both foot statuses; a shorter line is told by its wrist status, and is left
// undecided (nullopt) when that status is past ASCII. Inlined, as IsLogTestRecord.
inline std::optional<bool> IsLogTestRecordThroughTime(const LeadingLogFields& leading)
{
    using enum LeadingLogFields::Field;
    if (leading.commas <= Time || !LogRecordDetail::HasRecordLastName(leading))
        return false; // no wrist status, or no last name of a record
    const char* const wrist = leading.line.data() + leading.commaAt[Time] + 1;
    const char* const end = leading.line.data() + leading.line.size();
    const char* const wristEnd = std::find(wrist, end, ',');
    if (wristEnd != end && std::find(wristEnd + 1, end, ',') != end)
        return true;
    if (!IsAsciiLine(QByteArrayView(wrist, wristEnd)))
        return std::nullopt;
    return LogRecordDetail::IsStatusWithoutFeet(LeadingLogFields::Trimmed(QLatin1StringView(wrist, wristEnd)));
}
// The same record of an ASCII line, read from its leading fields and bytes.
std::optional<LeadingLogTestRecord> ReadLogTestRecord(const LeadingLogFields& leading);

// The letter of a strap verdict: "Wok" gives "g", "Wlo" "L" and "Whi" "H" for
// strap "W" (the same with "L" and "R"); any other status leaves the letter.
// The letter is a character, or an ASCII byte of a grid that holds only these.
template <typename Letter, typename View>
void ApplyStrapVerdict(Letter& letter, View status, QChar strap)
{
    if (status.size() != 3 || QChar(status[0]) != strap)
        return;
    const QChar first(status[1]);
    const QChar second(status[2]);
    if (first == u'o' && second == u'k')
        letter = Letter(u'g');
    else if (first == u'l' && second == u'o')
        letter = Letter(u'L');
    else if (first == u'h' && second == u'i')
        letter = Letter(u'H');
}

// The last text of a field that consecutive lines mostly repeat (their date),
// so that a reader works a text out once. A field found in a line's bytes is
// compared as bytes, without decoding.
class RepeatedFieldText {
public:
    // True when text is the one taken last; otherwise it is taken.
    bool repeats(QStringView text);
    // Asked of nearly every line of a log, so the usual repeat is told here, without a call.
    bool repeats(QLatin1StringView text)
    {
        if (bytesTaken_ && SameFieldBytes(text, bytes_))
            return true;
        take(text);
        return false;
    }
    // The same for a field of a line's bytes with its blanks: a field that repeats
    // blanks and all is told before it is trimmed.
    bool repeatsWithBlanks(QLatin1StringView field)
    {
        if (withBlanksTaken_ && SameFieldBytes(field, withBlanks_))
            return true;
        const bool repeated = repeats(LeadingLogFields::Trimmed(field));
        withBlanks_.assign(field.data(), size_t(field.size()));
        withBlanksTaken_ = true;
        return repeated;
    }
    // The text taken last.
    QStringView text() const { return text_; }

private:
    static bool SameFieldBytes(QLatin1StringView text, const std::string& held)
    {
        const qsizetype size = text.size();
        if (size != qsizetype(held.size()))
            return false;
        if (size < 8 || size > 16)
            return std::memcmp(text.data(), held.data(), size_t(size)) == 0;
        // A date's ten bytes: the first eight and the last eight, overlapping.
        const auto word = [](const char* at) {
            quint64 value;
            std::memcpy(&value, at, sizeof value);
            return value;
        };
        return word(text.data()) == word(held.data()) && word(text.data() + size - 8) == word(held.data() + size - 8);
    }
    void take(QLatin1StringView text);

    QString text_;
    std::string bytes_;      // the same text, when it came as bytes
    std::string withBlanks_; // and the field it was trimmed from, when it came so
    bool taken_ = false;
    bool bytesTaken_ = false;
    bool withBlanksTaken_ = false;
};

// Month-first dates of the log: consecutive lines mostly share their date, so
// the last text read is remembered.
class LogDateReader {
public:
    explicit LogDateReader(const QDate& today) : today_(today) {}

    // Invalid when the text is no date.
    QDate read(QStringView text);
    // The same for a field found in a line's bytes, decoded only when it differs from the last.
    QDate read(QLatin1StringView text) { return last_.repeats(text) ? lastDate_ : readTaken(); }
    // The same for such a field with its blanks, trimmed only when it differs from the last.
    QDate readWithBlanks(QLatin1StringView field) { return last_.repeatsWithBlanks(field) ? lastDate_ : readTaken(); }
    // The text holds month, day and year but they make no date the system can
    // hold (years past 9999); the log reports stop on such a date.
    bool lastWasOutOfRange() const { return outOfRange_; }

private:
    // The date of the text just taken.
    QDate readTaken();

    QDate today_;
    RepeatedFieldText last_;
    QDate lastDate_;
    bool outOfRange_ = false;
};
