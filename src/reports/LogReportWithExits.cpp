// The log report with exit times: each entry of the range with the exit that
// closed it. Records wait in a queue, oldest first, until a line at least a day
// newer is read, so a later exit line can still close them.

#include "core/OpenSlots.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "reports/LogFields.h"
#include "reports/LogLineReading.h"
#include "reports/LogLine.h"
#include "reports/LogReportMessages.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportSelectionRules.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <memory_resource>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ReleaseAge = 86400; // one day, in seconds
constexpr qint64 DropCloseness = 34; // an unmatched exit this close to an entry (under 0.0004 day) is dropped

// The bytes of the queued ASCII lines, one after the other in a ring: a line
// comes in at the end and leaves from the front in the order it came, and none
// is allocated by itself. A line is never split at the ring's end: it goes to
// the ring's start instead. Places count bytes from the first line kept.
class LineStore {
public:
    // The place of the line's copy, which stays until release().
    qint64 keep(QByteArrayView line)
    {
        const qint64 size = line.size();
        for (;;) {
            const qint64 capacity = qint64(bytes_.size());
            qint64 place = end_;
            if (capacity != 0 && (place & (capacity - 1)) + size > capacity)
                place = (place | (capacity - 1)) + 1;
            if (capacity != 0 && place + size - first_ <= capacity) {
                std::memcpy(bytes_.data() + (place & (capacity - 1)), line.data(), size_t(size));
                end_ = place + size;
                return place;
            }
            grow(size);
        }
    }
    // Where the line kept at place begins.
    const char* at(qint64 place) const { return bytes_.data() + (place & qint64(bytes_.size() - 1)); }
    // The place the next line would be kept from, if it fits before the ring's end.
    qint64 end() const { return end_; }
    // The lines kept before place are no longer needed.
    void release(qint64 place) { first_ = place; }

private:
    void grow(qint64 size)
    {
        const qint64 capacity = qint64(bytes_.size());
        std::vector<char> larger(
            size_t(std::max({2 * capacity, qint64(std::bit_ceil(quint64(2 * size))), qint64(1) << 16})));
        const qint64 largerMask = qint64(larger.size()) - 1;
        // What the ring holds, in the pieces that lie between its turns; each lies
        // within one turn of the larger ring too.
        for (qint64 place = first_; place < end_;) {
            const qint64 piece = std::min(end_ - place, capacity - (place & (capacity - 1)));
            std::memcpy(larger.data() + (place & largerMask), at(place), size_t(piece));
            place += piece;
        }
        bytes_.swap(larger);
    }

    std::vector<char> bytes_; // a power of two of them
    qint64 first_ = 0;        // the place of the oldest line still needed
    qint64 end_ = 0;          // the end of the newest
};

// Where a field of a queued ASCII line lies in the line's bytes.
struct FieldPlace {
    quint16 at = 0;
    quint16 size = 0;
};
// The longest ASCII line that waits as its bytes; a longer one waits decoded.
constexpr qsizetype MostPlacedLine = std::numeric_limits<quint16>::max();

// The queue, with each ID's records found without walking the whole queue. An
// exit looks only at the records of its ID read since its last exit, and the drop
// test only at the entries near it in time, so an ID with thousands of records in
// one day costs no more per record than one with a few. A record's ID is looked
// up once, when it is read; the queue keeps what it found beside the record.
//
// The drop test of an exit is made when it is the oldest record, so every entry it
// can find came after it: the times of an ID's entries are kept only while an exit
// of that ID waits, and a log whose IDs come back less than daily keeps none.
class ExitQueue {
public:
    // What the queue holds of one ID.
    // What the queue holds of one ID, in one cache line: it is read for nearly every line of the log.
    struct alignas(64) OfId {
        std::u16string id;   // short IDs sit in the entry itself, so the lookup's comparison finds it at hand
        qint64 newest = -1;  // sequence number of its newest record, which may have left the queue
        qint64 openFrom = 0; // its entries from this sequence number on are open
        qint32 exitsWaiting = 0;
        // The times of its waiting entries that came while an exit of it waited.
        std::unique_ptr<std::pmr::multiset<qint64>> entryTimes;
    };

