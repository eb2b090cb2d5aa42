// The daily and individual log reports: one line per selected LOG.TXT line, in
// log order, names and IDs as the log has them.

#include "core/EmployeeTable.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/CommaScan.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "reports/LogFields.h"
#include "reports/LogLineReading.h"
#include "reports/LogReportMessages.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportLineText.h"
#include "reports/ReportNameColumn.h"
#include "reports/ReportSelectionRules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <type_traits>

namespace {

enum class LogReportKind { Daily, Individual };

// A line of the log split as these reports need it: the four leading fields and
// the rest after the date's comma, untouched. Views into its decoded text or,
// for an ASCII line, into its bytes.
template <typename View>
struct SplitLine {
    View lastName;
    View firstName;
    View id;
    View date;
    View throughId; // the line up to and including the comma after the ID field
    View tail;
};

std::optional<SplitLine<QStringView>> SplitLeadingFields(QStringView line)
{
    SplitLine<QStringView> split;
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

// The same split of an ASCII line, from its leading fields through the date: as
// ParseField splits, the last name has a character before its comma and is not
// "*", and the next three fields are not blank.
std::optional<SplitLine<QLatin1StringView>> SplitLeadingFields(const LeadingLogFields& leading)
{
    using enum LeadingLogFields::Field;
    const SplitLine<QLatin1StringView> split{
        leading.lastName(),
        leading.firstName(),
        leading.id(),
        leading.date(),
        LeadingLogFields::Trimmed(QLatin1StringView(leading.line.first(leading.commaAt[Id] + 1))),
        QLatin1StringView(leading.line.sliced(leading.commaAt[Date] + 1))};
    if (leading.commaAt[LastName] == 0 || IsWord(split.lastName, "*") || split.firstName.isEmpty() || split.id.isEmpty()
        || split.date.isEmpty())
        return std::nullopt;
    return split;
}

// The places of a text's first commas, as many as commaAt holds; how many it has.
size_t FindCommas(QLatin1StringView text, std::span<qsizetype, 6> commaAt)
{
    return ScanCommas(QByteArrayView(text.data(), text.size()), commaAt).commas;
}

size_t FindCommas(QStringView text, std::span<qsizetype, 6> commaAt)
{
    size_t found = 0;
    for (qsizetype i = 0; i < text.size() && found < commaAt.size(); ++i)
        if (text[i] == u',')
            commaAt[found++] = i;
    return found;
}

// The tail in the text file's columns, appended to line: "ComFail" becomes
// "Com", the time and the verdicts are filled to 5 characters with their leading
// comma, the wrist and left-foot readings right-aligned in 8. The right-foot
// reading stays as it is. room is reused from line to line.
template <typename View>
void AppendReformattedTail(ReportLine<View>& line, View original, ReportLine<View>& room)
{
    View tail = original;
    if (const qsizetype fail = IndexOf(original, "Fail"); fail >= 0) {
        room.clear();
        Append(room, original.left(fail));
        Append(room, original.sliced(fail + 4));
        tail = ViewOf(room);
    }
    // Each stretch runs from the comma before it (the tail's start for the first)
    // to the next comma after that, and is filled to its width before that comma
    // or, aligned right, after the one before it.
    constexpr int FilledToFive = 4;
    std::array<qsizetype, 6> commaAt;
    const size_t commas = tail.isEmpty() ? 0 : FindCommas(tail.sliced(1), commaAt);
    qsizetype mark = 0;
    for (size_t i = 0; i < commas; ++i) {
        const qsizetype comma = commaAt[i] + 1;
        const bool rightAligned = i >= FilledToFive;
        const qsizetype missing = std::max<qsizetype>((rightAligned ? 8 : 5) - (comma - mark), 0);
        if (rightAligned) {
            Append(line, tail.sliced(mark, 1));
            AppendBlanks(line, missing);
            Append(line, tail.sliced(mark + 1, comma - mark - 1));
        } else {
            Append(line, tail.sliced(mark, comma - mark));
            AppendBlanks(line, missing);
        }
        mark = comma;
    }
    Append(line, tail.sliced(mark));
}

// The short date of the lines' day, as text and in the system code page, worked
// out again only when the day changes.
class LineDate {
public:
    explicit LineDate(const QLocale& locale) : shortDates_(locale) {}

    void take(const QDate& date)
    {
        if (date == date_ && !text_.isNull())
            return;
        date_ = date;
        text_ = shortDates_(date);
        bytes_ = text_.toUtf8();
    }
    void appendTo(std::u16string& line) const { Append(line, text_); }
    void appendTo(std::string& line) const { Append(line, bytes_); }

private:
    ShortDates shortDates_;
    QDate date_;
    QString text_;
    QByteArray bytes_;
};

// The lines of the text and the comma file, built in room kept from line to line.
class LogLinesWriter {
public:
    LogLinesWriter(const QString& txtPath, const QString& csvPath, const QLocale& locale)
        : txt(txtPath), csv(csvPath), date_(locale)
    {}

    template <typename View>
    void write(const SplitLine<View>& split, const QDate& date)
    {
        using namespace Qt::StringLiterals;
        date_.take(date);
        ReportLine<View>& line = room<View>().line;
        line.clear();
        Append(line, split.throughId);
        AppendBlanks(line, 1);
        date_.appendTo(line);
        Append(line, ", "_L1);
        Append(line, split.tail);
        csv.writeLine(LineToWrite(line));
        line.clear();
        AppendNameAndId(line, split.lastName, split.firstName, split.id);
        Append(line, ", "_L1);
        date_.appendTo(line);
        Append(line, ", "_L1);
        AppendReformattedTail(line, split.tail, room<View>().tail);
        txt.writeLine(LineToWrite(line));
    }

    ReportFile txt;
    ReportFile csv;

private:
    template <typename Line>
    struct Room {
        Line line;
        Line tail;
    };
    template <typename View>
    Room<ReportLine<View>>& room()
    {
        if constexpr (std::is_same_v<View, QStringView>)
            return text_;
        else
            return bytes_;
    }

    LineDate date_;
    Room<std::u16string> text_;
    Room<std::string> bytes_;
};

// What a line's date makes of it: passed over, read on (to be written when its
// names and ID are selected), or the end of the reading.
enum class DateVerdict { PassOver, ReadOn, Stop, DateBeyondCalendar };

class LogLinesReport {
public:
    LogLinesReport(Program& program, LogReportKind kind, const QString& txtPath, const QString& csvPath)
        : program_(program),
          kind_(kind),
          selection_(program.reportSelection),
          files_(txtPath, csvPath, program.platform.system.locale()),
          dates_(program.platform.clock.today()),
          employee_(selection_.ReportEmployeeName)
    {}

    void run();

private:
    // The dates read, and the verdict of the last valid one: lines mostly share their day.
    struct JudgedDates {
        explicit JudgedDates(const QDate& today) : reader(today) {}
        LogDateReader reader;
        QDate date;
        DateVerdict verdict = DateVerdict::PassOver;
    };
    template <typename View>
    DateVerdict judgeDate(View dateText, QDate& date, JudgedDates& dates) const;
    // What a valid date makes of a line.
    DateVerdict verdictOf(const QDate& date) const;
    template <typename View>
    bool selects(View lastName, View firstName, View id) const;
    bool passes(const LeadingLogFields& leading);
    // What the gate would make of a line, told on worker threads: the lines of other
    // days and of others than those selected are passed over without a change.
    auto sift() const;

    Program& program_;
    LogReportKind kind_;
    const ReportSelection& selection_;
    LogLinesWriter files_;
    JudgedDates dates_;
    const SelectedFullName employee_;
    bool written_ = false;
};

template <typename View>
DateVerdict LogLinesReport::judgeDate(View dateText, QDate& date, JudgedDates& dates) const
{
    date = dates.reader.read(dateText);
    if (!date.isValid())
        return dates.reader.lastWasOutOfRange() ? DateVerdict::DateBeyondCalendar : DateVerdict::PassOver;
    // Lines mostly share their day: its verdict is worked out once.
    if (date != dates.date) {
        dates.date = date;
        dates.verdict = verdictOf(date);
    }
    return dates.verdict;
}

DateVerdict LogLinesReport::verdictOf(const QDate& date) const
{
    if (kind_ == LogReportKind::Daily)
        return date == selection_.ReportDate ? DateVerdict::ReadOn : DateVerdict::PassOver;
    if (selection_.ReportStopDate.isValid() && date > selection_.ReportStopDate)
        return DateVerdict::Stop; // the log is in time order
    return IsInReportRange(selection_, date) ? DateVerdict::ReadOn : DateVerdict::PassOver;
}

template <typename View>
bool LogLinesReport::selects(View lastName, View firstName, View id) const
{
    if (kind_ == LogReportKind::Daily)
        return selection_.ReportWorkGroup.isEmpty()
               || FindListItem(selection_.ReportWorkGroup, GetWorkGroup(id.toString())) > 0;
    return employee_.isEmpty() || employee_.matches(lastName, firstName);
}

// An ASCII line is judged, split and written from its bytes: its date first,
// which passes over most lines whatever the rest holds. A line that stops the
// reading, or whose tail is not ASCII, goes on to be decoded.
bool LogLinesReport::passes(const LeadingLogFields& leading)
{
    QDate date;
    switch (judgeDate(leading.date(), date, dates_)) {
    case DateVerdict::PassOver: return false;
    case DateVerdict::ReadOn: break;
    case DateVerdict::Stop:
    case DateVerdict::DateBeyondCalendar: return true;
    }
    if (!selects(leading.lastName(), leading.firstName(), leading.id()))
        return false;
    const std::optional<SplitLine<QLatin1StringView>> split = SplitLeadingFields(leading);
    if (!split)
        return false;
    if (!IsAsciiLine(QByteArrayView(split->tail.data(), split->tail.size())))
        return true;
    files_.write(*split, date);
    written_ = true;
    return false;
}

auto LogLinesReport::sift() const
{
    return [this, dates = JudgedDates(program_.platform.clock.today())](const LeadingLogFields& leading) mutable {
        using enum LogLinePieces::SiftVerdict;
        QDate date;
        switch (judgeDate(leading.date(), date, dates)) {
        case DateVerdict::PassOver: return Skip;
        case DateVerdict::ReadOn: break;
        case DateVerdict::Stop:
        case DateVerdict::DateBeyondCalendar: return Keep;
        }
        return selects(leading.lastName(), leading.firstName(), leading.id()) ? Keep : Skip;
    };
}

void LogLinesReport::run()
{
    BusyPointer busy(program_.platform.ui);
    bool dateBeyondCalendar = false;
    const ReportMessages messages = LogReportMessages(false);
    const bool read = ReadLogLines<LeadingFieldsReach::Date>(
        program_, busy, messages,
        [&](QStringView line) {
            const std::optional<SplitLine<QStringView>> split = SplitLeadingFields(line);
            if (!split)
                return LogLineAction::Next;
            QDate date;
            switch (judgeDate(split->date, date, dates_)) {
            case DateVerdict::PassOver: return LogLineAction::Next;
            case DateVerdict::ReadOn: break;
            case DateVerdict::DateBeyondCalendar: dateBeyondCalendar = true; return LogLineAction::Stop;
            case DateVerdict::Stop: return LogLineAction::Stop;
            }
            if (selects(split->lastName, split->firstName, split->id)) {
                files_.write(*split, date);
                written_ = true;
            }
            return LogLineAction::Next;
        },
        [&](const LeadingLogFields& leading) { return passes(leading); }, sift());
    if (!read)
        return;
    if (dateBeyondCalendar)
        return ReportFailure(program_, busy, messages, messages.logNotRead);
    if (!written_ && kind_ == LogReportKind::Daily) {
        files_.txt.writeLine(u" ");
        files_.csv.writeLine(u" ");
    }
    CommitReportFiles(program_, busy, files_.txt, files_.csv, messages);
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
    LogLinesReport(program, LogReportKind::Daily, settings.DailyTxtPath, settings.DailyCsvPath).run();
}

void WriteIndividualLogReport(Program& program)
{
    const Settings& settings = program.settings;
    if (settings.LogExitTime) {
        WriteLogReportWithExits(program, settings.IndivTxtPath, settings.IndivCsvPath);
        return;
    }
    LogLinesReport(program, LogReportKind::Individual, settings.IndivTxtPath, settings.IndivCsvPath).run();
}
