// The daily and individual log reports: one line per selected LOG.TXT line, in
// log order, names and IDs as the log has them.

#include "core/EmployeeTable.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextRoutines.h"
#include "reports/LogFields.h"
#include "reports/LogFileReader.h"
#include "reports/LogReportMessages.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportNameColumn.h"
#include "reports/ReportSelectionRules.h"

using namespace Qt::StringLiterals;

namespace {

enum class LogReportKind { Daily, Individual };

// A line of the log split as these reports need it: the four leading fields and
// the rest after the date's comma, untouched.
struct SplitLine {
    QStringView lastName;
    QStringView firstName;
    QStringView id;
    QStringView date;
    QStringView throughId;  // the line up to and including the comma after the ID field
    QStringView tail;
};

std::optional<SplitLine> SplitLeadingFields(QStringView line)
{
    SplitLine split;
    QStringView rest = line;
    if (!ParseField(rest, split.lastName, u',') || split.lastName == u"*")
        return std::nullopt;
    if (!ParseField(rest, split.firstName, u','))
        return std::nullopt;
    const auto commaInLine = [&](QStringView text) { return text.data() - line.data() + text.indexOf(u','); };
    const qsizetype idComma = commaInLine(rest);
    if (!ParseField(rest, split.id, u','))
        return std::nullopt;
    const qsizetype dateComma = commaInLine(rest);
    if (!ParseField(rest, split.date, u','))
        return std::nullopt;
    split.throughId = line.left(idComma + 1).trimmed();
    split.tail = line.mid(dateComma + 1);
    return split;
}

// The tail in the text file's columns, into tail (its room reused from line to
// line): "ComFail" becomes "Com", the time and the verdicts are filled to 5
// characters with their leading comma, the wrist and left-foot readings
// right-aligned in 8. The right-foot reading stays as it is.
void ReformatTail(QStringView original, QString& tail)
{
    constexpr QStringView Blanks = u"        ";
    tail.resize(0);
    const qsizetype fail = original.indexOf(u"Fail");
    if (fail >= 0) {
        tail += original.left(fail);
        tail += original.mid(fail + 4);
    } else {
        tail += original;
    }
    qsizetype mark = 0;
    const auto fillStretch = [&](qsizetype width, bool rightAligned) {
        const qsizetype comma = tail.indexOf(u',', mark + 1);
        if (comma < 0)
            return false;
        const qsizetype missing = width - (comma - mark);
        if (missing > 0)
            tail.insert(rightAligned ? mark + 1 : comma, Blanks.left(missing));
        mark = comma + std::max<qsizetype>(missing, 0);
        return true;
    };
    for (int i = 0; i < 4; ++i)
        if (!fillStretch(5, false))
            return;
    for (int i = 0; i < 2; ++i)
        if (!fillStretch(8, true))
            return;
}

// The lines of the text and the comma file, built in room kept from line to line.
class LogLinesWriter {
public:
    LogLinesWriter(const QString& txtPath, const QString& csvPath)
        : txt(txtPath)
        , csv(csvPath)
    {
    }

    void write(const SplitLine& split, const QString& shortDate)
    {
        line_.resize(0);
        line_ += split.throughId;
        line_ += u' ';
        line_ += shortDate;
        line_ += u", ";
        line_ += split.tail;
        csv.writeLine(line_);
        line_.resize(0);
        AppendNameAndId(line_, split.lastName, split.firstName, split.id);
        line_ += u", ";
        line_ += shortDate;
        line_ += u", ";
        ReformatTail(split.tail, tail_);
        line_ += tail_;
        txt.writeLine(line_);
    }

    ReportFile txt;
    ReportFile csv;

private:
    QString line_;
    QString tail_;
};

void WriteLogLinesReport(Program& program, LogReportKind kind, const QString& txtPath, const QString& csvPath)
{
    const ReportSelection& selection = program.reportSelection;
    ShortDates shortDates(program.platform.system.locale());
    BusyPointer busy(program.platform.ui);

    LogLinesWriter files(txtPath, csvPath);
    LogDateReader dates(program.platform.clock.today());
    bool written = false;
    bool dateBeyondCalendar = false;
    const ReportMessages messages = LogReportMessages(false);
    const SelectedFullName employee(selection.ReportEmployeeName);
    // Passes over the lines of other days and other employees; one without a
    // date, or beyond the stop day, goes on for the reading to tell.
    const auto gate = [&](const LeadingLogFields& leading) {
        const QDate date = dates.read(leading.date());
        if (!date.isValid())
            return true;
        if (kind == LogReportKind::Daily)
            return date == selection.ReportDate;
        if (selection.ReportStopDate.isValid() && date > selection.ReportStopDate)
            return true;
        return IsInReportRange(selection, date)
            && (employee.isEmpty() || employee.matches(leading.lastName(), leading.firstName()));
    };
    const bool read = ReadLogLines<LeadingFieldsReach::Date>(program, busy, messages, [&](QStringView line) {
        const std::optional<SplitLine> split = SplitLeadingFields(line);
        if (!split)
            return LogLineAction::Next;
        const QDate date = dates.read(split->date);
        if (!date.isValid()) {
            dateBeyondCalendar = dates.lastWasOutOfRange();
            return dateBeyondCalendar ? LogLineAction::Stop : LogLineAction::Next;
        }
        if (kind == LogReportKind::Daily) {
            if (date != selection.ReportDate)
                return LogLineAction::Next;
            if (!selection.ReportWorkGroup.isEmpty()
                && FindListItem(selection.ReportWorkGroup, GetWorkGroup(split->id.toString())) <= 0)
                return LogLineAction::Next;
        } else {
            if (selection.ReportStopDate.isValid() && date > selection.ReportStopDate)
                return LogLineAction::Stop;  // the log is in time order
            if (!IsInReportRange(selection, date))
                return LogLineAction::Next;
            if (!employee.isEmpty() && !employee.matches(split->lastName, split->firstName))
                return LogLineAction::Next;
        }
        files.write(*split, shortDates(date));
        written = true;
        return LogLineAction::Next;
    }, gate);
    if (!read)
        return;
    if (dateBeyondCalendar)
        return ReportFailure(program, busy, messages, messages.logNotRead);
    if (!written && kind == LogReportKind::Daily) {
        files.txt.writeLine(u" ");
        files.csv.writeLine(u" ");
    }
    CommitReportFiles(program, busy, files.txt, files.csv, messages);
}

} // namespace

void WriteDailyLogReport(Program& program)
{
    ReportSelection& selection = program.reportSelection;
    const Settings& settings = program.settings;
    if (settings.LogExitTime) {
        selection.ReportEmployeeName.clear();
        selection.ReportStartDate = selection.ReportDate;
        selection.ReportStopDate = selection.ReportDate;
        WriteLogReportWithExits(program, settings.DailyTxtPath, settings.DailyCsvPath);
        return;
    }
    WriteLogLinesReport(program, LogReportKind::Daily, settings.DailyTxtPath, settings.DailyCsvPath);
}

void WriteIndividualLogReport(Program& program)
{
    const Settings& settings = program.settings;
    if (settings.LogExitTime) {
        WriteLogReportWithExits(program, settings.IndivTxtPath, settings.IndivCsvPath);
        return;
    }
    WriteLogLinesReport(program, LogReportKind::Individual, settings.IndivTxtPath, settings.IndivCsvPath);
}
