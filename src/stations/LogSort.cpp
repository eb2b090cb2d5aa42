#include "stations/LogSort.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/FileReplacement.h"
#include "platform/LineBlocks.h"
#include "platform/PendingCopies.h"
#include "platform/SharedFile.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "settings/TimedMessage.h"
#include "settings/StationDirectories.h"
#include "stations/LogMerge.h"
#include "teststation/LogFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <vector>

void LogSortView::showFiles(const QString&, const QString&, const QString&) {}
void LogSortView::showCounts(const QString&, const QString&, const QString&) {}
void LogSortView::showDuplicatesRemoved() {}
bool LogSortView::cancelRequested()
{
    return false;
}

namespace {

constexpr qsizetype ChunkBytes = 1 << 20;
// The station logs are read side by side in smaller pieces, which stay in the
// processor's cache together.
constexpr qsizetype StationPieceBytes = 64 << 10;
constexpr int LockAttempts = 13;
constexpr int LockPauseMilliseconds = 250;

const QString claimName = QStringLiteral("LogSortClaimed.txt");

// One station as the run collects it.
struct Station {
    QString shownDirectory; // the NetList line, or the drive root "i:\", for messages
    QString directory;      // the same as a path of this computer
    QString logPath;
    QString historyPath;
    QString claimPath;
    std::optional<SharedFile> claim;
    qint64 claimedBytes = 0;
    bool merged = false;
};

// The first bytes of a file held open, up to a limit, read from its start.
class FilePart {
public:
    FilePart(SharedFile& file, qint64 limit) : file_(&file), limit_(limit) {}

    qint64 read(char* into, qint64 most)
    {
        const qint64 wanted = std::min(most, limit_ - offset_);
        const qint64 got = wanted > 0 ? file_->readAt(offset_, into, wanted) : 0;
        offset_ += std::max<qint64>(got, 0);
        return got;
    }

private:
    SharedFile* file_;
    qint64 limit_;
    qint64 offset_ = 0;
};

using LineReader = LineBlocks<FilePart>;

// Each piece is handed to the disk as it is written, so the sync at the end waits for little.
class ReplacementSink final : public MergeSink {
public:
    explicit ReplacementSink(FileReplacement& file) : file_(file) {}

private:
    bool writeOut(const QByteArray& piece) override
    {
        if (!file_.write(piece))
            return false;
        file_.startWritingOut();
        return true;
    }

    FileReplacement& file_;
};

class AppendSink final : public MergeSink {
public:
    explicit AppendSink(SharedFile& file) : file_(file) {}

private:
    bool writeOut(const QByteArray& piece) override
    {
        if (!file_.append(piece))
            return false;
        file_.startWritingOut();
        return true;
    }

    SharedFile& file_;
};

// log1.txt of a merge of several stations: what log.txt would hold without the last
// of them, written beside it in the same pass and put in place once log.txt is.
class LogWithoutLastStation {
public:
    explicit LogWithoutLastStation(const QString& path) : file_(path), sink_(file_) {}

    bool open() { return file_.open(); }
    // The log as it stood, before the merged lines of an append.
    bool write(QByteArrayView bytes)
    {
        if (!file_.write(bytes))
            return false;
        file_.startWritingOut();
        return true;
    }
    MergeSink& sink() { return sink_; }
    // The bulk is synced before the step under the writers' lock, which then waits for little.
    bool sync() { return sink_.flush() && file_.sync(); }
    bool place() { return sync() && file_.commit(); }

private:
    FileReplacement file_;
    ReplacementSink sink_;
};

// The merge's progress in the window, which the person may cancel.
class LogMerge final : public MergeProgress {
public:
    LogMerge(Program& program, LogSortView& view, LogSortOutcome& outcome)
        : program_(program), view_(view), outcome_(outcome)
    {}

