// The test station's per-test work: judging a reply line and composing its log
// line, and appending to a log that holds years of tests (an append must cost
// the same at the end of a large log as at its start: last_over_first near 1).

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/SerialPort.h"
#include "platform/SystemInfo.h"
#include "platform/UserInterface.h"
#include "settings/Program.h"
#include "teststation/LogFile.h"
#include "teststation/ReadingJudge.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

// The least a Program needs here: no windows, ports or databases, and waits that return at once.
class BenchTimer final : public Timer {
public:
    void setInterval(int milliseconds) override { interval_ = milliseconds; }
    int interval() const override { return interval_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }
    void setTimeoutHandler(std::function<void()>) override {}

private:
    int interval_ = 0;
    bool enabled_ = false;
};

class BenchClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 0)); }
    std::unique_ptr<Timer> createTimer() override { return std::make_unique<BenchTimer>(); }
    void wait(int) override {}
    void processEvents() override {}
};

class SilentUserInterface final : public UserInterface {
public:
    void showErrorWindow(const ErrorWindowRequest&) override { ++shown; }
    MessageResult messageBox(const QString&, MessageButtons, MessageIcon, const QString&) override
    {
        ++shown;
        return MessageResult::Ok;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> passwordPrompt(const QString&) override { return std::nullopt; }
    void setBusy(bool) override {}
    void beep() override {}

    int shown = 0;
};

class NoPorts final : public SerialPortFactory {
public:
    std::unique_ptr<SerialPort> createPort() override { return nullptr; }
};

class UtcSystem final : public SystemInfo {
public:
    QLocale locale() const override { return QLocale::c(); }
    QTimeZone timeZone() const override { return QTimeZone::utc(); }
    bool isScreenSaverActive() const override { return false; }
    bool setScreenSaverActive(bool) override { return true; }
};

class NoDatabase final : public Database {
public:
    std::unique_ptr<DatabaseConnection> open(const QString&, DatabaseError*) override { return nullptr; }
};

struct TesterBenchProgram {
    BenchClock clock;
    SilentUserInterface ui;
    NoPorts ports;
    UtcSystem system;
    NoDatabase database;
    QTemporaryDir directory;
    Program program{PlatformServices{clock, ui, ports, system, database}, directory.path()};
};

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
    TesterBenchProgram bench;
    Settings& s = bench.program.settings;
    s.LogFilePath = bench.directory.filePath(QStringLiteral("LOG.TXT"));
    s.ResultsDbUsage = 4;
    s.LockLogFile = -1;
    const QString line =
        ComposeLogTxtLine(TestResultsRecord(JudgeReply(Reply, Employee(), CurrentTest()), bench.clock.now()));
    {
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
            if (n % Block == 0)
                block.start();
            AppendLogLine(bench.program, line, record);
            if (n == Block - 1)
                firstBlock = double(block.nsecsElapsed());
            if (n == Appends - 1)
                lastBlock = double(block.nsecsElapsed());
        }
    }
    if (bench.ui.shown > 0)
        state.SkipWithError("an append failed");
    state.counters["first_1000_ms"] = firstBlock / 1e6;
    state.counters["last_1000_ms"] = lastBlock / 1e6;
    state.counters["last_over_first"] = lastBlock / firstBlock;
    state.SetItemsProcessed(int64_t(state.iterations()) * Appends);
}
BENCHMARK(BM_AppendToLogOfAMillionLines)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
