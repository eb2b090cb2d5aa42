// The log report with exit times: each entry of the range with the exit that
// closed it. Records wait in a queue, oldest first, until a line at least a day
// newer is read, so a later exit line can still close them.

#include "reports/LogFields.h"
#include "reports/LogFileReader.h"
#include "reports/LogLine.h"
#include "reports/LogReportMessages.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "settings/Program.h"
#include "settings/TextRoutines.h"

#include <QHash>

#include <deque>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ReleaseAge = 86400;  // one day, in seconds
constexpr qint64 DropCloseness = 34;  // an unmatched exit this close to an entry (under 0.0004 day) is dropped

// The queue, with each ID's records found without walking the whole queue.
class ExitQueue {
public:
    bool isEmpty() const { return records_.empty(); }
    qsizetype size() const { return qsizetype(records_.size()); }
    const LogLine& oldest() const { return records_.front(); }

    void append(LogLine record)
    {
        byId_[record.ID.toString()].push_back(first_ + qint64(records_.size()));
        records_.push_back(std::move(record));
    }

    LogLine takeOldest()
    {
        LogLine record = std::move(records_.front());
        records_.pop_front();
        // An ID's sequence numbers rise, so the oldest record is the first of its ID.
        std::vector<qint64>& sequences = byId_[record.ID.toString()];
        sequences.erase(sequences.begin());
        ++first_;
        return record;
    }

    // The newest open entry of the exit's ID takes the exit; older open entries
    // of that ID are closed without one. True when an entry took it.
    bool close(const LogLine& exit)
    {
        const auto found = byId_.constFind(exit.ID.toString());
        if (found == byId_.cend())
            return false;
        bool taken = false;
        for (auto sequence = found->crbegin(); sequence != found->crend(); ++sequence) {
            LogLine& record = records_[size_t(*sequence - first_)];
            if (record.bExitDateAlreadyNoted || !record.isOpenEntry())
                continue;
            if (taken) {
                record.bExitDateAlreadyNoted = true;
            } else {
                record.ExitDate = exit.LogDate;
                record.ExitTime = exit.LogTime;
                taken = true;
            }
        }
        return taken;
    }

    // An entry of the exit's ID still queued lies within the drop closeness of it.
    bool hasEntryNear(const LogLine& exit) const
    {
        const auto found = byId_.constFind(exit.ID.toString());
        if (found == byId_.cend())
            return false;
        for (const qint64 sequence : *found) {
            const LogLine& record = records_[size_t(sequence - first_)];
            if (!record.bExit && std::abs(record.LogDateTime - exit.LogDateTime) <= DropCloseness)
                return true;
        }
        return false;
    }

private:
    std::deque<LogLine> records_;
    // Sequence numbers of the queued records of each ID seen, oldest first.
    QHash<QString, std::vector<qint64>> byId_;
    qint64 first_ = 0;  // sequence number of the oldest record
};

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

    LogDateReader dates(program.platform.clock.today());
    LogLine record;
    qint64 lineNumber = 0;
    QString badDateOrTime;  // what stopped the reading, for the administrator
    const ReportMessages messages = LogReportMessages(true);
    const bool read = ReadLogLines(program, busy, messages, [&](const QString& line) {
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
        // Lines after the stop day are read too: they may close entries of the range.
        if (selection.ReportStartDate.isValid() && DateOrZero(record.LogDate) < selection.ReportStartDate)
            return LogLineAction::Next;
        if (!selection.ReportWorkGroup.isEmpty()
            && FindListItem(selection.ReportWorkGroup, record.Workgroup.toString()) <= 0)
            return LogLineAction::Next;
        if (!selection.ReportEmployeeName.isEmpty()
            && !IsFullName(selection.ReportEmployeeName, record.LName, record.FName))
            return LogLineAction::Next;

        const qint64 current = record.LogDateTime;
        const bool closedAnEntry = record.bExit && !queue.isEmpty() && queue.close(record);
        if (!closedAnEntry)
            queue.append(std::move(record));
        if (queue.size() >= 2 && queue.oldest().LogDateTime <= current - ReleaseAge)
            print(queue.takeOldest());
        return LogLineAction::Next;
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
