// Identification lookups: 100,000 lookups by badge text, badge number, ID number and
// full name, each in a table of 1,000 and of 100,000 employees, timed side by side in
// every iteration. Counters: the cost of one lookup in each table and their ratio.
// Goal: the cost does not grow with the table. A scan would make the ratio about 100;
// the indexes leave only the cache misses of a table too large for the processor's
// caches, a small constant factor.

#include "BenchProgram.h"

#include "core/EmployeeIndex.h"
#include "mainwindow/EmployeeLookup.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

namespace {

constexpr qint32 SmallTable = 1000;
constexpr qint32 LargeTable = 100000;
constexpr int Lookups = 100000;

enum class Key { Badge, BadgeNumber, IdNumber, FullName };

// A program whose table holds this many generated employees, searched in the table only.
BenchProgram* MakeTable(qint32 employees)
{
    auto* made = new BenchProgram;
    Program& program = made->program;
    program.settings.NamesDbUsage = 4;
    EmployeeTable& table = program.employees;
    table.EnsureEmployeeCapacity(0);
    std::mt19937 random(20261215);
    const QStringList lastNames{"Harrow", "Lindqvist", "Okafor", "Nakamura", "García", "Øverby"};
    for (qint32 row = 0; row < employees; ++row) {
        EmployeeRecord e;
        e.EmployeeLastName = lastNames[qsizetype(random() % lastNames.size())] + QString::number(row);
        e.EmployeeFirstName = QStringLiteral("First") + QString::number(random() % 900);
        e.EmployeeId = QString::number(random() % 40) + u'-' + QString::number(100000 + row);
        // Every other badge holds letters, so the text and the number lookups both have work.
        e.EmployeeBadge = row % 2 == 0 ? QString::number(5000000 + row) : QStringLiteral("ab%1").arg(row);
        InitNewEmployee(e, program.settings, program.platform.clock.today());
        table.appendRow(std::move(e));
    }
    return made;
}

BenchProgram& Table(qint32 employees)
{
    static BenchProgram* small = MakeTable(SmallTable);
    static BenchProgram* large = MakeTable(LargeTable);
    return employees == SmallTable ? *small : *large;
}

// The keys of the lookups: employees spread over the whole table, a tenth of them unknown.
QStringList KeysOf(const EmployeeTable& table, Key kind)
{
    std::mt19937 random(7);
    QStringList keys;
    keys.reserve(Lookups);
    for (int i = 0; i < Lookups; ++i) {
        const qint32 row = qint32(random() % quint32(table.EmployeeCount));
        const bool unknown = i % 10 == 0;
        const EmployeeRecord& e = table[row];
        switch (kind) {
        case Key::Badge: keys.append(unknown ? QStringLiteral("zz%1").arg(i) : e.EmployeeBadge.toUpper()); break;
        case Key::BadgeNumber: keys.append(QString::number(unknown ? 1 + i : 5000000 + (row & ~1))); break;
        case Key::IdNumber: keys.append(unknown ? QStringLiteral("x%1").arg(i) : GetIdNumber(e.EmployeeId)); break;
        case Key::FullName:
            keys.append(unknown ? QStringLiteral("Nobody, %1").arg(i) : e.EmployeeFullName.toLower());
            break;
        }
    }
    return keys;
}

// Seconds for the lookups of the keys, found rows kept from the optimiser.
double SecondsOfLookups(Program& program, const QStringList& keys, Key kind)
{
    qint64 found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const QString& key : keys) {
        found += LookUpEmployee(program, key, [&](EmployeeIndex& index) {
            switch (kind) {
            case Key::Badge: return index.firstWithBadge(key);
            case Key::BadgeNumber: return index.firstWithBadgeValue(key.toDouble());
            case Key::IdNumber: return index.firstWithIdNumber(key);
            case Key::FullName: return index.firstWithFullName(key);
            }
            return qint32(-1);
        });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(found);
    return seconds;
}

void BM_Lookup(benchmark::State& state, Key kind)
{
    Program& small = Table(SmallTable).program;
    Program& large = Table(LargeTable).program;
    const QStringList smallKeys = KeysOf(small.employees, kind);
    const QStringList largeKeys = KeysOf(large.employees, kind);
    // The indexes are built once, before the timing.
    SecondsOfLookups(small, smallKeys.mid(0, 1), kind);
    SecondsOfLookups(large, largeKeys.mid(0, 1), kind);
    double fastestSmall = HUGE_VAL;
    double fastestLarge = HUGE_VAL;
    for (auto _ : state) {
        fastestSmall = std::min(fastestSmall, SecondsOfLookups(small, smallKeys, kind));
        const double seconds = SecondsOfLookups(large, largeKeys, kind);
        fastestLarge = std::min(fastestLarge, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["ns_per_lookup_1000"] = 1e9 * fastestSmall / Lookups;
    state.counters["ns_per_lookup_100000"] = 1e9 * fastestLarge / Lookups;
    state.counters["ratio"] = fastestLarge / fastestSmall;
    state.SetLabel("100,000 lookups, 100,000 employees beside 1,000; a scan's ratio would be about 100");
}

} // namespace

BENCHMARK_CAPTURE(BM_Lookup, Badge, Key::Badge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Lookup, BadgeNumber, Key::BadgeNumber)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Lookup, IdNumber, Key::IdNumber)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Lookup, FullName, Key::FullName)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