    MergeEnd merge(std::vector<MergeInput<LineReader>>& inputs, MergeSink& sink, bool cancellable,
                   MergeSink* withoutLast = nullptr)
    {
        return MergeLogLines(inputs, sink, counts, *this, cancellable, withoutLast);
    }

    // The counts in the window, and events run; false when the person cancelled.
    bool report() { return report(counts); }
    bool report(const MergeCounts& shown) override
    {
        view_.showCounts(QString::number(shown.logLines), QString::number(shown.stationLines),
                         QString::number(shown.written));
        program_.platform.clock.processEvents();
        return !view_.cancelRequested();
    }

    MergeCounts counts;

private:
    void duplicateDropped() override
    {
        if (!outcome_.duplicatesRemoved)
            view_.showDuplicatesRemoved();
        outcome_.duplicatesRemoved = true;
    }

    Program& program_;
    LogSortView& view_;
    LogSortOutcome& outcome_;
};

// Opens with the exclusive lock, waiting while another writer holds it.
std::optional<SharedFile> OpenLocked(Program& program, const QString& path, SharedFile::Mode mode)
{
    for (int attempt = 1;; ++attempt) {
        if (std::optional<SharedFile> file = SharedFile::open(path, mode, SharedFile::Lock::Exclusive))
            return file;
        if (attempt == LockAttempts)
            return std::nullopt;
        program.platform.clock.wait(LockPauseMilliseconds);
    }
}

// For appending to the log. Under results usage 3 the log writer trims the log
// under its lock, so the lock is taken then too.
std::optional<SharedFile> OpenLogToAppend(Program& program, const QString& path)
{
    if (program.settings.LockLogFile != 0 || program.settings.ResultsDbUsage == 3)
        return OpenLocked(program, path, SharedFile::Mode::Append);
    return SharedFile::open(path, SharedFile::Mode::Append, SharedFile::Lock::None);
}

class LogSortRun {
public:
    LogSortRun(Program& program, LogSortView& view)
        : program_(program),
          ui_(program.platform.ui),
          view_(view),
          app_(program.settings.AppDirectory),
          logPath_(FindFileCaseBlind(app_, QStringLiteral("log.txt"))),
          log1Path_(FindFileCaseBlind(app_, QStringLiteral("log1.txt"))),
          backup1Path_(FindFileCaseBlind(app_, QStringLiteral("logbak1.txt")))
    {}

    LogSortOutcome run()
    {
        const BusyPointer busy(ui_);
        makeBackups();
        collect();
        landBackup();
        return outcome_;
    }

private:
    void collect()
    {
        std::vector<Station> stations = listStations();
        std::vector<Station*> claimed;
        for (Station& station : stations) {
            if (view_.cancelRequested()) {
                outcome_.cancelled = true;
                return;
            }
            if (claim(station))
                claimed.push_back(&station);
        }
        if (claimed.empty())
            return;
        mergeIntoLog(claimed);
        // The histories are all written before the first is synced, so the disk takes them together.
        std::vector<std::pair<Station*, std::optional<SharedFile>>> histories;
        for (Station* station : claimed)
            if (station->merged)
                histories.emplace_back(station, writeHistory(*station));
        for (auto& [station, history] : histories)
            finishHistory(*station, history);
    }

    void message(const QString& text, int seconds) { ShowTimedMessage(ui_, text, seconds); }

    // logbak2.txt takes the previous logbak1.txt, logbak1.txt the log as it was.
    // Until the copy of the log lands, both hold the previous logbak1.txt.
    void makeBackups()
    {
        const QString backup2 = FindFileCaseBlind(app_, QStringLiteral("logbak2.txt"));
        if (QFileInfo::exists(backup1Path_) && !LinkFileReplacing(backup1Path_, backup2))
            copyFailed(backup1Path_, backup2);
        if (QFileInfo::exists(logPath_)) {
            logBackedUp_ = backup_.begin(logPath_, backup1Path_);
            if (!logBackedUp_)
                copyFailed(logPath_, backup1Path_);
        }
    }

