// The verdict byte on a pseudo-terminal, through the real serial backend and the
// real test window (offscreen): the time from the tester's 71st character to the
// verdict byte back at the tester, measured beside the relay floor, a thread that
// reads the same 71 characters from a second pseudo-terminal and writes one byte
// back. The two run interleaved, a failing reply each time so that the window
// does its whole work (labels, colours, pictures, the log line) and prepares a
// retest. Goal: p99 at most 0.5 ms above the relay floor's median. The floor's own
// p99 is shown beside it: how much the machine itself makes a byte wait.

#include "BenchProgram.h"

#include "app/RunningProgram.h"
#include "mainwindow/forms/NameForm.h"
#include "platform/qt/QtSerialPort.h"
#include "teststation/TestStart.h"
#include "teststation/forms/TestWindows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Samples = 200;

// A failing reply of 71 characters: the left foot low.
const QByteArray Reply = "W=05.67M=OK, L=00.10M=LO, R=45.45M=OK, 00.75M<W<10.00M, 00.75M<F<99.98M";

struct PseudoTerminal {
    PseudoTerminal()
    {
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            qFatal("no pseudo-terminal for the verdict benchmark");
        for (const int side : {master, slave}) {
            termios raw{};
            ::tcgetattr(side, &raw);
            ::cfmakeraw(&raw);
            ::tcsetattr(side, TCSANOW, &raw);
        }
        slaveName = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal()
    {
        ::close(master);
        if (slave >= 0)
            ::close(slave);
    }

    int master = -1;
    int slave = -1;
    QString slaveName;
};

// The tester's side: blocks on its end of the terminal and notes when a byte arrives.
class TesterSide {
public:
    explicit TesterSide(int master) : master_(master), thread_([this] { run(); }) {}
    ~TesterSide()
    {
        stop_ = true;
        thread_.join();
    }

    // Sends the reply; the byte that answers it is noted with its time when it arrives.
    void send()
    {
        got_ = false;
        sentAt_ = Clock::now();
        write(Reply);
    }
    bool answered() const { return got_; }
    double milliseconds() const { return std::chrono::duration<double, std::milli>(gotAt_ - sentAt_).count(); }

private:
    void write(const QByteArray& bytes)
    {
        if (::write(master_, bytes.constData(), size_t(bytes.size())) != bytes.size())
            qFatal("the verdict benchmark could not write its reply");
    }
    void run()
    {
        pollfd ready{master_, POLLIN, 0};
        while (!stop_) {
            if (::poll(&ready, 1, 50) != 1)
                continue;
            char byte[64];
            if (::read(master_, byte, sizeof byte) > 0 && !got_) {
                gotAt_ = Clock::now();
                got_ = true;
                // The program's event loop may be waiting: it looks again.
                if (QAbstractEventDispatcher* loop =
                        QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
                    loop->wakeUp();
            }
        }
    }

    int master_;
    Clock::time_point sentAt_;
    Clock::time_point gotAt_;
    std::atomic<bool> got_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The relay floor: reads the reply from its end and writes one byte back at the 71st character.
class Relay {
public:
    explicit Relay(int slave) : slave_(slave), thread_([this] { run(); }) {}
    ~Relay()
    {
        stop_ = true;
        thread_.join();
    }

private:
    void run()
    {
        pollfd ready{slave_, POLLIN, 0};
        qsizetype received = 0;
        while (!stop_) {
            if (::poll(&ready, 1, 50) != 1)
                continue;
            char bytes[256];
            const ssize_t got = ::read(slave_, bytes, sizeof bytes);
            if (got <= 0)
                continue;
            received += got;
            if (received >= Reply.size()) {
                received = 0;
                const char verdict = char(0xF8);
                if (::write(slave_, &verdict, 1) != 1)
                    qFatal("the relay could not write");
            }
        }
    }

    int slave_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The test window needs the widgets' application object; a benchmark run before
// this one in the same process may have made a plain one instead.
QApplication* Application()
{
    static int argc = 1;
    static char name[] = "tolvane_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Runs the event loop as the program does, waiting for events, until the byte is back.
double Answer(TesterSide& tester)
{
    QTimer bound;
    bound.start(2000);
    tester.send();
    const auto start = Clock::now();
    while (!tester.answered() && Clock::now() - start < std::chrono::seconds(2))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return tester.answered() ? tester.milliseconds() : 1e9;
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

void BM_VerdictByteOnAPseudoTerminal(benchmark::State& state)
{
    if (!Application()) {
        state.SkipWithError("run it alone: --benchmark_filter=Verdict");
        return;
    }
    PseudoTerminal testWindowLine;
    PseudoTerminal relayLine;
    // The real backend opens port 1 as the terminal that SerialPorts.txt names.
    QTemporaryDir portsDirectory;
    QFile ports(portsDirectory.filePath(QStringLiteral("SerialPorts.txt")));
    if (!ports.open(QIODevice::WriteOnly) || ports.write("1 " + testWindowLine.slaveName.toLocal8Bit() + "\n") < 0
        || !ports.flush())
        qFatal("the verdict benchmark could not name its port");
    ports.close();
    QtSerialPortFactory serialPorts(portsDirectory.path());
    BenchProgram bench(nullptr, &serialPorts);
    Program& program = bench.program;
    Settings& s = program.settings;
    s.LogFilePath = bench.path(QStringLiteral("LOG.TXT"));
    s.ComboComport = 1;
    s.Simulation = 0;
    s.ResultsDbUsage = 4;
    EmployeeRecord employee;
    employee.EmployeeLastName = QStringLiteral("Brandt");
    employee.EmployeeFirstName = QStringLiteral("Odile");
    employee.EmployeeId = QStringLiteral("SMT-1042");
    InitNewEmployee(employee, s, program.platform.clock.today());
    employee.WristRequired = employee.FootRequired = -1;
    program.employees.appendRow(std::move(employee));
    program.employees.CurrentEmployee = 0;

    RunningProgram running(program);
    StartEmployeeTest(program, running.window.testWindows());
    // The port is open on the terminal's other end; the bench's own copy closes.
    ::close(testWindowLine.slave);
    testWindowLine.slave = -1;

    TesterSide windowTester(testWindowLine.master);
    TesterSide relayTester(relayLine.master);
    Relay relay(relayLine.slave);
    std::vector<double> work;
    std::vector<double> floor;
    for (auto _ : state) {
        for (int sample = 0; sample < Samples; ++sample) {
            floor.push_back(Answer(relayTester));
            work.push_back(Answer(windowTester));
        }
    }
    if (bench.shownCount() != 0)
        state.SkipWithError("the test window showed a message");
    const double floorMedian = Percentile(floor, 0.5);
    state.counters["relay_p50_ms"] = floorMedian;
    state.counters["relay_p99_ms"] = Percentile(floor, 0.99);
    state.counters["verdict_p50_ms"] = Percentile(work, 0.5);
    state.counters["verdict_p99_ms"] = Percentile(work, 0.99);
    state.counters["p50_above_relay_ms"] = Percentile(work, 0.5) - floorMedian;
    state.counters["p99_above_relay_ms"] = Percentile(work, 0.99) - floorMedian;
    state.SetLabel("goal: p99_above_relay_ms <= 0.5");
}

} // namespace

BENCHMARK(BM_VerdictByteOnAPseudoTerminal)->Unit(benchmark::kMillisecond)->Iterations(1);
