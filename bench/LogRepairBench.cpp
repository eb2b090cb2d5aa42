// The repair of a damaged LOG.TXT of 1,000,000 lines (blocks of lines in reverse
// order, a test in every hundred logged twice, a comment line in every thousand),
// timed beside its floor: a streaming read of the same file (1 MiB reads, memchr
// for the line ends) plus a sort of its lines, the two interleaved in the same
// iterations. "ratio" is the repair's fastest time over the floor's. Goal: within 3x.
//
// The same repair seen by another test point's log writer: a thread that asks for
// the writers' lock as the writer does (an open, a flock that does not wait, a
// close), again and again while the repair runs; the longest time the lock stayed
// refused is the longest hold. Its floor is what the repair must do under the lock
// at the least: a line written and synced, the file renamed over the log, the
// directory synced. Goal: the hold within the wait of a writer's 13 attempts, 0.25 s
// apart, whatever the size of the log.

#include "BenchFloors.h"
#include "BenchProgram.h"

#include "admin/LogRepair.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int LogLines = 1000000;
constexpr int Employees = 10000;
constexpr int BlockLines = 1000;

// A year of tests merged by hand: each block of lines stands in reverse order.
QByteArray DamagedLog()
{
    const QDateTime start(QDate(2025, 12, 15), QTime(6, 0));
    QByteArray log;
    log.reserve(qsizetype(LogLines) * 110);
    for (int block = 0; block < LogLines / BlockLines; ++block)
        for (int within = BlockLines - 1; within >= 0; --within) {
            const int line = block * BlockLines + within;
            if (line % 1000 == 0) {
                log += "* merged from station 3 by hand\r\n";
                continue;
            }
            const QByteArray test = BenchLogLine(line % Employees, start.addSecs(qint64(line) * 31));
            log += test;
            if (line % 100 == 0)
                log += test;
        }
    return log;
}

void WriteLog(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || ::fsync(file.handle()) != 0)
        qFatal("the benchmark cannot write %s", qPrintable(path));
}

// The floor: the file read in 1 MiB pieces with its lines found by memchr, kept,
// and sorted.
void ReadAndSortLines(const QString& path)
{
    std::string bytes;
    std::vector<char> piece(1 << 20);
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    for (ssize_t got; descriptor >= 0 && (got = ::read(descriptor, piece.data(), piece.size())) > 0;)
        bytes.append(piece.data(), size_t(got));
    if (descriptor >= 0)
        ::close(descriptor);
    std::vector<std::string_view> lines;
    for (const char *at = bytes.data(), *end = at + bytes.size(), *newline;
         (newline = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)))); at = newline + 1)
        lines.emplace_back(at, size_t(newline - at));
    std::sort(lines.begin(), lines.end());
    benchmark::DoNotOptimize(lines.data());
}

void BM_RepairLogFile(benchmark::State& state)
{
    BenchProgram bench;
    const QString path = bench.path(QStringLiteral("LOG.TXT"));
    bench.program.settings.LogFilePath = path;
    const QByteArray damaged = DamagedLog();
    LogRepairView quiet;
    double fastestFloor = HUGE_VAL;
    double fastestRepair = HUGE_VAL;
    for (auto _ : state) {
        state.PauseTiming();
        WriteLog(path, damaged);
        fastestFloor = std::min(fastestFloor, SecondsOf([&] { ReadAndSortLines(path); }));
        state.ResumeTiming();
        fastestRepair = std::min(fastestRepair, SecondsOf([&] {
                                     if (RepairLogFile(bench.program, quiet).end != LogRepairOutcome::End::Repaired)
                                         state.SkipWithError("the log was not repaired");
                                 }));
    }
    // Each repair tells the comments and the duplicates it removed.
    if (bench.shownCount() != 2 * int(state.iterations()))
        state.SkipWithError("the repair did not tell what it removed");
    state.counters["read_and_sort_ms"] = 1000 * fastestFloor;
    state.counters["repair_ms"] = 1000 * fastestRepair;
    state.counters["ratio"] = fastestRepair / fastestFloor;
    state.SetLabel("goal ratio <= 3");
}

// Asks for the writers' lock of the file at path until stopped; the longest time it
// was refused, in seconds.
class LockWatcher {
public:
    explicit LockWatcher(const QString& path) : path_(QFile::encodeName(path))
    {
        thread_ = std::thread([this] { watch(); });
    }
    double stop()
    {
        stopped_ = true;
        thread_.join();
        return longest_;
    }

private:
    void watch()
    {
        std::optional<std::chrono::steady_clock::time_point> refusedSince;
        while (!stopped_) {
            const int descriptor = ::open(path_.constData(), O_RDWR | O_APPEND | O_CLOEXEC);
            const bool free = descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
            if (descriptor >= 0)
                ::close(descriptor);
            const auto now = std::chrono::steady_clock::now();
            if (!free && !refusedSince)
                refusedSince = now;
            if (free && refusedSince) {
                longest_ = std::max(longest_, std::chrono::duration<double>(now - *refusedSince).count());
                refusedSince.reset();
            }
        }
    }

    QByteArray path_;
    std::atomic<bool> stopped_{false};
    double longest_ = 0;
    std::thread thread_;
};

// The floor of the hold: a line written to a new file and synced, the file renamed
// over another, the directory synced.
void SyncedRename(const QString& directory)
{
    const QByteArray temporary = QFile::encodeName(directory + QStringLiteral("/floor.tmp"));
    const QByteArray target = QFile::encodeName(directory + QStringLiteral("/floor.txt"));
    const int file = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const QByteArray line = BenchLogLine(1, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    if (file < 0 || ::write(file, line.constData(), size_t(line.size())) != line.size() || ::fsync(file) != 0
        || ::close(file) != 0 || ::rename(temporary.constData(), target.constData()) != 0)
        qFatal("the benchmark cannot write its floor");
    const int folder = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(folder);
    ::close(folder);
}

void BM_RepairLockHold(benchmark::State& state)
{
    BenchProgram bench;
    const QString path = bench.path(QStringLiteral("LOG.TXT"));
    bench.program.settings.LogFilePath = path;
    const QByteArray damaged = DamagedLog();
    LogRepairView quiet;
    std::vector<double> holds;
    WriteLog(path, damaged);
    const std::vector<double> m =
        InterleavedMedians(state, {[&] {
                                       LockWatcher watcher(path);
                                       if (RepairLogFile(bench.program, quiet).end != LogRepairOutcome::End::Repaired)
                                           state.SkipWithError("the log was not repaired");
                                       holds.push_back(watcher.stop());
                                   },
                                   [&] { WriteLog(path, damaged); }, [&] { SyncedRename(bench.path(QString())); }});
    std::sort(holds.begin(), holds.end());
    const double medianHold = holds.empty() ? 0 : holds[holds.size() / 2];
    state.counters["longest_hold_of_all_ms"] = holds.empty() ? 0 : 1000 * holds.back();
    state.counters["repair_ms"] = 1000 * m[0];
    ShowAgainstFloors(state, {{"longest_lock_hold", medianHold}, {"synced_rename", m[2]}},
                      "goal: longest_lock_hold_ms < 3000 (a writer's 13 attempts 0.25 s apart)");
}

} // namespace

BENCHMARK(BM_RepairLogFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RepairLockHold)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
