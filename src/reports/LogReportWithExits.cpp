// The log report with exit times: each entry of the range with the exit that
// closed it. Records wait in a queue, oldest first, until a line at least a day
// newer is read, so a later exit line can still close them.

#include "core/OpenSlots.h"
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

#include <algorithm>
#include <deque>
#include <memory_resource>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ReleaseAge = 86400; // one day, in seconds
constexpr qint64 DropCloseness = 34; // an unmatched exit this close to an entry (under 0.0004 day) is dropped

// The queue, with each ID's records found without walking the whole queue. An
// exit looks only at the entries of its ID that may still be open, and the drop
// test only at the entries near it in time, so an ID with thousands of records in
// one day costs no more per record than one with a few. A record's ID is looked
// up once, when it is read; the queue keeps what it found beside the record.
class ExitQueue {
public:
    // What the queue holds of one ID.
    struct OfId {
        explicit OfId(std::pmr::memory_resource* times) : entryTimes(times) {}

        std::u16string id;        // short IDs sit in the entry itself, so the lookup's comparison finds it at hand
        std::vector<qint64> open; // sequence numbers of entries that may be open, oldest first
        std::pmr::multiset<qint64> entryTimes; // times of the queued entries
    };

    bool isEmpty() const { return first_ == end_; }
    qsizetype size() const { return qsizetype(end_ - first_); }
    const LogLine& oldest() const { return at(first_).record; }

    OfId& entryOf(QStringView id)
    {
        const quint64 hash = TextHash(id);
        const IdSlot& slot = byId_.probe(hash, [&](const IdSlot& at) {
            const std::u16string& held = at.ofId->id;
            return at.idHash == hash && held.size() == size_t(id.size())
                   && std::equal(held.begin(), held.end(), id.utf16());
        });
        if (!slot.empty())
            return *slot.ofId;
        OfId& added = ids_.emplace_back(&entryTimeNodes_);
        added.id.assign(id.utf16(), size_t(id.size()));
        byId_.add(hash, IdSlot{hash, &added}); // the entry stays where it is as others are added
        return added;
    }

    void append(LogLine record, OfId& ofId)
    {
        if (size() == qsizetype(records_.size()))
            grow();
        if (record.isOpenEntry())
            ofId.open.push_back(end_);
        if (!record.bExit)
            ofId.entryTimes.insert(record.LogDateTime);
        at(end_++) = {std::move(record), &ofId};
    }

    // The oldest record, and its ID's entry.
    std::pair<LogLine, OfId*> takeOldest()
    {
        Queued& oldest = at(first_++);
        if (!oldest.record.bExit)
            oldest.ofId->entryTimes.erase(oldest.ofId->entryTimes.find(oldest.record.LogDateTime));
        return {std::move(oldest.record), oldest.ofId};
    }

