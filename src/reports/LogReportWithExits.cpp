// The log report with exit times: each entry of the range with the exit that
// closed it. Records wait in a queue, oldest first, until a line at least a day
// newer is read, so a later exit line can still close them.

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextRoutines.h"
#include "reports/LogFields.h"
#include "reports/LogFileReader.h"
#include "reports/LogLine.h"
#include "reports/LogReportMessages.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportSelectionRules.h"

#include <QHash>

#include <deque>
#include <set>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ReleaseAge = 86400;  // one day, in seconds
constexpr qint64 DropCloseness = 34;  // an unmatched exit this close to an entry (under 0.0004 day) is dropped

// The queue, with each ID's records found without walking the whole queue. An
// exit looks only at the entries of its ID that may still be open, and the drop
// test only at the entries near it in time, so an ID with thousands of records in
// one day costs no more per record than one with a few.
class ExitQueue {
public:
    bool isEmpty() const { return records_.empty(); }
    qsizetype size() const { return qsizetype(records_.size()); }
    const LogLine& oldest() const { return records_.front(); }

    void append(LogLine record)
    {
        auto found = byId_.find(record.ID);
        if (found == byId_.end())
            found = byId_.emplace(record.ID.toString(), OfId()).first;
        const qint64 sequence = first_ + qint64(records_.size());
        if (record.isOpenEntry())
            found->second.open.push_back(sequence);
        if (!record.bExit)
            found->second.entryTimes.insert(record.LogDateTime);
        records_.push_back(std::move(record));
    }

    LogLine takeOldest()
    {
        LogLine record = std::move(records_.front());
        records_.pop_front();
        ++first_;
        if (!record.bExit) {
            OfId& ofId = byId_.find(record.ID)->second;
            ofId.entryTimes.erase(ofId.entryTimes.find(record.LogDateTime));
        }
        return record;
    }

    // The newest open entry of the exit's ID takes the exit; older open entries
    // of that ID are closed without one. True when an entry took it. Either way
    // none of them is open afterwards.
    bool close(const LogLine& exit)
    {
        const auto found = byId_.find(exit.ID);
        if (found == byId_.end())
            return false;
        std::vector<qint64>& open = found->second.open;
        bool taken = false;
        for (auto sequence = open.crbegin(); sequence != open.crend() && *sequence >= first_; ++sequence) {
            LogLine& record = records_[size_t(*sequence - first_)];
            if (taken) {
                record.bExitDateAlreadyNoted = true;
            } else {
                record.ExitDate = exit.LogDate;
                record.ExitTime = exit.LogTime;
                taken = true;
            }
        }
        open.clear();
        return taken;
    }

    // An entry of the exit's ID still queued lies within the drop closeness of it.
    bool hasEntryNear(const LogLine& exit) const
    {
        const auto found = byId_.find(exit.ID);
        if (found == byId_.end())
            return false;
        const std::multiset<qint64>& times = found->second.entryTimes;
        const auto near = times.lower_bound(exit.LogDateTime - DropCloseness);
        return near != times.end() && *near <= exit.LogDateTime + DropCloseness;
    }

private:
    struct OfId {
        std::vector<qint64> open;          // sequence numbers of entries that may be open, oldest first
        std::multiset<qint64> entryTimes;  // times of the queued entries
    };
    std::deque<LogLine> records_;
    // Looks an ID up by its text in a record's line, without a copy.
    struct IdHash {
        using is_transparent = void;
        size_t operator()(QStringView id) const { return qHash(id); }
    };
    std::unordered_map<QString, OfId, IdHash, std::equal_to<>> byId_;
    qint64 first_ = 0;  // sequence number of the oldest record
};

// The input selection: lines after the stop day pass, as they may close entries of the range.
bool IsSelected(const ReportSelection& selection, const LogLine& record)
{
    return (!selection.ReportStartDate.isValid() || DateOrZero(record.LogDate) >= selection.ReportStartDate)
        && (selection.ReportWorkGroup.isEmpty()
            || FindListItem(selection.ReportWorkGroup, record.Workgroup.toString()) > 0)
        && (selection.ReportEmployeeName.isEmpty()
            || IsFullName(selection.ReportEmployeeName, record.LName, record.FName));
}