    void copyFailed(const QString& from, const QString& to)
    {
        message(QStringLiteral("Could not copy ") + from + QStringLiteral(" to ") + to, 2);
    }

    // The backup of log.txt is written out while the run goes on, and lands before
    // log.txt is replaced or appended to (log1.txt then takes it), or when the run ends.
    void landBackup()
    {
        for (const auto& [from, to] : backup_.land()) {
            copyFailed(from, to);
            logBackedUp_ = false;
        }
    }

    // After a merge of one station log1.txt takes the log as it was before: the log
    // that the merged one replaces, under a second name (it is appended to no more
    // once replaced, but for what writers without the lock add in that moment, which
    // the new log takes too).
    void keepReplacedLog()
    {
        if (!LinkFileReplacing(logPath_, log1Path_))
            copyFailed(logPath_, log1Path_);
    }

    // An appended log stays log.txt: after one station, log1.txt takes the copy of it
    // made at the start of the run, under a second name.
    void keepLogBeforeAppending()
    {
        landBackup();
        if (logBackedUp_ && !LinkFileReplacing(backup1Path_, log1Path_))
            copyFailed(backup1Path_, log1Path_);
    }

    Station stationIn(const QString& shown, const QString& stored)
    {
        Station station;
        station.shownDirectory = shown;
        station.directory = ResolvePath(StationDirectoryPath(app_, stored));
        station.logPath = FindFileCaseBlind(station.directory, QStringLiteral("Log.txt"));
        station.historyPath = FindFileCaseBlind(station.directory, QStringLiteral("LogHist.txt"));
        station.claimPath = FindFileCaseBlind(station.directory, claimName);
        return station;
    }

    std::vector<Station> listStations()
    {
        std::vector<Station> stations;
        if (const std::optional<QStringList> list = ReadStationDirectoryList(app_)) {
            for (const QString& line : *list)
                stations.push_back(stationIn(line, line));
            return stations;
        }
        for (const char* drive : {"i:\\", "j:\\", "k:\\", "l:\\"})
            stations.push_back(stationIn(QLatin1String(drive), QLatin1String(drive)));
        return stations;
    }

    // Takes the station's Log.txt for this run: renamed, then held under the lock so
    // that a writer that opened it before the rename has finished its line.
    bool claim(Station& station)
    {
        view_.showFiles(log1Path_, station.logPath + QStringLiteral(" searching..."), logPath_);
        program_.platform.clock.processEvents();
        if (!DirectoryHoldsOrdinaryFile(station.directory)) {
            message(station.shownDirectory
                        + QStringLiteral(" can not be accessed for logsort.  Please check the network connections"),
                    1);
            return false;
        }
        view_.showFiles(log1Path_, station.logPath, logPath_);
        program_.platform.clock.processEvents();
        const bool leftOver = QFileInfo::exists(station.claimPath);
        if (!leftOver) {
            struct stat status {};
            if (::stat(QFile::encodeName(station.logPath).constData(), &status) != 0) {
                const int number = errno;
                if (number == ENOENT || number == ENOTDIR)
                    message(station.logPath + QStringLiteral(" can not be found."), 2);
                else
                    message(station.logPath + QStringLiteral(" has had no activity, (") + station.logPath
                                + QStringLiteral(" can not be found)."),
                            2);
                return false;
            }
        }
        // The history is opened first, so a station whose history cannot be written keeps its log untouched.
        if (!SharedFile::open(station.historyPath, SharedFile::Mode::Append, SharedFile::Lock::None)) {
            message(QStringLiteral("Could not open ") + station.historyPath, 2);
            return false;
        }
        // The claim needs no sync of the directory: after a crash the lines stand
        // under one name or the other, and the next run collects either.
        if (!leftOver
            && std::rename(QFile::encodeName(station.logPath).constData(),
                           QFile::encodeName(station.claimPath).constData())
                   != 0) {
            message(QStringLiteral("Could not open ") + station.logPath, 2);
            return false;
        }
        station.claim = OpenLocked(program_, station.claimPath, SharedFile::Mode::Read);
        if (!station.claim) {
            message(QStringLiteral("Could not open ") + station.claimPath, 2);
            return false;
        }
        // A line that a writer who opened the log before the rename is still writing
        // stays in the claimed log for the next run.
        station.claimedBytes = station.claim->linesSize(program_.platform.clock);
        if (station.claimedBytes < 0) {
            message(QStringLiteral("Could not open ") + station.claimPath, 2);
            return false;
        }
        return true;
    }

