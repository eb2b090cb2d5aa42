// NAMES.TXT of 100,000 employees: load, write and sort, each run interleaved with
// the plain pass over the same file (one read of it whole, a view per line; see
// BenchFloors.h), the sort with a load, medians and their ratio shown. Goals: load
// and write within 3x of the plain pass, sort within 2x of a load. Also the
// one-time migration of an older file's plain passwords.

#include "BenchFloors.h"
#include "BenchProgram.h"

#include "platform/Clock.h"
#include "platform/PasswordHash.h"
#include "platform/TextFile.h"
#include "settings/NamesFile.h"
#include "settings/NamesFileMaintenance.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <functional>
#include <random>

namespace {

constexpr qint32 Employees = 100000;

// The program with its generated file, made once for the whole run.
BenchProgram& NamesProgram()
{
    static BenchProgram* bench = [] {
        auto* made = new BenchProgram;
        Program& program = made->program;
        EmployeeTable& table = program.employees;
        std::mt19937 random(20260101);
        const QStringList lastNames{"Harrow", "Lindqvist", "Okafor", "Nakamura", "García", "Øverby", "Smith",
                                    "Abernathey", "Ng", "Dubois", "Kowalski", "Ivanova"};
        table.EmployeeCount = Employees;
        for (qint32 row = 0; row < Employees; ++row) {
            EmployeeRecord& e = table.changeRow(row);
            e.EmployeeLastName = lastNames[qsizetype(random() % lastNames.size())] + QString::number(random() % 5000);
            e.EmployeeFirstName = QStringLiteral("First") + QString::number(random() % 900);
            e.EmployeeId = QString::number(random() % 40) + u'-' + QString::number(row);
            e.EmployeeBadge = row % 3 == 0 ? QString::number(900000 + row) : QString::number(row);
            InitNewEmployee(e, program.settings, program.platform.clock.today());
            e.CertificationWarning = qint16(row % 7);
            // A tenth hold a password, already in its stored form.
            if (row % 10 == 0)
                e.EmployeePassword = QStringLiteral(
                    "$pbkdf2-sha256$10000$c2FsdHNhbHRzYWx0c2FsdA==$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g=");
        }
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

void BM_NamesFileLoad(benchmark::State& state)
{
    Program& program = NamesProgram().program;
    const QString path = program.settings.NamesFilePath;
    TimeBeside(state, [&] { LoadNamesFile(program); }, [&] { PlainPass(path); }, "plain", "goal: x_plain <= 3");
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
    TimeBeside(state, [&] { SortNamesFile(program); }, [&] { LoadNamesFile(program); }, "load",
               "goal: x_load <= 2");
}

// An older NAMES.TXT of 10,000 employees, each with a plain password: the first load
// hashes them all and rewrites the file once. Goal: well under a minute on two cores.
void BM_NamesFilePasswordMigration(benchmark::State& state)
{
    constexpr qint32 PlainPasswords = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        BenchProgram bench;
        Program& program = bench.program;
        EmployeeTable& table = program.employees;
        table.EmployeeCount = PlainPasswords;
        for (qint32 row = 0; row < PlainPasswords; ++row) {
            EmployeeRecord& e = table.changeRow(row);
            e.EmployeeLastName = QStringLiteral("Older%1").arg(row);
            e.EmployeeFirstName = QStringLiteral("File");
            e.EmployeeId = QStringLiteral("1-%1").arg(row);
            e.EmployeeBadge = QString::number(row);
            InitNewEmployee(e, program.settings, program.platform.clock.today());
        }
        QFile marker(bench.path(QStringLiteral("TOLVANE.INI")));
        marker.open(QIODevice::WriteOnly);
        WriteNamesFile(program);
        // The file as an older program wrote it: every password in the clear.
        QString text = ReadTextFile(program.settings.NamesFilePath).value_or(QString());
        text.replace(QStringLiteral(", , 0\r\n"), QStringLiteral(", secret, 0\r\n"));
        QFile older(program.settings.NamesFilePath);
        older.open(QIODevice::WriteOnly);
        older.write(text.toUtf8());
        older.close();
        state.ResumeTiming();

        if (!LoadNamesFile(program) || !IsHashedPassword(table[PlainPasswords - 1].EmployeePassword)
            || bench.shownCount() != 0)
            state.SkipWithError("the passwords were not migrated");
    }
    state.SetLabel("goal well under 60 s on two cores");
}

} // namespace

BENCHMARK(BM_NamesFilePasswordMigration)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_NamesFileLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NamesFileWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NamesFileSort)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