    bool isEmpty() const { return first_ == end_; }
    qsizetype size() const { return qsizetype(end_ - first_); }
    qint64 oldestDateTime() const { return at(first_).logDateTime(); }

    // The entry of the ID, whose hash is given.
    template <typename View>
    OfId& entryOf(View id, quint64 hash)
    {
        const IdSlot& slot = byId_.probe(hash, [&](const IdSlot& at) {
            const std::u16string& held = at.ofId->id;
            return at.idHash == hash && held.size() == size_t(id.size())
                   && std::equal(held.begin(), held.end(), id.begin(),
                                 [](char16_t unit, auto c) { return unit == CharacterCode(c); });
        });
        if (!slot.empty())
            return *slot.ofId;
        OfId& added = ids_.emplace_back();
        for (const auto c : id)
            added.id.push_back(CharacterCode(c));
        byId_.add(hash, IdSlot{hash, &added}); // the entry stays where it is as others are added
        return added;
    }

    // The ID's hash, its slot set on its way into the cache while the rest of its line is read.
    quint64 prefetchEntryOf(QLatin1StringView id) const
    {
        const quint64 hash = TextHash(id);
        byId_.prefetch(hash);
        return hash;
    }

    // An ASCII record, its line kept in the store.
    void append(const AsciiLogLine& record, OfId& ofId)
    {
        Queued& queued = appended(record, ofId);
        const char* const line = record.Line.data();
        queued.linePlace = lines_.keep(QByteArrayView(line, record.Line.size()));
        for (size_t i = 0; i < FieldCount; ++i) {
            const QLatin1StringView field = record.*PlacedFields[i];
            queued.fields[i] = {quint16(field.data() - line), quint16(field.size())};
        }
    }
    // A decoded record, kept beside the queue.
    void append(const LogLine& record, OfId& ofId)
    {
        Queued& queued = appended(record, ofId);
        queued.linePlace = lines_.end();
        queued.decoded = true;
        decoded_.push_back(record);
        decoded_.back().keepLine();
    }

    // Hands the oldest record, as it now reads, to release(record, its ID's entry),
    // and drops it from the queue.
    template <typename Release>
    void releaseOldest(Release&& release)
    {
        Queued& oldest = at(first_++);
        if (oldest.exit)
            --oldest.ofId->exitsWaiting;
        if (oldest.timed)
            oldest.ofId->entryTimes->erase(oldest.ofId->entryTimes->find(oldest.logDateTime()));
        if (oldest.decoded) {
            LogLine& record = decoded_.front();
            fillChanges(oldest, record);
            release(std::as_const(record), *oldest.ofId);
            decoded_.pop_front();
        } else {
            release(asciiRecord(oldest), *oldest.ofId);
        }
        lines_.release(isEmpty() ? lines_.end() : at(first_).linePlace);
    }

    // The newest open entry of the exit's ID takes the exit; older open entries
    // of that ID are closed without one. True when an entry took it. Either way
    // none of them is open afterwards.
    template <typename Record>
    bool close(const Record& exit, OfId& ofId)
    {
        bool taken = false;
        const qint64 oldestOpen = std::max(first_, ofId.openFrom);
        for (qint64 sequence = ofId.newest; sequence >= oldestOpen; sequence = at(sequence).previousOfId) {
            Queued& record = at(sequence);
            if (record.exit)
                continue;
            if (taken) {
                record.exitDateAlreadyNoted = true;
            } else {
                record.hasExitDate = exit.LogDate.isValid();
                record.exitDay = qint32(LogDayNumberOf(exit.LogDate));
                record.exitTime = exit.LogTime;
                taken = true;
            }
        }
        ofId.openFrom = end_;
        return taken;
    }

    // An entry of the exit's ID still queued lies within the drop closeness of it.
    template <typename Record>
    static bool hasEntryNear(const Record& exit, const OfId& ofId)
    {
        if (!ofId.entryTimes)
            return false;
        const std::pmr::multiset<qint64>& times = *ofId.entryTimes;
        const auto near = times.lower_bound(exit.LogDateTime - DropCloseness);
        return near != times.end() && *near <= exit.LogDateTime + DropCloseness;
    }

private:
    // The fields of a record that its line is printed with, kept as their places in the line.
    static constexpr std::array PlacedFields{&AsciiLogLine::LName, &AsciiLogLine::FName,   &AsciiLogLine::Workgroup,
                                             &AsciiLogLine::ID,    &AsciiLogLine::WStat,   &AsciiLogLine::LStat,
                                             &AsciiLogLine::RStat, &AsciiLogLine::WRes,    &AsciiLogLine::LRes,
                                             &AsciiLogLine::RRes,  &AsciiLogLine::Station, &AsciiLogLine::GmtTimeDiff};
    static constexpr size_t FieldCount = PlacedFields.size();

