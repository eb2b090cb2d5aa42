// The twice-tested exception report: per selected employee the passes and
// strap letters of the 12 hours up to the report day at the time of day now,
// listing those without two passes more than 3 hours apart and those whose
// last verdicts do not make a pass.

#include "core/EmployeeIndex.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/TextRoutines.h"
#include "reports/ExceptionLetters.h"
#include "reports/LogFields.h"
#include "reports/LogLineReading.h"
#include "reports/LogLine.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportLineText.h"
#include "reports/ReportNameColumn.h"
#include "reports/ReportSelectionRules.h"
#include "settings/NamesFileMaintenance.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr qint64 WindowLength = 12 * 3600;
constexpr qint64 TwiceInterval = 3 * 3600;

struct PassTimes {
    std::optional<qint64> first;
    std::optional<qint64> last;
    bool testedTwice = false;

    void addPass(qint64 dateTime)
    {
        first = std::min(first.value_or(dateTime), dateTime);
        last = std::max(last.value_or(dateTime), dateTime);
        if (*last - *first > TwiceInterval)
            testedTwice = true;
    }
    bool hasLaterLast() const { return first && last && *last > *first; }
};

// Hours and minutes of a time item, by the numbers before its first ":" and in
// the two characters after it; seconds do not count. nullopt when there is no
// ":" after the first character.
std::optional<int> ReadHoursAndMinutes(QStringView time)
{
    const qsizetype colon = time.indexOf(u':');
    if (colon < 1)
        return std::nullopt;
    const auto part = [](QStringView text, int highest) {
        // The usual one or two digits are read at once; anything else as a number is read.
        const bool digits = !text.isEmpty() && text.size() <= 2
                            && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const double value = digits ? text.toInt() : RoundHalfEven(ReadLeadingNumber(text));
        return value < 0 || value > highest ? 0 : int(value);
    };
    return part(time.left(colon), 23) * 3600 + part(time.mid(colon + 1, 2), 59) * 60;
}

// The same of a time item found in a line's bytes, its blanks still around it:
// the usual "hh:mm" after spaces is read from its digits, anything else as the
// trimmed decoded text is.
std::optional<int> ReadHoursAndMinutes(QLatin1StringView field)
{
    const char* text = field.data();
    const char* const end = text + field.size();
    while (text < end && *text == ' ')
        ++text;
    const auto digit = [&](qsizetype at) { return text[at] >= '0' && text[at] <= '9'; };
    const auto value = [&](qsizetype at) { return text[at] - '0'; };
    if (end - text >= 5 && digit(0) && digit(1) && text[2] == ':' && digit(3) && digit(4)) {
        const int hours = value(0) * 10 + value(1);
        const int minutes = value(3) * 10 + value(4);
        return (hours > 23 ? 0 : hours) * 3600 + (minutes > 59 ? 0 : minutes) * 60;
    }
    return ReadHoursAndMinutes(QStringView(QString(LeadingLogFields::Trimmed(field))));
}

// "hh:mm" of a date-time, appended to a line being built.
void AppendHoursAndMinutes(std::u16string& line, qint64 dateTime)
{
    const qint64 seconds = (dateTime % 86400 + 86400) % 86400;
    const auto twoDigits = [&line](qint64 value) {
        line += char16_t(u'0' + value / 10);
        line += char16_t(u'0' + value % 10);
    };
    twoDigits(seconds / 3600);
    line += u':';
    twoDigits(seconds / 60 % 60);
}

// What the window of the log holds, per employee: the strap letters and the passes.
struct WindowOfLog {
    std::vector<ExceptionGridLetters> letters;
    std::vector<PassTimes> passes;
};

