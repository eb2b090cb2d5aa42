// The repair of a damaged LOG.TXT of 1,000,000 lines (blocks of lines in reverse
// order, a test in every hundred logged twice, a comment line in every thousand),
// timed beside its floor: a streaming read of the same file (1 MiB reads, memchr
// for the line ends) plus a sort of its lines, the two interleaved in the same
// iterations. "ratio" is the repair's fastest time over the floor's. Goal: within 3x.

#include "BenchProgram.h"

#include "admin/LogRepair.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string_view>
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

double SecondsOf(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

} // namespace

BENCHMARK(BM_RepairLogFile)->Unit(benchmark::kMillisecond)->Iterations(5);