    // A record as it waits: where its fields lie in its line's bytes, kept in the
    // store, and what the queue changes of it, in far fewer bytes than the record
    // read, as the queue turns over a million of them. A record of a decoded line
    // waits whole beside the queue, and here only what the queue changes of it.
    struct Queued {
        qint64 linePlace = 0;     // its line in the store; for a decoded one, the store's end when it came
        qint64 previousOfId = -1; // sequence number of the record of its ID before it
        std::array<FieldPlace, FieldCount> fields;
        qint32 logDay = 0; // day numbers, 0 also for no date
        qint32 logTime = 0;
        qint32 exitDay = 0;
        qint32 exitTime = 0;
        OfId* ofId = nullptr;
        bool exit = false;
        bool comFail = false;
        bool hasExitDate = false;
        bool exitDateAlreadyNoted = false;
        bool decoded = false;
        bool timed = false; // its time is among its ID's entry times

        qint64 logDateTime() const { return qint64(logDay) * 86400 + logTime; }
    };

    // The queue's own part of a record put at its end.
    template <typename Record>
    Queued& appended(const Record& record, OfId& ofId)
    {
        if (size() == qsizetype(records_.size()))
            grow();
        Queued& queued = at(end_);
        queued.previousOfId = ofId.newest;
        ofId.newest = end_++;
        queued.timed = !record.bExit && ofId.exitsWaiting > 0;
        if (queued.timed) {
            if (!ofId.entryTimes)
                ofId.entryTimes = std::make_unique<std::pmr::multiset<qint64>>(&entryTimeNodes_);
            ofId.entryTimes->insert(record.LogDateTime);
        }
        ofId.exitsWaiting += record.bExit;
        queued.logDay = qint32(LogDayNumberOf(record.LogDate));
        queued.logTime = record.LogTime;
        queued.exitDay = qint32(LogDayNumberOf(record.ExitDate));
        queued.exitTime = record.ExitTime;
        queued.ofId = &ofId;
        queued.exit = record.bExit;
        queued.comFail = record.bComFail;
        queued.hasExitDate = record.ExitDate.isValid();
        queued.exitDateAlreadyNoted = record.bExitDateAlreadyNoted;
        queued.decoded = false;
        return queued;
    }

    // What the queue changed of a record, into its full form.
    template <typename View>
    static void fillChanges(const Queued& queued, BasicLogLine<View>& record)
    {
        record.ExitDate = queued.hasExitDate ? DateOfLogDayNumber(queued.exitDay) : QDate();
        record.ExitTime = queued.exitTime;
        record.bExitDateAlreadyNoted = queued.exitDateAlreadyNoted;
    }

    // The record of a waiting ASCII line, its fields views into the store.
    AsciiLogLine asciiRecord(const Queued& queued) const
    {
        AsciiLogLine record;
        const char* const line = lines_.at(queued.linePlace);
        for (size_t i = 0; i < FieldCount; ++i)
            record.*PlacedFields[i] = QLatin1StringView(line + queued.fields[i].at, queued.fields[i].size);
        record.LogDate = DateOfLogDayNumber(queued.logDay);
        record.LogTime = queued.logTime;
        record.LogDateTime = queued.logDateTime();
        record.bExit = queued.exit;
        record.bComFail = queued.comFail;
        fillChanges(queued, record);
        return record;
    }

    // The records in a ring, each at its sequence number: none is allocated or
    // moved by itself as the queue turns over a million of them.
    Queued& at(qint64 sequence) { return records_[size_t(sequence) & (records_.size() - 1)]; }
    const Queued& at(qint64 sequence) const { return records_[size_t(sequence) & (records_.size() - 1)]; }

