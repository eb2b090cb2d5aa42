/*
 * Converts the schedule between lines of text and ScheduleEntry records. ParseScheduleText makes
 * one entry per line, comments included, and stops at the first line it cannot accept;
 * ParseTaskLine peels the words of a task line off from the left. FormatScheduleText writes the
 * same fields back in padded columns, and ScheduleFileBytes turns the text, edited or not, into
 * the bytes of the file. The columns are for the eye only: the reader goes by blanks, so each
 * field but the last must stay a single word.
 */
#include "scheduler/ScheduleFile.h"

#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "reports/ReportPrompts.h"

#include <QTime>

#include <cmath>
#include <iterator>
#include <limits>

namespace {

struct DayCode {
    qint16 bit;
    const char16_t* found; // searched for, in lower case, anywhere in the days word
    const char16_t* written;
};

// clang-format off
constexpr DayCode DayCodes[] = {
    {1, u"mo", u"Mo"},   {2, u"tu", u"Tu"},  {4, u"we", u"We"},   {8, u"th", u"Th"}, {16, u"fr", u"Fr"},
    {32, u"sa", u"Sa"},  {64, u"su", u"Su"}, {128, u"fi", u"Fi"}, {256, u"la", u"La"},
};
// clang-format on

struct TaskWord {
    // The codes have gaps, so the table is searched by code and not indexed with it.
    qint16 code;
    const char16_t* beginning; // the two letters that name it, in lower case
    const char16_t* written;
};

// clang-format off
constexpr TaskWord TaskWords[] = {
    {1, u"ex", u"Exception"},    {2, u"ce", u"Certificate"}, {3, u"da", u"DailyLog"},
    {4, u"mo", u"Monthly"},      {5, u"va", u"Vacation"},    {6, u"lo", u"LogSort"},
    {7, u"ge", u"GetNames"},     {8, u"se", u"SendNames"},   {9, u"m1", u"M1Task"},
    {10, u"m2", u"M2Task"},      {11, u"m3", u"M3Task"},     {12, u"m4", u"M4Task"},
    {13, u"m5", u"M5Task"},      {18, u"2e", u"2Exception"}, {19, u"tr", u"Training"},
    {20, u"up", u"Update"},      {21, u"ba", u"BackupNames"},
};
// clang-format on

// Splits off the word before the first blank; the rest loses its blanks at both ends.
// False, leaving both alone, when the text holds no blank.
bool SplitWord(QStringView text, QStringView& word, QStringView& rest)
{
    // The text is a view passed by value, so callers may give the same variable as text and rest.
    // The results point into the caller's string and copy nothing.
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return false;
    word = text.left(blank);
    rest = TrimBlanks(text.mid(blank + 1));
    return true;
}

qint16 DayBitsOf(QStringView word)
{
    const QString lower = word.toString().toLower();
    qint16 bits = 0;
    // The codes may run together in any order and case: "MoWeFr" gives 1 + 4 + 16 = 21. Letters
    // that match no code are ignored.
    for (const DayCode& day : DayCodes)
        if (lower.contains(QStringView(day.found)))
            bits |= day.bit;
    return bits;
}

qint16 TaskTypeOf(QStringView word)
{
    const QString lower = word.toString().toLower();
    // No two beginnings are alike, so the order of the table does not affect the result. "exc" and
    // "Exception" both give 1.
    for (const TaskWord& task : TaskWords)
        if (lower.startsWith(QStringView(task.beginning)))
            return task.code;
    return 0;
}

QString LineNumberText(int index)
{
    // Entries count from 0 but messages count lines from 1. One entry is made for each line,
    // comments too, so the two stay in step.
    return u' ' + QString::number(index + 1);
}

bool Fits16Bits(double value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

// "hh:mm" of hours × 100 + minutes; minutes above 59 are written as read, so the
// file keeps what the supervisor wrote (the scheduler carries them into the hour).
QString TaskTimeText(qint16 taskTime)
{
    // 905 becomes "09:05" and 5 becomes "00:05".
    return QStringLiteral("%1:%2").arg(taskTime / 100, 2, 10, QChar(u'0')).arg(taskTime % 100, 2, 10, QChar(u'0'));
}

// A last time read from the file stays text; one that reads as a time shows as hh:mm.
QString LastTimeText(const QString& lastTime)
{
    // The form with seconds is tried first: "8:5:30" becomes "08:05", while a text that fits
    // neither form is returned unchanged.
    for (const char16_t* format : {u"H:m:s", u"H:m"}) {
        const QTime time = QTime::fromString(lastTime, QStringView(format));
        if (time.isValid())
            return time.toString(u"hh:mm");
    }
    return lastTime;
}

void PadTo(QString& line, qsizetype width)
{
    if (line.size() < width)
        line += QString(width - line.size(), u' ');
}

QString TaskLine(const ScheduleEntry& entry, const QLocale& locale)
{
    QString line;
    for (const DayCode& day : DayCodes)
        if (entry.TaskDays & day.bit)
            line += QStringView(day.written);
    line += u' ';
    // PadTo never cuts, so a long field pushes the later ones to the right. The blank is added
    // before padding for that reason: all nine day codes take 18 characters, past column 15, and
    // still end in the blank the reader splits on.
    PadTo(line, 15);
    line += TaskTimeText(entry.TaskTime) + u' ';
    const QString word = ReportTaskWord(entry.TaskType);
    if (!word.isEmpty())
        line += word.leftJustified(12);
    // The longest task words have 11 characters, so the padding to 12 leaves at least one blank
    // before the work group.
    line += entry.TaskWorkGroup + u' ';
    PadTo(line, 42);
    line += entry.TaskEmail + u' ';
    // Date and time are written only as a pair, because the reader takes them only as a pair.
    if (entry.TaskLastDate.isValid() && !entry.TaskLastTime.isEmpty()) {
        PadTo(line, 56);
        line += locale.toString(entry.TaskLastDate, LastExecutedDateFormat(locale)) + u' '
                + LastTimeText(entry.TaskLastTime);
    }
    return line;
}

// Reads steps 4 to 8 of one task line into entry. False with the failure set when the line stops the read.
bool ParseTaskLine(QStringView line, int index, const QLocale& locale, const QDate& today, ScheduleEntry& entry,
                   ScheduleReading& reading)
{
    const auto fail = [&](ScheduleReading::Failure failure, const QString& message) {
        reading.failure = failure;
        reading.message = message;
        return false;
    };
    const auto parseFailure = [&](const char16_t* text) {
        return fail(ScheduleReading::Failure::Parse, QString::fromUtf16(text) + LineNumberText(index));
    };

    QStringView word;
    QStringView rest;
    if (!SplitWord(line, word, rest))
        return true; // a one-word line: a task that never runs
    entry.TaskDays = DayBitsOf(word);
    if (entry.TaskDays == 0)
        return parseFailure(u"Did not find a legitimate day in line ");

    QStringView timeWord;
    if (!SplitWord(rest, timeWord, rest))
        return true; // days and a time only: no report
    const qsizetype colon = timeWord.indexOf(u':');
    // Refuses a word without a colon and also one that begins with it, such as ":30".
    if (colon <= 0)
        return parseFailure(u"Did not find a time in line ");
    const double hours = ReadLeadingNumber(timeWord.left(colon));
    // "8:30" becomes 8 * 100 + 30 = 830. Only the combined number is checked against 2359, so
    // "8:75" is accepted as 875 and later counts as 9:15.
    const double time = RoundHalfEven(hours * 100 + ReadLeadingNumber(timeWord.mid(colon + 1)));
    // Must precede the cast to qint16 below, which could not hold such a value.
    if (!Fits16Bits(hours) || !Fits16Bits(time))
        return fail(ScheduleReading::Failure::Other,
                    QStringLiteral("The time in line") + LineNumberText(index) + QStringLiteral(" is too large."));
    if (time < 0 || time > 2359)
        return parseFailure(u"Did not find a legitimate time in line ");
    entry.TaskTime = static_cast<qint16>(time);

    QStringView reportWord = rest;
    // When the report word is the last one, rest still holds it and has to be emptied, or it would
    // be read as the work group too.
    if (!SplitWord(rest, reportWord, rest))
        rest = {};
    entry.TaskType = TaskTypeOf(reportWord);
    if (entry.TaskType == 0)
        return parseFailure(u"Did not find a report type in line ");

    QStringView workGroup = rest;
    QStringView email;
    // Without a further blank, the whole remainder is the work group and the address stays empty.
    if (SplitWord(rest, workGroup, rest)) {
        email = rest;
        QStringView lastDate;
        // The splits run left to right and stop at the first that fails. With an address but no
        // further word, email keeps the whole remainder; a date without a time after it is passed
        // over. The time is everything that is left, blanks included.
        if (SplitWord(rest, email, rest) && SplitWord(rest, lastDate, rest) && !rest.isEmpty()) {
            const QString dateText = lastDate.toString();
            const QDate date = FixCentury(ReadLocaleDate(locale, dateText, today), dateText, today);
            if (!date.isValid())
                return fail(ScheduleReading::Failure::Other, QStringLiteral("The last executed date ") + dateText
                                                                 + QStringLiteral(" in line") + LineNumberText(index)
                                                                 + QStringLiteral(" is not a date."));
            entry.TaskLastDate = date;
            entry.TaskLastTime = rest.toString();
        }
    }
    // "Mo 8:00 ex" ends with ALL and "no ", which is too short a word for SendEmailTo to mail to.
    entry.TaskWorkGroup = workGroup.isEmpty() ? QStringLiteral("ALL") : workGroup.toString();
    entry.TaskEmail = email.isEmpty() ? QStringLiteral("no ") : email.toString();
    return true;
}

} // namespace

// The reverse of TaskTypeOf. An unknown code gives the empty text, and TaskLine then leaves the
// word out.
QString ReportTaskWord(qint16 taskType)
{
    for (const TaskWord& task : TaskWords)
        if (task.code == taskType)
            return QString::fromUtf16(task.written);
    return {};
}

QString LastExecutedDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A format such as "d. M. yyyy" becomes "d.M.yyyy". With blanks inside, the date would fall
    // apart into several words when the line is read again.
    format.removeIf([](QChar c) { return c.isSpace(); });
    return format;
}