    void mergeFailed()
    {
        message(QStringLiteral(" The sort did not produce a log.txt file, so will revert to old one."), 2);
    }

    // Hands the first bytes of a file held open to write, a piece at a time; false
    // when a read or a write fails.
    template <typename Write>
    bool copyStart(SharedFile& from, qint64 bytes, Write&& write)
    {
        for (qint64 offset = 0; offset < bytes;) {
            const qint64 got = from.readAt(offset, piece_.data(), std::min<qint64>(ChunkBytes, bytes - offset));
            if (got <= 0 || !write(QByteArrayView(piece_.data(), qsizetype(got))))
                return false;
            offset += got;
        }
        return true;
    }

    void log1NotWritten() { message(QStringLiteral("Could not write to ") + log1Path_, 2); }

    enum class Start { Started, LogAppeared, Failed };

    // Without a log, the first station's lines become it unchanged; a log that a
    // writer made meanwhile is not overwritten but merged into.
    Start startLogFrom(Station& station)
    {
        FileReplacement log(logPath_);
        const auto write = [&](QByteArrayView bytes) { return log.write(bytes); };
        const bool written = log.open() && copyStart(*station.claim, station.claimedBytes, write);
        const bool placed = written && log.finish() && log.moveIntoPlaceIfAbsent();
        if (!placed && log.targetTaken())
            return Start::LogAppeared;
        if (!placed) {
            mergeFailed();
            return Start::Failed;
        }
        station.merged = true;
        ++outcome_.stationsCollected;
        return Start::Started;
    }

    // Whether appending the stations' lines to the log gives what the merge would
    // write: the merge keeps every line of the log as it stands (each has a date and
    // repeats no line before it), and each station's merge writes all of them before
    // that station's first line. A last line without its line end would take the
    // first appended line into it; the merge writes it whole.
    bool appendGivesTheMerge(SharedFile& log, qint64 logBytes, const std::vector<Station*>& stations)
    {
        char lastByte = 0;
        if (logBytes == 0 || log.readAt(logBytes - 1, &lastByte, 1) != 1 || lastByte != '\n')
            return false;
        // The stations' first lines.
        std::vector<QByteArray> firstLines;
        std::vector<KeyedLine> heads;
        firstLines.reserve(stations.size());
        for (Station* station : stations) {
            LineReader reader(FilePart(*station->claim, station->claimedBytes), StationPieceBytes);
            QByteArrayView line;
            while (reader.next(line)) {
                if (Keyed(line)) {
                    firstLines.push_back(line.toByteArray());
                    heads.push_back(*Keyed(firstLines.back()));
                    break;
                }
            }
            if (reader.failed())
                return false;
        }
        LineReader reader(FilePart(log, logBytes), ChunkBytes);
        QByteArray previous;
        bool any = false;
        QByteArrayView line;
        while (reader.next(line)) {
            const std::optional<KeyedLine> keyed = Keyed(line);
            if (!keyed || (any && SameLine(line, previous)))
                return false;
            // A station's first line goes before a log line of an equal key, and is
            // dropped when it is that line.
            for (const KeyedLine& head : heads)
                if (GoesFirst(head, *keyed))
                    return false;
            previous.resize(line.size());
            std::memcpy(previous.data(), line.data(), size_t(line.size()));
            any = true;
        }
        return any && !reader.failed();
    }

