// NAMES.TXT of 100,000 employees: load, write and sort, each run interleaved with
// the plain pass over the same file (one read of it whole, a view per line; see
// BenchFloors.h), the load also with GNU sort of the file, the sort with a load,
// medians and their ratio shown. Goals: load and write within 3x of the plain
// pass, the load no slower than GNU sort, sort within 2x of a load. Also the load
// of an older file's plain passwords beside that of hashed ones.

#include "BenchFloors.h"
#include "BenchProgram.h"

#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "settings/NamesFile.h"
#include "settings/NamesFileMaintenance.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>

#include <functional>

namespace {

constexpr qint32 Employees = 100000;

// The program with its generated file, made once for the whole run.
BenchProgram& NamesProgram()
{
    static BenchProgram* bench = [] {
        auto* made = new BenchProgram;
        Program& program = made->program;
        FillSiteEmployees(program, Employees);
        QFile marker(made->path(QStringLiteral("TOLVANE.INI")));
        marker.open(QIODevice::WriteOnly);
        if (!WriteNamesFile(program) || !LoadNamesFile(program))
            qFatal("could not make the names file of the benchmark");
        return made;
    }();
    return *bench;
}

// Runs the step interleaved with its baseline and shows their medians and ratio.
void TimeBeside(benchmark::State& state, const std::function<void()>& step, const std::function<void()>& baseline,
                const char* baselineName, const char* goal)
{
    BenchProgram& bench = NamesProgram();
    const int shownBefore = bench.shownCount();
    const std::vector<double> m = InterleavedMedians(state, {step, baseline});
    if (bench.shownCount() != shownBefore)
        state.SkipWithError("the names file routines reported a failure");
    ShowAgainstFloors(state, {{"step", m[0]}, {baselineName, m[1]}}, goal);
}

// GNU sort of the file into nothing, in the C.UTF-8 locale (byte order).
void SortWithGnuSort(const QString& path)
{
    QProcess sort;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    sort.setProcessEnvironment(environment);
    sort.start(QStringLiteral("sort"), {QStringLiteral("-o"), QStringLiteral("/dev/null"), path});
    if (!sort.waitForFinished(-1) || sort.exitCode() != 0)
        qFatal("GNU sort failed on the names file of the benchmark");
}

void BM_NamesFileLoad(benchmark::State& state)
{
    BenchProgram& bench = NamesProgram();
    Program& program = bench.program;
    const QString path = program.settings.NamesFilePath;
    const int shownBefore = bench.shownCount();
    const std::vector<double> m = InterleavedMedians(
        state, {[&] { LoadNamesFile(program); }, [&] { SortWithGnuSort(path); }, [&] { PlainPass(path); }});
    if (bench.shownCount() != shownBefore)
        state.SkipWithError("the names file routines reported a failure");
    ShowAgainstFloors(state, {{"step", m[0]}, {"gnu_sort", m[1]}, {"plain", m[2]}},
                      "goal: x_gnu_sort <= 1 and x_plain <= 3");
}

void BM_NamesFileWrite(benchmark::State& state)
{
    Program& program = NamesProgram().program;
    const QString path = program.settings.NamesFilePath;
    TimeBeside(
        state,
        [&] {
            // As the reload after every write would, so the file counts as unchanged.
            program.employees.NamesFileTime = QDateTime();
            WriteNamesFile(program);
        },
        [&] { PlainPass(path); }, "plain", "goal: x_plain <= 3");
}

void BM_NamesFileSort(benchmark::State& state)
{
    Program& program = NamesProgram().program;
    TimeBeside(
        state, [&] { SortNamesFile(program); }, [&] { LoadNamesFile(program); }, "load", "goal: x_load <= 2");
}

// A NAMES.TXT of 10,000 employees whose passwords are in the clear, as an older
// program wrote them, or already hashed.
void MakeTenThousandWithPasswords(BenchProgram& bench, bool plain)
{
    Program& program = bench.program;
    EmployeeTable& table = program.employees;
    constexpr qint32 Count = 10000;
    table.EmployeeCount = Count;
    for (qint32 row = 0; row < Count; ++row) {
        EmployeeRecord& e = table.changeRow(row);
        e.EmployeeLastName = QStringLiteral("Older%1").arg(row);
        e.EmployeeFirstName = QStringLiteral("File");
        e.EmployeeId = QStringLiteral("1-%1").arg(row);
        e.EmployeeBadge = QString::number(row);
        InitNewEmployee(e, program.settings, program.platform.clock.today());
        e.EmployeePassword =
            QStringLiteral("$pbkdf2-sha256$10000$c2FsdHNhbHRzYWx0c2FsdA==$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g=");
    }
    QFile marker(bench.path(QStringLiteral("TOLVANE.INI")));
    marker.open(QIODevice::WriteOnly);
    if (!WriteNamesFile(program))
        qFatal("could not make the names file of the benchmark");
    if (plain) {
        QString text = ReadTextFile(program.settings.NamesFilePath).value_or(QString());
        text.replace(table[0].EmployeePassword, QStringLiteral("secret"));
        QFile older(program.settings.NamesFilePath);
        if (!older.open(QIODevice::WriteOnly) || older.write(text.toUtf8()) != text.toUtf8().size())
            qFatal("could not make the older names file of the benchmark");
    }
}

// The load that the start waits for, of a file of 10,000 plain passwords beside
// one of hashed ones: the hashing goes on behind a usable window. Each plain load's
// hashing is stopped before the hashed load, so that it slows no other step.
void BM_NamesFilePasswordMigration(benchmark::State& state)
{
    BenchProgram plainBench;
    BenchProgram hashedBench;
    MakeTenThousandWithPasswords(plainBench, true);
    MakeTenThousandWithPasswords(hashedBench, false);
    Program& plain = plainBench.program;
    Program& hashed = hashedBench.program;
    bool migrating = true;
    const std::vector<double> m = InterleavedMedians(
        state, {[&] { migrating = LoadNamesFile(plain) && plain.passwordMigration.pending() && migrating; },
                [&] { plain.passwordMigration.stop(); }, [&] { LoadNamesFile(hashed); }});
    if (!migrating || plain.employees[9999].EmployeePassword != QStringLiteral("secret")
        || plainBench.shownCount() + hashedBench.shownCount() != 0)
        state.SkipWithError("the plain passwords were not left to the migration");
    ShowAgainstFloors(state, {{"plain_load", m[0]}, {"hashed_load", m[2]}}, "goal: x_hashed_load <= 1.5");
}

} // namespace

BENCHMARK(BM_NamesFilePasswordMigration)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_NamesFileLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NamesFileWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NamesFileSort)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
