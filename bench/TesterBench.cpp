// The test station's per-test work: judging a reply line and composing its log
// line, and appending to a log that holds years of tests (an append must cost
// the same at the end of a large log as at its start: last_over_first near 1).

#include "BenchProgram.h"
#include "teststation/LogFile.h"
#include "teststation/ReadingJudge.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// Times judging and composing in memory, then appending to a file on disk. Both benchmarks use
// this reply and the same employee, so the line appended is made by the calls the first one times.
// The append run fills a log of its own before the clock starts, then compares its first and last
// blocks.
const QString Reply = QStringLiteral("W=05.67M=OK, L=30.12M=OK, R=50.45M=OK, 00.75M<W<10.00M, 00.75M<F<99.98M");

EmployeeRecord Employee()
{
    EmployeeRecord employee;
    employee.EmployeeLastName = QStringLiteral("Brandt");
    employee.EmployeeFirstName = QStringLiteral("Odile");
    employee.EmployeeFullName = QStringLiteral("Brandt, Odile");
    employee.EmployeeId = QStringLiteral("SMT-1042");
    employee.WristRequired = employee.FootRequired = -1;
    return employee;
}

void BM_JudgeReplyAndComposeLogLine(benchmark::State& state)
{
    const EmployeeRecord employee = Employee();
    // Constant, like the time below, so each iteration judges from the same state.
    const CurrentTest before;
    const QDateTime at(QDate(2026, 12, 15), QTime(9, 0));
    for (auto _ : state) {
        const TestOutcome outcome = JudgeReply(Reply, employee, before);
        QString line = ComposeLogTxtLine(TestResultsRecord(outcome, at));
        benchmark::DoNotOptimize(line);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JudgeReplyAndComposeLogLine);

constexpr int StartLines = 1000000;
constexpr int Appends = 100000;
constexpr int Block = 1000;

void BM_AppendToLogOfAMillionLines(benchmark::State& state)
{
    BenchProgram bench;
    Settings& s = bench.program.settings;
    s.LogFilePath = bench.path(QStringLiteral("LOG.TXT"));
    s.ResultsDbUsage = 4;
    s.LockLogFile = -1;
    const QString line =
        ComposeLogTxtLine(TestResultsRecord(JudgeReply(Reply, Employee(), CurrentTest()), QDateTime::currentDateTime()));
    {
        // Scoped so that the file is closed, and its buffered lines written out, before the first
        // timed append.
        QFile log(s.LogFilePath);
        if (!log.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the log");
            return;
        }
        const QByteArray chunk = (line + QStringLiteral("\r\n")).toUtf8().repeated(Block);
        for (int written = 0; written < StartLines; written += Block)
            log.write(chunk);
    }
    const ResultsRecord record;
    double firstBlock = 0;
    double lastBlock = 0;
    for (auto _ : state) {
        QElapsedTimer block;
        for (int n = 0; n < Appends; ++n) {
            // Restarts at n = 0, 1000, up to 99000, so the reading at n = 999 covers appends 0 to
            // 999 and that at n = 99999 covers 99000 to 99999. Appends must stay a multiple of
            // Block, or the last block would be shorter than the first.
            if (n % Block == 0)
                block.start();
            AppendLogLine(bench.program, line, record);
            if (n == Block - 1)
                firstBlock = double(block.nsecsElapsed());
            if (n == Appends - 1)
                lastBlock = double(block.nsecsElapsed());
        }
    }
    // The loop checks no append, so a problem shown to the user is what marks the times as void.
    if (bench.shownCount() > 0)
        state.SkipWithError("an append failed");
    state.counters["first_1000_ms"] = firstBlock / 1e6;
    state.counters["last_1000_ms"] = lastBlock / 1e6;
    state.counters["last_over_first"] = lastBlock / firstBlock;
    state.SetItemsProcessed(int64_t(state.iterations()) * Appends);
}
// A second iteration would start at 1,100,000 lines and overwrite both block times.
BENCHMARK(BM_AppendToLogOfAMillionLines)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