ScheduleReading ParseScheduleText(const QString& text, const QLocale& locale, const QDate& today)
{
    ScheduleReading reading;
    const QStringList lines = SplitTextLines(text);
    for (const QString& rawLine : lines) {
        // Lines beyond the limit are dropped without a failure.
        if (std::ssize(reading.entries) == MaxScheduleEntries)
            break;
        const int index = static_cast<int>(reading.entries.size());
        // Added before it is parsed, so when the line fails, the last entry holds whatever was
        // read up to that point.
        ScheduleEntry& entry = reading.entries.emplace_back();
        const QStringView line = TrimBlanks(rawLine);
        if (line.isEmpty() || line.startsWith(u';')) {
            // An empty line is kept as ";" so that it holds its place in the numbering; it is
            // written back as ";".
            entry.TaskComment = line.isEmpty() ? QStringLiteral(";") : line.toString();
            continue;
        }
        if (!ParseTaskLine(line, index, locale, today, entry, reading))
            return reading;
    }
    // The empty lines a save leaves at the end go again, but the first two entries always stay.
    while (reading.entries.size() > 2 && reading.entries.back().TaskComment == u";")
        reading.entries.pop_back();
    return reading;
}

QString FormatScheduleText(const std::vector<ScheduleEntry>& entries, const QLocale& locale)
{
    QString text;
    for (const ScheduleEntry& entry : entries)
        text += (entry.isTask() ? TaskLine(entry, locale) : entry.TaskComment) + QStringLiteral("\r\n");
    return TrimBlanks(text).toString();
}

QByteArray ScheduleFileBytes(const QString& editedText)
{
    QString text = editedText;
    // Line ends are first brought to a plain "\n", or the replacement further down would turn
    // "\r\n" into "\r\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only blanks at the very end of the text go; those at the ends of earlier lines stay.
    while (text.endsWith(u' '))
        text.chop(1);
    text.replace(u'\n', QStringLiteral("\r\n"));
    return EncodeText(text + QStringLiteral("\r\n"), TextEncoding::SystemCodePage);
}
