// A test point whose results server takes connections and never answers (a few
// lines of Python on the loopback, tests/support/SilentServer.h), through the real
// ODBC driver with the program's login time: the time a test needs, logged with
// the log as the buffer of the results database (usage 3), beside its floor, the
// same test logged to LOG.TXT alone (usage 4). The first test after the server
// fell silent waits the login time once (first_test_ms); the tests after it, while
// the server counts as offline, keep the test point's pace. Goal: within 5x of
// the log alone (the test adds to the append an open and a read of the log and
// the failure notice).

#include "BenchFloors.h"
#include "BenchProgram.h"

#include "platform/qt/QtOdbcDatabase.h"
#include "remotedb/RemoteDatabases.h"
#include "support/SilentServer.h"
#include "teststation/LogFile.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void BM_TestAgainstASilentResultsServer(benchmark::State& state)
{
    SilentServer server;
    if (server.port() == 0) {
        state.SkipWithError("the silent server did not start");
        return;
    }
    QtOdbcDatabase database;
    BenchProgram silent(nullptr, nullptr, &database);
    BenchProgram logOnly;
    for (BenchProgram* bench : {&silent, &logOnly}) {
        Settings& s = bench->program.settings;
        s.LogFilePath = bench->path(QStringLiteral("LOG.TXT"));
        s.LogDbConnect = server.postgresConnect();
        s.LogDbSqlWrite = QStringLiteral("INSERT INTO ESD_RESULTS");
        s.LogDbDateTimeField = QStringLiteral("DATE_TIME");
        s.LogDbLastNameField = QStringLiteral("LAST_NAME");
        bench->program.remoteDatabase = std::make_unique<RemoteDatabases>();
    }
    silent.program.settings.ResultsDbUsage = 3;
    logOnly.program.settings.ResultsDbUsage = 4;
    EmployeeRecord employee;
    employee.EmployeeLastName = QStringLiteral("Brandt");
    employee.EmployeeFirstName = QStringLiteral("Odile");
    employee.EmployeeId = QStringLiteral("SMT-1042");
    const double first = SecondsOf([&] { LogEmployeeExit(silent.program, employee); });
    const std::vector<double> m = InterleavedMedians(state, {[&] { LogEmployeeExit(silent.program, employee); },
                                                             [&] { LogEmployeeExit(logOnly.program, employee); }});
    // One, unless the run outlasted the minute in which the server counts as offline.
    state.counters["connections"] = server.connectionsTaken();
    if (QFile(logOnly.program.settings.LogFilePath).size() == 0)
        state.SkipWithError("the tests were not logged");
    state.counters["first_test_ms"] = 1000 * first;
    ShowAgainstFloors(state, {{"test", m[0]}, {"log_only", m[1]}}, "goal: x_log_only <= 5");
}

} // namespace

BENCHMARK(BM_TestAgainstASilentResultsServer)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);
