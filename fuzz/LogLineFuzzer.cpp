// LOG.TXT's lines as the reports read them: split into the record of the log
// report with exit times and its fixed-column line, and into the test record of
// the per-employee reports. An ASCII line's fields found in its bytes must be
// the fields of its decoded text.
#include "FuzzInput.h"

#include "reports/LogFields.h"
#include "reports/LogFileReader.h"
#include "reports/LogLine.h"
#include "reports/ReportFormat.h"

#include <QLocale>

namespace {

// A fixed day, given to both date readers, lets a kept input replay alike on any date.
const QDate today(2026, 12, 15);

template <typename View>
bool SameText(QStringView text, View other)
{
    return text == other;
}

void CompareRecords(const std::optional<LogTestRecord>& decoded, const std::optional<LeadingLogTestRecord>& bytes)
{
    if (decoded.has_value() != bytes.has_value())
        Stop("a line's bytes and its text differ on being a test record");
    // Both are present or both absent by now, so testing one is enough before dereferencing the
    // two.
    if (!decoded)
        return;
    const LogTestRecord& d = *decoded;
    const LeadingLogTestRecord& b = *bytes;
    if (!SameText(d.lastName, b.lastName) || !SameText(d.firstName, b.firstName) || !SameText(d.id, b.id)
        || !SameText(d.date, b.date) || !SameText(d.time, b.time) || !SameText(d.wrist, b.wrist)
        || !SameText(d.left, b.left) || !SameText(d.right, b.right))
        Stop("a line's bytes and its text give other fields");
    // These are worked out by each record type's own methods, so equal fields alone do not prove
    // them equal.
    if (d.isComFail() != b.isComFail() || d.isExit() != b.isExit() || d.nameKey() != b.nameKey())
        Stop("a line's bytes and its text give another kind of record");
}

// Takes one line, without its line end, along two routes, from its bytes and from its decoded
// text, and stops where they disagree.
void ReadLine(QByteArrayView bytes, QString& buffer, LogDateReader& textDates, LogDateReader& byteDates,
              ShortDates& shortDates, QString& filled)
{
    // Each search may find nothing; its comparison is then skipped, so a line the byte route
    // declines is no failure.
    const std::optional<LeadingLogFields> throughDate = FindLeadingLogFields<LeadingFieldsReach::Date>(bytes);
    const std::optional<LeadingLogFields> throughTime = FindLeadingLogFields<LeadingFieldsReach::Time>(bytes);
    const std::optional<LeadingLogFields> whole = FindLeadingLogFields<LeadingFieldsReach::WholeLine>(bytes);
    const QStringView text = DecodeLogLine(bytes, buffer);

    // Nothing is compared here: parsing and filling run only to bring out crashes.
    LogLine record;
    if (ParseLine(text, textDates, record) == LogLineParse::Accepted) {
        record.FillLine(shortDates, filled);
        record.keepLine();
    }
    const std::optional<LogTestRecord> decoded = ReadLogTestRecord(text);
    // Unlike the checks below, this one also runs when the text gave no record, as the bytes must
    // then give none either.
    if (whole)
        CompareRecords(decoded, ReadLogTestRecord(*whole));
    if (throughDate && decoded) {
        const QLatin1StringView date = throughDate->date();
        if (!SameText(decoded->date, date) || !SameText(decoded->lastName, throughDate->lastName()))
            Stop("the fields through the date differ from the text's");
        // textDates has also been through ParseLine and byteDates has not, so the two must agree
        // whatever each has read before.
        if (byteDates.read(date) != textDates.read(decoded->date))
            Stop("a date read from a line's bytes differs from the date of its text");
    }
    if (throughTime && decoded) {
        const QLatin1StringView time = throughTime->time();
        if (!SameText(decoded->time, time))
            Stop("the fields through the time differ from the text's");
        if (ReadTimeOfDay(time) != ReadTimeOfDay(decoded->time))
            Stop("a time read from a line's bytes differs from the time of its text");
    }
}

} // namespace

// The input is a log; its lines end at LF or CR LF, as the log reader splits them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray log = InputBytes(data, size);
    QString buffer;
    QString filled;
    LogDateReader textDates(today);
    LogDateReader byteDates(today);
    ShortDates shortDates(QLocale(QLocale::English, QLocale::UnitedStates));
    for (qsizetype start = 0; start < log.size();) {
        qsizetype end = log.indexOf('\n', start);
        // Set before end moves back over a CR. For "a\r\nb" the LF is at 2, so next is 3 and end
        // drops to 1, giving "a"; the second pass finds no LF and takes "b" up to the size, 4. A
        // log ending in LF gives no extra empty line.
        const qsizetype next = end < 0 ? log.size() : end + 1;
        if (end < 0)
            end = log.size();
        // The first test keeps an empty line from looking before its own start, which at 0 would
        // be index -1. One CR at most is dropped, also from a last line without LF.
        if (end > start && log[end - 1] == '\r')
            --end;
        ReadLine(QByteArrayView(log).sliced(start, end - start), buffer, textDates, byteDates, shortDates, filled);
        start = next;
    }
    return 0;
}
