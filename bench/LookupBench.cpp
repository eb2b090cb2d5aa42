// Identification lookups: 100,000 lookups by badge text, badge number, ID number and
// full name, each in a table of 1,000 and of 100,000 employees, run interleaved in
// every iteration. Counters: the median cost of one lookup in each table and their
// ratio. Goal: at most 2, the one cache miss a lookup of a table too large for the
// processor's caches; a scan would make the ratio about 100.

#include "BenchFloors.h"
#include "BenchProgram.h"

#include "core/EmployeeIndex.h"
#include "mainwindow/EmployeeLookup.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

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
        // Of one length in both tables, so that their keys cost the same to hash and compare.
        const QString number = QString::number(row).rightJustified(6, u'0');
        EmployeeRecord e;
        e.EmployeeLastName = lastNames[qsizetype(random() % lastNames.size())] + number;
        e.EmployeeFirstName = QStringLiteral("First") + QString::number(random() % 900);
        e.EmployeeId = QString::number(random() % 40) + u'-' + QString::number(100000 + row);
        // Every other badge holds letters, so the text and the number lookups both have work.
        e.EmployeeBadge = row % 2 == 0 ? QString::number(5000000 + row) : QStringLiteral("ab") + number;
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

// The keys of the lookups: employees spread over the whole table, a tenth of them
// unknown. A badge number is looked up by its value, as the badge readers pass it
// once they have decoded it; its text goes only to a remote database.
struct Keys {
    QStringList texts;
    std::vector<double> numbers;
};

// A key as a reader or the keyboard hands it over: a text of its own, not one
// that shares the row's text (toUpper of a badge of digits would).
QString OwnText(const QString& text)
{
    return QString(text.constData(), text.size());
}

Keys KeysOf(const EmployeeTable& table, Key kind)
{
    std::mt19937 random(7);
    Keys keys;
    keys.texts.reserve(Lookups);
    for (int i = 0; i < Lookups; ++i) {
        const qint32 row = qint32(random() % quint32(table.EmployeeCount));
        const bool unknown = i % 10 == 0;
        const EmployeeRecord& e = table[row];
        switch (kind) {
        case Key::Badge:
            keys.texts.append(unknown ? QStringLiteral("zz%1").arg(i) : OwnText(e.EmployeeBadge.toUpper()));
            break;
        case Key::BadgeNumber:
            keys.numbers.push_back(unknown ? 1 + i : 5000000 + (row & ~1));
            keys.texts.append(QString::number(qint64(keys.numbers.back()), 16));
            break;
        case Key::IdNumber:
            keys.texts.append(unknown ? QStringLiteral("x%1").arg(i) : GetIdNumber(e.EmployeeId));
            break;
        case Key::FullName:
            keys.texts.append(unknown ? QStringLiteral("Nobody, %1").arg(i) : e.EmployeeFullName.toLower());
            break;
        }
    }
    return keys;
}

// The lookups of the keys, found rows kept from the optimiser.
void LookUpAll(Program& program, const Keys& keys, Key kind, qsizetype count)
{
    qint64 found = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QString& key = keys.texts[i];
        found += LookUpEmployee(program, key, [&](EmployeeIndex& index) {
            switch (kind) {
            case Key::Badge: return index.firstWithBadge(key);
            case Key::BadgeNumber: return index.firstWithBadgeValue(keys.numbers[size_t(i)]);
            case Key::IdNumber: return index.firstWithIdNumber(key);
            case Key::FullName: return index.firstWithFullName(key);
            }
            return qint32(-1);
        });
    }
    benchmark::DoNotOptimize(found);
}

void BM_Lookup(benchmark::State& state, Key kind)
{
    Program& small = Table(SmallTable).program;
    Program& large = Table(LargeTable).program;
    const Keys smallKeys = KeysOf(small.employees, kind);
    const Keys largeKeys = KeysOf(large.employees, kind);
    // The indexes are built once, before the timing.
    LookUpAll(small, smallKeys, kind, 1);
    LookUpAll(large, largeKeys, kind, 1);
    const std::vector<double> m = InterleavedMedians(state, {[&] { LookUpAll(large, largeKeys, kind, Lookups); },
                                                             [&] { LookUpAll(small, smallKeys, kind, Lookups); }});
    state.counters["ns_per_lookup_100000"] = 1e9 * m[0] / Lookups;
    state.counters["ns_per_lookup_1000"] = 1e9 * m[1] / Lookups;
    state.counters["ratio"] = m[0] / m[1];
    state.SetLabel("100,000 lookups, 100,000 employees beside 1,000; goal: ratio <= 2 (a scan's would be about 100)");
}

} // namespace

BENCHMARK_CAPTURE(BM_Lookup, Badge, Key::Badge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Lookup, BadgeNumber, Key::BadgeNumber)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Lookup, IdNumber, Key::IdNumber)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Lookup, FullName, Key::FullName)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