    void mergeIntoLog(const std::vector<Station*>& claimed)
    {
        std::vector<Station*> stations = claimed;
        if (!QFileInfo::exists(logPath_)) {
            const Start start = startLogFrom(*stations.front());
            if (start == Start::Failed)
                return;
            if (start == Start::Started)
                stations.erase(stations.begin());
            if (stations.empty())
                return;
        }
        QStringList stationLogs;
        for (Station* station : stations)
            stationLogs.append(station->claimPath);
        view_.showFiles(log1Path_, stationLogs.join(QStringLiteral("; ")), logPath_);
        const QString processing = QStringLiteral("Processing...");
        view_.showCounts(processing, processing, processing);
        program_.platform.clock.processEvents();

        std::optional<SharedFile> log = SharedFile::open(logPath_, SharedFile::Mode::Read, SharedFile::Lock::None);
        if (!log) {
            message(QStringLiteral("Could not open ") + logPath_, 2);
            return;
        }
        // A line still being written at the end goes after the merged lines, whole.
        const qint64 logBytes = log->linesSize(program_.platform.clock);
        if (logBytes < 0) {
            mergeFailed();
            return;
        }
        LogMerge merge(program_, view_, outcome_);
        std::vector<MergeInput<LineReader>> inputs;
        inputs.reserve(stations.size() + 1);
        // Appended, the stations' lines would join a last line without its end, or
        // one that a writer is still writing.
        const bool append = logBytes == log->size() && log->wholeLinesIn(logBytes) == logBytes
                            && appendGivesTheMerge(*log, logBytes, stations);
        if (!append)
            inputs.push_back({LineReader(FilePart(*log, logBytes), ChunkBytes), &merge.counts.logLines});
        for (Station* station : stations)
            inputs.push_back({LineReader(FilePart(*station->claim, station->claimedBytes), StationPieceBytes),
                              &merge.counts.stationLines});

        const MergeEnd end = append ? appendTo(merge, inputs, *log, logBytes) : rewrite(merge, inputs, *log, logBytes);
        if (end == MergeEnd::Cancelled) {
            outcome_.cancelled = true;
            return;
        }
        if (end == MergeEnd::Failed) {
            mergeFailed();
            return;
        }
        merge.report();
        outcome_.appended = append;
        outcome_.linesWritten = merge.counts.written;
        for (Station* station : stations) {
            station->merged = true;
            ++outcome_.stationsCollected;
        }
    }

    // log1.txt takes the copy of the log made at the start of the run after one
    // station; after several, or when the run started the log, the log as it stands
    // and then the merge without the last station.
    MergeEnd appendTo(LogMerge& merge, std::vector<MergeInput<LineReader>>& inputs, SharedFile& standingLog,
                      qint64 logBytes)
    {
        landBackup();
        std::optional<LogWithoutLastStation> log1;
        if (inputs.size() == 1 && logBackedUp_) {
            keepLogBeforeAppending();
        } else {
            log1.emplace(log1Path_);
            const auto write = [&](QByteArrayView bytes) { return log1->write(bytes); };
            if (!log1->open() || !copyStart(standingLog, logBytes, write)) {
                log1NotWritten();
                log1.reset();
            }
        }
        std::optional<SharedFile> log = OpenLogToAppend(program_, logPath_);
        if (!log)
            return MergeEnd::Failed;
        AppendSink sink(*log);
        const MergeEnd end = merge.merge(inputs, sink, false, log1 && inputs.size() > 1 ? &log1->sink() : nullptr);
        const bool written = sink.flush() && log->sync() && log->close();
        if (end != MergeEnd::Done || !written)
            return MergeEnd::Failed;
        if (log1 && !log1->place())
            log1NotWritten();
        return MergeEnd::Done;
    }

