#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// The pieces of a LOG.TXT line as the reports split it. A line is "last, first
// , ID, date, time" and then three statuses and three readings, or the word
// ComFail or Out followed by "*" fields; blanks around a field are not part of it.

// Splits the first field off toParse at delim: the text before it, trimmed, goes
// to parsed and toParse keeps the trimmed text after it. False, with parsed
// empty and toParse unchanged, when delim is missing or comes first.
bool ParseField(QStringView& toParse, QStringView& parsed, QChar delim);

// The comma-separated fields of one line, each trimmed; past the last field
// every field is empty.
class LogFieldCursor {
public:
    explicit LogFieldCursor(QStringView line)
        : rest_(line)
    {
    }

    QStringView next();
    bool atEnd() const { return ended_; }

private:
    QStringView rest_;
    bool ended_ = false;
};

// fullName is exactly "last, first".
bool IsFullName(QStringView fullName, QStringView lastName, QStringView firstName);

// The fields of a line that the per-employee reports judge.
struct LogTestRecord {
    QStringView lastName;
    QStringView firstName;
    QStringView id;
    QStringView date;
    QStringView time;
    QStringView wrist;
    QStringView left;  // empty on a ComFail or Out line
    QStringView right;

    bool isComFail() const { return wrist == u"ComFail"; }
    bool isExit() const { return wrist == u"Out"; }
    // "last, first", the key the employee's full name is matched by.
    QString nameKey() const;
};

// The test record of a line; nullopt for a line that is none: a blank line, a
// last name of "*", or a short or damaged line missing a field up to the wrist
// status (or, on a test line, the two foot statuses). Each line stands alone.
std::optional<LogTestRecord> ReadLogTestRecord(QStringView line);

// The letter of a strap verdict: "Wok" gives "g", "Wlo" "L" and "Whi" "H" for
// strap "W" (the same with "L" and "R"); any other status leaves the letter.
void ApplyStrapVerdict(QChar& letter, QStringView status, QChar strap);

// Month-first dates of the log: consecutive lines mostly share their date, so
// the last text read is remembered.
class LogDateReader {
public:
    explicit LogDateReader(const QDate& today)
        : today_(today)
    {
    }

    // Invalid when the text is no date.
    QDate read(QStringView text);
    // The text holds month, day and year but they make no date the system can
    // hold (years past 9999); the log reports stop on such a date.
    bool lastWasOutOfRange() const { return outOfRange_; }

private:
    QDate today_;
    QString lastText_;
    QDate lastDate_;
    bool outOfRange_ = false;
    bool cached_ = false;
};