    void grow()
    {
        std::vector<Queued> larger(std::max<size_t>(2 * records_.size(), 64));
        for (qint64 sequence = first_; sequence < end_; ++sequence)
            larger[size_t(sequence) & (larger.size() - 1)] = at(sequence);
        records_.swap(larger);
    }

    std::vector<Queued> records_; // a power of two of them
    qint64 first_ = 0;            // sequence number of the oldest record
    qint64 end_ = 0;              // and of the next one
    LineStore lines_;
    std::deque<LogLine> decoded_; // the decoded records among them, oldest first
    // The entry times of the IDs: a node may be taken and given back for nearly
    // every line of the log, from pools of them rather than one allocation each.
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
template <typename Record>
bool IsSelected(const ReportSelection& selection, const Record& record)
{
    return (!selection.ReportStartDate.isValid() || DateOrZero(record.LogDate) >= selection.ReportStartDate)
           && (selection.ReportWorkGroup.isEmpty()
               || FindListItem(selection.ReportWorkGroup, record.Workgroup.toString()) > 0)
           && (selection.ReportEmployeeName.isEmpty()
               || IsFullName(selection.ReportEmployeeName, record.LName, record.FName));
}

// The comma line: the text line without its blanks, but for a blank right after a comma.
// Written in place, in room reused from line to line: a report of every employee
// makes a million of these. The lines are QStrings or, alike, UTF-8 bytes.
template <typename Text>
void FillCommaLine(const Text& textLine, Text& line)
{
    line.resize(textLine.size());
    // Each character is stored and the end moved past it only when it stays:
    // a branch on the blanks would be mistaken at most of them.
    using Unit = std::remove_reference_t<decltype(*line.data())>;
    Unit* const begin = line.data();
    Unit* kept = begin;
    Unit previous{};
    const auto keep = [&](Unit c) {
        *kept = c;
        kept += int(c != Unit(u' ')) | int(previous == Unit(u','));
        previous = c;
    };
    const Unit* from = textLine.data();
    const Unit* const end = from + textLine.size();
    if constexpr (sizeof(Unit) == 1) {
        // Bytes are read eight at a time: a byte read after each store to an
        // unknown place would wait for that store.
        for (; end - from >= 8; from += 8) {
            quint64 word;
            std::memcpy(&word, from, sizeof word);
            for (int i = 0; i < 8; ++i, word >>= 8)
                keep(Unit(word & 0xFF));
        }
    }
    for (; from < end; ++from)
        keep(*from);
    line.resize(kept - begin);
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
    template <typename Record>
    void take(const Record& record, quint64 idHash);
    template <typename Record>
    void write(const Record& record, const ExitQueue::OfId& ofId);

    Program& program_;
    const ReportSelection& selection_;
    ShortDates shortDates_;
    ExitQueue queue_;
    qsizetype queuedInRange_ = 0; // records of the range still waiting for an exit
    bool written_ = false;
    // Room for the lines written, reused from record to record: those of decoded
    // records, and the UTF-8 bytes of those of ASCII ones.
    QString textLine_;
    QString commaLine_;
    std::string textBytes_;
    std::string commaBytes_;
};

template <typename Record>
void ExitReport::write(const Record& record, const ExitQueue::OfId& ofId)
{
    if (record.bExit && ExitQueue::hasEntryNear(record, ofId))
        return;
    if (!IsInReportRange(selection_, record.LogDate))
        return;
    if constexpr (std::is_same_v<Record, AsciiLogLine>) {
        record.FillLine(shortDates_, textBytes_);
        txt.writeLine(QByteArrayView(textBytes_.data(), qsizetype(textBytes_.size())));
        FillCommaLine(textBytes_, commaBytes_);
        csv.writeLine(QByteArrayView(commaBytes_.data(), qsizetype(commaBytes_.size())));
    } else {
        record.FillLine(shortDates_, textLine_);
        txt.writeLine(textLine_);
        FillCommaLine(textLine_, commaLine_);
        csv.writeLine(commaLine_);
    }
    written_ = true;
}

template <typename Record>
void ExitReport::take(const Record& record, quint64 idHash)
{
    const qint64 current = record.LogDateTime;
    ExitQueue::OfId& ofId = queue_.entryOf(record.ID, idHash);
    const bool closedAnEntry = record.bExit && !queue_.isEmpty() && queue_.close(record, ofId);
    if (!closedAnEntry) {
        queuedInRange_ += IsInReportRange(selection_, record.LogDate);
        queue_.append(record, ofId);
    }
    if (queue_.size() >= 2 && queue_.oldestDateTime() <= current - ReleaseAge) {
        queue_.releaseOldest([this](const auto& oldest, const ExitQueue::OfId& oldestId) {
            queuedInRange_ -= IsInReportRange(selection_, oldest.LogDate);
            write(oldest, oldestId);
        });
    }
}

bool ExitReport::readLog(BusyPointer& busy, const ReportMessages& messages)
{
    LogDateReader dates(program_.platform.clock.today());
    const SelectedFullName employee(selection_.ReportEmployeeName);
    LogLine record;
    AsciiLogLine asciiRecord;
    qint64 lineNumber = 0;
    QString badDateOrTime; // what stopped the reading, for the administrator
    // The ID whose slot the gate started into the cache before the parse, and its hash.
    QLatin1StringView prefetchedId;
    quint64 prefetchedIdHash = 0;
    const auto idHashOf = [&](const auto& parsedRecord) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(parsedRecord)>, AsciiLogLine>) {
            const QLatin1StringView id = parsedRecord.ID;
            if (id.data() == prefetchedId.data() && id.size() == prefetchedId.size())
                return prefetchedIdHash;
        }
        return TextHash(parsedRecord.ID);
    };
    // A line parsed into its record.
    const auto handle = [&](LogLineParse parsed, const auto& parsedRecord) {
        ++lineNumber;
        if (parsed == LogLineParse::BadDateOrTime) {
            badDateOrTime = (parsedRecord.LogDate.isValid() ? u"The time "_s + parsedRecord.LogTimeS.toString()
                                                            : u"The date "_s + parsedRecord.LogDateS.toString())
                            + u" on line "_s + QString::number(lineNumber) + u" of "_s + program_.settings.LogFilePath
                            + u" is no date and time of day."_s;
            return LogLineAction::Stop;
        }
        if (parsed != LogLineParse::Accepted)
            return LogLineAction::Next;
        const QDate day = DateOrZero(parsedRecord.LogDate);
        if (IsSelected(selection_, parsedRecord))
            take(parsedRecord, idHashOf(parsedRecord));
        // Lines after the stop day are read while they may close entries of the
        // range or drop its exits; in a log in time order nothing later can.
        if (queuedInRange_ == 0 && selection_.ReportStopDate.isValid() && day > selection_.ReportStopDate)
            return LogLineAction::Stop;
        return LogLineAction::Next;
    };
    const bool read = ReadLogLines<LeadingFieldsReach::Time>(
        program_, busy, messages, [&](QStringView line) { return handle(ParseLine(line, dates, record), record); },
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
            if (!selected) {
                ++lineNumber; // counted here, as the lines read are
                return false;
            }
            // A selected line that is ASCII to its end is read from its bytes;
            // it can stop nothing, its date and time being good and in the range.
            const QByteArrayView rest = leading.commas > LeadingLogFields::Time
                                            ? leading.line.sliced(leading.commaAt[LeadingLogFields::Time])
                                            : QByteArrayView();
            if (leading.line.size() > MostPlacedLine || !IsAsciiLine(rest))
                return true;
            // The ID part of the ID field, as the parse will split it off its work group.
            const QLatin1StringView idField = leading.id();
            const qsizetype dash = idField.indexOf(u'-');
            prefetchedId = dash > 0 ? LeadingLogFields::Trimmed(idField.sliced(dash + 1)) : idField;
            prefetchedIdHash = queue_.prefetchEntryOf(prefetchedId);
            const LogLineParse parsed =
                ParseLine(QLatin1StringView(leading.line.data(), leading.line.size()), dates, asciiRecord);
            if (parsed == LogLineParse::BadDateOrTime)
                return true;
            handle(parsed, asciiRecord);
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
    while (!queue_.isEmpty())
        queue_.releaseOldest([this](const auto& oldest, const ExitQueue::OfId& ofId) { write(oldest, ofId); });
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
