// A station server's cost per reply: 16 stations each replying once a second
// for an hour of simulated time (the tests' manual clock), every reply judged,
// signalled with its byte and pulse, appended to LOG.TXT and shown in a full
// log grid. The cost must not grow with the log's size, the grid's rows or the
// number of stations: last_over_first compares the last thousand replies with
// the first thousand, sixteen_over_one the cost per reply of 16 stations with
// that of 1 (goal for both: near 1).

#include "BenchProgram.h"
#include "core/StationTable.h"
#include "mainwindow/MainWindowState.h"
#include "stations/StationServer.h"
#include "support/FakeSerialPort.h"
#include "support/ManualClock.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

const QByteArray Reply = "W=05.67M=OK, L=30.12M=OK, R=20.45M=OK, 00.75M<W<10.00M, 00.75M<F<99.98M";

class BenchScreen final : public StationScreen {
public:
    void showStationGrids() override {}
    void stationRowChanged(int) override {}
    void logGridChanged() override {}
    // Room for more rows than the grid may hold: it fills to its 100 rows and then scrolls.
    double logGridHeightInHeaderRows() const override { return 150; }
};

struct HourResult {
    double nanosecondsPerReply = 0;
    double lastOverFirst = 0;
};

constexpr int Block = 1000;

HourResult ServeAnHour(int stations)
{
    ManualClock clock;
    FakeSerialPortFactory ports(clock);
    BenchProgram bench(&clock, &ports);
    Program& program = bench.program;
    Settings& s = program.settings;
    s.LogFilePath = bench.path(QStringLiteral("LOG.TXT"));
    s.SecondsToRetest = 5;
    s.PortCheckSeconds = 60;
    s.BarCodeFlag = 4;
    s.RemoteMeterCount = stations;
    for (int station = 0; station < stations; ++station) {
        const size_t n = size_t(station) + 1;
        s.StationReaderPort[n] = QString::number(10 + 2 * station);
        s.StationMeterPort[n] = QString::number(11 + 2 * station);
        s.StationStatus[n] = QStringLiteral("ACTIVE");
        EmployeeRecord employee;
        employee.EmployeeLastName = QStringLiteral("Station");
        employee.EmployeeFirstName = QString::number(n);
        employee.EmployeeFullName = employee.EmployeeLastName + QStringLiteral(", ") + employee.EmployeeFirstName;
        employee.EmployeeId = QStringLiteral("1-%1").arg(n);
        employee.WristRequired = employee.FootRequired = -1;
        program.employees.appendRow(employee);
    }
    MainWindowState state;
    BenchScreen screen;
    StationServer server(program, state, [] {});
    server.attachScreen(&screen);
    server.OpenRemoteStations();
    std::vector<FakeSerialPort*> testers;
    for (int station = 0; station < stations; ++station)
        testers.push_back(ports.openedPort(11 + 2 * station));

    const int seconds = 3600;
    const int replies = seconds * stations;
    double first = 0;
    double last = 0;
    int served = 0;
    QElapsedTimer whole;
    QElapsedTimer block;
    whole.start();
    block.start();
    for (int second = 0; second < seconds; ++second) {
        for (int station = 0; station < stations; ++station) {
            // Admitted as the station's badge decoder admits an employee.
            program.stations.StationEmployee[size_t(station)] = station;
            ReStartMeterTimer(program.stations, station, s.SecondsToRetest);
            testers[size_t(station)]->receive(Reply);
            ++served;
            if (served % Block == 0) {
                const double elapsed = double(block.nsecsElapsed());
                if (served == Block)
                    first = elapsed;
                if (served > replies - Block)
                    last = elapsed;
                block.start();
            }
        }
        // The pulses end within the second.
        clock.advance(1000);
    }
    // The last whole block is the one that ended last.
    if (last == 0)
        last = first;
    return {double(whole.nsecsElapsed()) / replies, first > 0 ? last / first : 0};
}

void BM_StationServerAnHourOfReplies(benchmark::State& state)
{
    HourResult one;
    HourResult sixteen;
    for (auto _ : state) {
        one = ServeAnHour(1);
        sixteen = ServeAnHour(16);
    }
    state.counters["ns_per_reply_1"] = one.nanosecondsPerReply;
    state.counters["ns_per_reply_16"] = sixteen.nanosecondsPerReply;
    state.counters["last_over_first_16"] = sixteen.lastOverFirst;
    state.counters["sixteen_over_one"] = sixteen.nanosecondsPerReply / one.nanosecondsPerReply;
    state.SetLabel("goal: last_over_first_16 and sixteen_over_one near 1");
}
BENCHMARK(BM_StationServerAnHourOfReplies)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