    // The merged log replaces log.txt, with the lines that were appended to log.txt
    // while the merge ran at its end (PlaceLogReplacement). The writers' lock is
    // taken once the merged log lasts on the disk, whatever this program's lock
    // setting, so that it is held for the late lines and the rename only.
    MergeEnd rewrite(LogMerge& merge, std::vector<MergeInput<LineReader>>& inputs, SharedFile& log, qint64 logBytes)
    {
        FileReplacement output(logPath_);
        if (!output.open())
            return MergeEnd::Failed;
        ReplacementSink sink(output);
        std::optional<LogWithoutLastStation> log1;
        if (inputs.size() > 2) {
            log1.emplace(log1Path_);
            if (!log1->open()) {
                log1NotWritten();
                log1.reset();
            }
        }
        const MergeEnd end = merge.merge(inputs, sink, true, log1 ? &log1->sink() : nullptr);
        if (end != MergeEnd::Done)
            return end;
        if (!sink.flush() || !output.sync())
            return MergeEnd::Failed;
        const bool log1Written = log1 && log1->sync();
        landBackup();
        if (!log.standsAt(logPath_))
            return MergeEnd::Failed;
        if (inputs.size() == 2)
            keepReplacedLog();
        std::optional<SharedFile> held = OpenLogForRewrite(program_, logPath_);
        if (!held || !log.standsAt(logPath_))
            return MergeEnd::Failed;
        if (!PlaceLogReplacement(output, *held, logBytes))
            return MergeEnd::Failed;
        if (log1 && (!log1Written || !log1->place()))
            log1NotWritten();
        return MergeEnd::Done;
    }

    // The collected lines go to the station's history, and the disk starts on them;
    // none when they could not be written.
    std::optional<SharedFile> writeHistory(Station& station)
    {
        std::optional<SharedFile> history =
            SharedFile::open(station.historyPath, SharedFile::Mode::Append, SharedFile::Lock::None);
        char lastByte = '\n';
        const auto append = [&](QByteArrayView bytes) {
            lastByte = bytes.back();
            return history->append(QByteArray::fromRawData(bytes.data(), bytes.size()));
        };
        bool written = history && copyStart(*station.claim, station.claimedBytes, append);
        if (written && lastByte != '\n')
            written = history->append("\r\n");
        if (!written)
            return std::nullopt;
        history->startWritingOut();
        return history;
    }

    // Once the history lasts, the claimed log goes; lines a writer added to it after
    // it was read stay in it for the next run. A writer without the lock that opened
    // the log before it was claimed may still be about to write: it is waited for.
    void finishHistory(Station& station, std::optional<SharedFile>& history)
    {
        if (!history || !history->sync() || !history->close()) {
            message(QStringLiteral("Could not write to ") + station.historyPath, 2);
            return;
        }
        const std::optional<QByteArray> unread = station.claim->readLateAppends(station.claimedBytes);
        if (!unread) {
            message(QStringLiteral("Could not delete ") + station.claimPath, 2);
            return;
        }
        if (!unread->isEmpty()) {
            keepUnreadTail(station, *unread);
            return;
        }
        QFile::remove(station.claimPath);
        if (QFileInfo::exists(station.claimPath))
            message(QStringLiteral("Could not delete ") + station.claimPath, 2);
    }

    void keepUnreadTail(Station& station, const QByteArray& unread)
    {
        FileReplacement rest(station.claimPath);
        if (!rest.open() || !rest.write(unread) || !rest.commit())
            message(QStringLiteral("Could not delete ") + station.claimPath, 2);
    }

    Program& program_;
    UserInterface& ui_;
    LogSortView& view_;
    const QString app_;
    const QString logPath_;
    const QString log1Path_;
    const QString backup1Path_;
    PendingCopies backup_;
    bool logBackedUp_ = false; // logbak1.txt holds the log as the run found it
    // One buffer for the copies of the run, used again by each.
    std::vector<char> piece_ = std::vector<char>(size_t(ChunkBytes));
    LogSortOutcome outcome_;
};

} // namespace

LogSortOutcome RunLogSort(Program& program, LogSortView& view)
{
    return LogSortRun(program, view).run();
}