std::optional<WindowOfLog> ReadWindowOfLog(Program& program, BusyPointer& busy, const ReportMessages& messages,
                                           qint64 windowStart, qint64 windowEnd)
{
    const EmployeeTable& employees = program.employees;
    WindowOfLog content{StartExceptionLetters(employees), std::vector<PassTimes>(size_t(employees.EmployeeCount))};
    LogNameRows names(program.employeeIndex);
    LogDateReader dates(program.platform.clock.today());
    int timeOfDay = 0; // a record without a readable time keeps the one before it
    const bool read = ReadLogLines<LeadingFieldsReach::Time>(
        program, busy, messages,
        [&](QStringView line) {
            const std::optional<LogTestRecord> record = ReadLogTestRecord(line);
            if (!record)
                return LogLineAction::Next;
            timeOfDay = ReadHoursAndMinutes(record->time).value_or(timeOfDay);
            const qint64 dateTime = LogDateTimeOf(dates.read(record->date), timeOfDay);
            if (dateTime <= windowStart || dateTime >= windowEnd)
                return LogLineAction::Next;
            const qint32 row = names.rowOf(*record);
            if (row < 0)
                return LogLineAction::Next;
            const EmployeeRecord& employee = employees[row];
            if (!FailsStrapRule(employee, record->wrist == u"Wok", record->left == u"Lok", record->right == u"Rok"))
                content.passes[size_t(row)].addPass(dateTime);
            content.letters[size_t(row)].apply(*record);
            return LogLineAction::Next;
        },
        [&](const LeadingLogFields& leading) {
            // Records outside the window are passed over unread, their time of day still taken.
            const std::optional<bool> isRecord = IsLogTestRecordThroughTime(leading);
            if (!isRecord.value_or(false))
                return !isRecord; // a line left to its decoded text, or no record
            timeOfDay = ReadHoursAndMinutes(leading.fieldWithBlanks(LeadingLogFields::Time)).value_or(timeOfDay);
            const QDate date = dates.readWithBlanks(leading.fieldWithBlanks(LeadingLogFields::Date));
            const qint64 dateTime = LogDateTimeOf(date, timeOfDay);
            return dateTime > windowStart && dateTime < windowEnd;
        },
        // On worker threads: a record outside the window with a time of its own
        // only sets the time of day, which the next such record sets again.
        [windowStart, windowEnd, dates](const LeadingLogFields& leading) mutable {
            using enum LogLinePieces::SiftVerdict;
            const std::optional<bool> isRecord = IsLogTestRecordThroughTime(leading);
            if (!isRecord)
                return Keep;
            if (!*isRecord)
                return Skip;
            using enum LeadingLogFields::Field;
            const std::optional<int> time = ReadHoursAndMinutes(leading.fieldWithBlanks(Time));
            if (!time)
                return Keep; // its date-time takes the time of day before it
            const qint64 dateTime = LogDateTimeOf(dates.readWithBlanks(leading.fieldWithBlanks(Date)), *time);
            return dateTime > windowStart && dateTime < windowEnd ? Keep : Overwrite;
        });
    if (!read)
        return std::nullopt;
    return content;
}

// A selected employee who failed the strap rule or lacks two passes far enough
// apart: the status and the first and last pass times.
void WriteTwiceTestedRows(Program& program, const QDate& reportDate, WindowOfLog& content, ReportFile& txt,
                          ReportFile& csv)
{
    const Settings& settings = program.settings;
    const EmployeeTable& employees = program.employees;
    const int dayOfYear = DateOrZero(reportDate).dayOfYear();
    // Each line is built in room reused from employee to employee.
    std::u16string txtLine;
    std::u16string csvLine;
    qint64 number = 0;
    for (qint32 row = 0; row < employees.EmployeeCount; ++row) {
        PrefetchEmployeeTextsAhead(employees, row, dayOfYear, 1);
        const EmployeeRecord& employee = employees[row];
        ExceptionGridLetters& rowLetters = content.letters[size_t(row)];
        const PassTimes& rowPasses = content.passes[size_t(row)];
        rowLetters.forgiveUnusedHigh(employee);
        if (!IsSelectedForExceptions(program.reportSelection, row, employee.EmployeeId, settings.IgnoreWorkGroup))
            continue;
        if (settings.ShowFailuresOnly && rowLetters.nothingMeasured())
            continue;
        if (!rowLetters.failsStrapRule(employee) && rowPasses.testedTwice)
            continue;
        ++number;
        txtLine.clear();
        csvLine.clear();
        AppendNumberedNameColumn(txtLine, number, 5, employee);
        AppendCsvEmployeeFields(csvLine, number, employee);
        rowLetters.appendStatus(txtLine, employee, dayOfYear);
        rowLetters.appendStatus(csvLine, employee, dayOfYear);
        // A time is "  hh:mm" in the text line, ",  hh:mm" in the comma line; a
        // missing one leaves seven blanks in the text line only.
        const auto addTime = [&](bool shown, qint64 dateTime) {
            if (!shown) {
                txtLine.append(7, u' ');
                return;
            }
            txtLine += u"  ";
            AppendHoursAndMinutes(txtLine, dateTime);
            csvLine += u",  ";
            AppendHoursAndMinutes(csvLine, dateTime);
        };
        addTime(rowPasses.first.has_value(), rowPasses.first.value_or(0));
        addTime(rowPasses.hasLaterLast(), rowPasses.last.value_or(0));
        txt.writeLine(ViewOf(txtLine));
        csv.writeLine(ViewOf(csvLine));
    }
}

} // namespace

void WriteTwiceTestedReport(Program& program)
{
    BusyPointer busy(program.platform.ui);
    const QDate reportDate = DateOrZero(program.reportSelection.ReportDate);
    const qint64 windowEnd =
        LogDateTimeOf(reportDate, program.platform.clock.now().time().msecsSinceStartOfDay() / 1000);
    ReloadNamesIfChanged(program);
    const ReportMessages messages = ExceptionMessages(program.settings);
    std::optional<WindowOfLog> content = ReadWindowOfLog(program, busy, messages, windowEnd - WindowLength, windowEnd);
    if (!content)
        return;
    ReportFile txt(program.settings.ExceptTxtPath);
    ReportFile csv(program.settings.ExceptCsvPath);
    WriteExceptionHeadings(program, reportDate, u"Twice Tested Exception Report",
                           u"      Lists employees who have not tested twice within the last 12 hours (requires > 3 "
                           u"hour interval between tests).",
                           txt, csv);
    WriteTwiceTestedRows(program, reportDate, *content, txt, csv);
    CommitReportFiles(program, busy, txt, csv, messages);
}