    // The newest open entry of the exit's ID takes the exit; older open entries
    // of that ID are closed without one. True when an entry took it. Either way
    // none of them is open afterwards.
    bool close(const LogLine& exit, OfId& ofId)
    {
        std::vector<qint64>& open = ofId.open;
        bool taken = false;
        for (auto sequence = open.crbegin(); sequence != open.crend() && *sequence >= first_; ++sequence) {
            LogLine& record = at(*sequence).record;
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
    static bool hasEntryNear(const LogLine& exit, const OfId& ofId)
    {
        const std::pmr::multiset<qint64>& times = ofId.entryTimes;
        const auto near = times.lower_bound(exit.LogDateTime - DropCloseness);
        return near != times.end() && *near <= exit.LogDateTime + DropCloseness;
    }

private:
    // A queued record with its ID's entry.
    struct Queued {
        LogLine record;
        OfId* ofId = nullptr;
    };

    // The records in a ring, each at its sequence number: none is allocated or
    // moved by itself as the queue turns over a million of them.
    Queued& at(qint64 sequence) { return records_[size_t(sequence) & (records_.size() - 1)]; }
    const Queued& at(qint64 sequence) const { return records_[size_t(sequence) & (records_.size() - 1)]; }

    void grow()
    {
        std::vector<Queued> larger(std::max<size_t>(2 * records_.size(), 64));
        for (qint64 sequence = first_; sequence < end_; ++sequence)
            larger[size_t(sequence) & (larger.size() - 1)] = std::move(at(sequence));
        records_.swap(larger);
    }

    std::vector<Queued> records_; // a power of two of them
    qint64 first_ = 0;            // sequence number of the oldest record
    qint64 end_ = 0;              // and of the next one
    // The entry times of every ID: a node is taken and given back for nearly every
    // line of the log, from pools of them rather than one allocation each.
    std::pmr::unsynchronized_pool_resource entryTimeNodes_;
    std::deque<OfId> ids_;
    // An ID is looked up for nearly every line of the log: a slot holds its hash
    // beside its entry, so that a lookup mostly reads the slot and the entry.
    struct IdSlot {
        quint64 idHash = 0;
        OfId* ofId = nullptr;
        bool empty() const { return ofId == nullptr; }
        quint64 hash() const { return idHash; }
    };
    OpenSlots<IdSlot> byId_{1024};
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
// Written in place, in room reused from line to line: a report of every employee
// makes a million of these.
void FillCommaLine(QStringView textLine, QString& line)
{
    line.resize(textLine.size());
    // Each character is stored and the end moved past it only when it stays:
    // a branch on the blanks would be mistaken at most of them.
    QChar* kept = line.data();
    QChar previous;
    for (const QChar c : textLine) {
        *kept = c;
        kept += c != u' ' || previous == u',';
        previous = c;
    }
    line.truncate(kept - line.constData());
}

// The report as it is written while the log is read: a selected record closes
// an open entry of its ID or waits in the queue, and the oldest waiting record
// a day older than the newest is released into the report files.
class ExitReport {
public:
    ExitReport(Program& program, const QString& txtPath, const QString& csvPath)
        : txt(txtPath),
          csv(csvPath),
          program_(program),
          selection_(program.reportSelection),
          shortDates_(program.platform.system.locale())
    {}

    // False when the reading failed and was reported.
    bool readLog(BusyPointer& busy, const ReportMessages& messages);
    // The records still waiting, then a blank line in a report that holds none.
    void writeRemainingRows();

    ReportFile txt;
    ReportFile csv;

private:
    void take(LogLine& record);
    void write(const LogLine& record, const ExitQueue::OfId& ofId);

    Program& program_;
    const ReportSelection& selection_;
    ShortDates shortDates_;
    ExitQueue queue_;
    qsizetype queuedInRange_ = 0; // records of the range still waiting for an exit
    bool written_ = false;
    QString textLine_; // room for the lines written, reused from record to record
    QString commaLine_;
};

void ExitReport::write(const LogLine& record, const ExitQueue::OfId& ofId)
{
    if (record.bExit && ExitQueue::hasEntryNear(record, ofId))
        return;
    if (!IsInReportRange(selection_, record.LogDate))
        return;
    record.FillLine(shortDates_, textLine_);
    txt.writeLine(textLine_);
    FillCommaLine(textLine_, commaLine_);
    csv.writeLine(commaLine_);
    written_ = true;
}

void ExitReport::take(LogLine& record)
{
    const qint64 current = record.LogDateTime;
    ExitQueue::OfId& ofId = queue_.entryOf(record.ID);
    const bool closedAnEntry = record.bExit && !queue_.isEmpty() && queue_.close(record, ofId);
    if (!closedAnEntry) {
        queuedInRange_ += IsInReportRange(selection_, record.LogDate);
        record.keepLine();
        queue_.append(std::move(record), ofId);
    }
    if (queue_.size() >= 2 && queue_.oldest().LogDateTime <= current - ReleaseAge) {
        const auto [oldest, oldestId] = queue_.takeOldest();
        queuedInRange_ -= IsInReportRange(selection_, oldest.LogDate);
        write(oldest, *oldestId);
    }
}

bool ExitReport::readLog(BusyPointer& busy, const ReportMessages& messages)
{
    LogDateReader dates(program_.platform.clock.today());
    const SelectedFullName employee(selection_.ReportEmployeeName);
    LogLine record;
    qint64 lineNumber = 0;
    QString badDateOrTime; // what stopped the reading, for the administrator
    const bool read = ReadLogLines<LeadingFieldsReach::Time>(
        program_, busy, messages,
        [&](QStringView line) {
            ++lineNumber;
            const LogLineParse parsed = ParseLine(line, dates, record);
            if (parsed == LogLineParse::BadDateOrTime) {
                badDateOrTime = (record.LogDate.isValid() ? u"The time "_s + record.LogTimeS.toString()
                                                          : u"The date "_s + record.LogDateS.toString())
                                + u" on line "_s + QString::number(lineNumber) + u" of "_s
                                + program_.settings.LogFilePath + u" is no date and time of day."_s;
                return LogLineAction::Stop;
            }
            if (parsed != LogLineParse::Accepted)
                return LogLineAction::Next;
            const QDate day = DateOrZero(record.LogDate);
            if (IsSelected(selection_, record))
                take(record);
            // Lines after the stop day are read while they may close entries of the
            // range or drop its exits; in a log in time order nothing later can.
            if (queuedInRange_ == 0 && selection_.ReportStopDate.isValid() && day > selection_.ReportStopDate)
                return LogLineAction::Stop;
            return LogLineAction::Next;
        },
        [&](const LeadingLogFields& leading) {
            // A line that reads as a record but is not selected is passed over unread,
            // unless it lies after the stop day, where the reading may stop.
            const QDate date = dates.read(leading.date());
            if (!date.isValid() || (selection_.ReportStopDate.isValid() && date > selection_.ReportStopDate))
                return true;
            if (!ReadTimeOfDay(leading.time()))
                return true; // the reading stops on it
            const bool selected = (!selection_.ReportStartDate.isValid() || date >= selection_.ReportStartDate)
                                  && (employee.isEmpty() || employee.matches(leading.lastName(), leading.firstName()));
            if (selected)
                return true;
            ++lineNumber; // counted here, as the lines read are
            return false;
        });
    if (!read)
        return false;
    if (!badDateOrTime.isEmpty()) {
        ReportFailure(program_, busy, messages, messages.logNotRead, badDateOrTime);
        return false;
    }
    return true;
}

void ExitReport::writeRemainingRows()
{
    while (!queue_.isEmpty()) {
        const auto [oldest, ofId] = queue_.takeOldest();
        write(oldest, *ofId);
    }
    if (!written_) {
        txt.writeLine(u" ");
        csv.writeLine(u" ");
    }
}

} // namespace

void WriteLogReportWithExits(Program& program, const QString& txtPath, const QString& csvPath)
{
    BusyPointer busy(program.platform.ui);
    ExitReport report(program, txtPath, csvPath);
    const ReportMessages messages = LogReportMessages(true);
    if (!report.readLog(busy, messages))
        return;
    report.writeRemainingRows();
    CommitReportFiles(program, busy, report.txt, report.csv, messages);
}