// The comma line: the text line without its blanks, but for a blank right after a comma.
QString CommaLine(const QString& textLine)
{
    QString line;
    line.reserve(textLine.size());
    for (qsizetype i = 0; i < textLine.size(); ++i)
        if (textLine[i] != u' ' || (i > 0 && textLine[i - 1] == u','))
            line += textLine[i];
    return line;
}

} // namespace

void WriteLogReportWithExits(Program& program, const QString& txtPath, const QString& csvPath)
{
    const ReportSelection& selection = program.reportSelection;
    ShortDates shortDates(program.platform.system.locale());
    BusyPointer busy(program.platform.ui);

    ReportFile txt(txtPath);
    ReportFile csv(csvPath);
    ExitQueue queue;
    qsizetype queuedInRange = 0;  // records of the range still waiting for an exit
    bool written = false;
    const auto print = [&](const LogLine& record) {
        if (record.bExit && queue.hasEntryNear(record))
            return;
        if (!IsInReportRange(selection, record.LogDate))
            return;
        const QString textLine = record.FillLine(shortDates);
        txt.writeLine(textLine);
        csv.writeLine(CommaLine(textLine));
        written = true;
    };

    // A selected record closes an open entry of its ID or waits in the queue;
    // the oldest waiting record a day older than it is released.
    const auto take = [&](LogLine& record) {
        const qint64 current = record.LogDateTime;
        const bool closedAnEntry = record.bExit && !queue.isEmpty() && queue.close(record);
        if (!closedAnEntry) {
            queuedInRange += IsInReportRange(selection, record.LogDate);
            record.keepLine();
            queue.append(std::move(record));
        }
        if (queue.size() >= 2 && queue.oldest().LogDateTime <= current - ReleaseAge) {
            const LogLine oldest = queue.takeOldest();
            queuedInRange -= IsInReportRange(selection, oldest.LogDate);
            print(oldest);
        }
    };

    LogDateReader dates(program.platform.clock.today());
    LogLine record;
    qint64 lineNumber = 0;
    QString timeText;
    QString badDateOrTime;  // what stopped the reading, for the administrator
    const ReportMessages messages = LogReportMessages(true);
    const bool read = ReadLogLines(program, busy, messages, [&](QStringView line) {
        ++lineNumber;
        const LogLineParse parsed = ParseLine(line, dates, record);
        if (parsed == LogLineParse::BadDateOrTime) {
            badDateOrTime = (record.LogDate.isValid() ? u"The time "_s + record.LogTimeS.toString()
                                                      : u"The date "_s + record.LogDateS.toString())
                + u" on line "_s + QString::number(lineNumber) + u" of "_s + program.settings.LogFilePath
                + u" is no date and time of day."_s;
            return LogLineAction::Stop;
        }
        if (parsed != LogLineParse::Accepted)
            return LogLineAction::Next;
        const QDate day = DateOrZero(record.LogDate);
        if (IsSelected(selection, record))
            take(record);
        // Lines after the stop day are read while they may close entries of the
        // range or drop its exits; in a log in time order nothing later can.
        if (queuedInRange == 0 && selection.ReportStopDate.isValid() && day > selection.ReportStopDate)
            return LogLineAction::Stop;
        return LogLineAction::Next;
    }, [&](const LeadingLogFields& leading) {
        // A line that reads as a record but is not selected is passed over unread,
        // unless it lies after the stop day, where the reading may stop.
        const QDate date = dates.read(leading.date());
        if (!date.isValid() || (selection.ReportStopDate.isValid() && date > selection.ReportStopDate))
            return true;
        timeText = leading.time();
        if (!ReadTimeOfDay(timeText))
            return true;  // the reading stops on it
        const bool selected
            = (!selection.ReportStartDate.isValid() || date >= selection.ReportStartDate)
              && (selection.ReportEmployeeName.isEmpty()
                  || IsFullName(selection.ReportEmployeeName, leading.lastName(), leading.firstName()));
        if (selected)
            return true;
        ++lineNumber;  // counted here, as the lines read are
        return false;
    });
    if (!read)
        return;
    if (!badDateOrTime.isEmpty())
        return ReportFailure(program, busy, messages, messages.logNotRead, badDateOrTime);
    while (!queue.isEmpty())
        print(queue.takeOldest());
    if (!written) {
        txt.writeLine(u" ");
        csv.writeLine(u" ");
    }
    CommitReportFiles(program, busy, txt, csv, messages);
}
