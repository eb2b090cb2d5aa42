// Work on damaged or hostile input grows no faster than the input: each kind is
// run at 8 MB and at 64 MB of input in the same iterations, and its cost per byte
// at 64 MB is shown as a multiple of its cost per byte at 8 MB (x_doubling3, the
// goal is at most 1.5: three doublings with the cost per byte flat). Each size is
// shown beside its floor, the streaming pass over the same bytes (BenchFloors.h), run interleaved with the work
// (x_floor_8MB, x_floor_64MB). Times are processor times, so other work on the machine does not count.

#include "BenchFloors.h"
#include "BenchProgram.h"

#include "core/EmployeeTable.h"
#include "reports/LogFileReader.h"
#include "reports/ReportGenerators.h"
#include "settings/NamesFileFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

namespace {

constexpr qint64 Small = 8 << 20;
constexpr qint64 Large = 64 << 20;

// The processor time of this thread: the machine may be busy with other work.
double Seconds(const std::function<void()>& work)
{
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

// A field of this process's status, in bytes ("VmRSS", "VmHWM").
double StatusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').front().toDouble() * 1024;
    return 0;
}

// The resident bytes the work adds at its peak over what the process held before
// it: the peak is reset first (Linux's clear_refs).
double PeakBytesAddedBy(const std::function<void()>& work)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return 0;
    clear.close();
    const double before = StatusBytes("VmRSS");
    work();
    return StatusBytes("VmHWM") - before;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// One input kind: makes its input of about the given bytes in the file at path
// (the file is also what the floor reads) and returns the work on it.
using MakeWork = std::function<std::function<void()>(qint64 bytes, const QString& path)>;

// peakLarge: the peak of the work at 64 MB is shown too (peak_MB_64MB).
void RunDoubling(benchmark::State& state, const MakeWork& make, bool peakLarge = false)
{
    BenchProgram files;
    const QString smallPath = files.path(QStringLiteral("small"));
    const QString largePath = files.path(QStringLiteral("large"));
    const std::function<void()> small = make(Small, smallPath);
    const std::function<void()> large = make(Large, largePath);
    const qint64 smallBytes = QFileInfo(smallPath).size();
    const qint64 largeBytes = QFileInfo(largePath).size();
    double work[2] = {0, 0};
    double floor[2] = {0, 0};
    for (auto _ : state) {
        floor[0] += Seconds([&] { StreamingPass(smallPath); });
        work[0] += Seconds(small);
        floor[1] += Seconds([&] { StreamingPass(largePath); });
        work[1] += Seconds(large);
    }
    state.counters["x_floor_8MB"] = work[0] / floor[0];
    state.counters["x_floor_64MB"] = work[1] / floor[1];
    state.counters["x_doubling3"] = (work[1] / double(largeBytes)) / (work[0] / double(smallBytes));
    if (peakLarge)
        state.counters["peak_MB_64MB"] = PeakBytesAddedBy(large) / 1e6;
    state.SetLabel(peakLarge ? "goal: x_doubling3 at most 1.5, peak_MB_64MB at most one copy of the line"
                             : "goal: x_doubling3 at most 1.5");
}

// A LOG.TXT without a single line end: the reader decodes it as it reads it, in
// 1 MiB blocks, and holds its text once (128 MB of UTF-16 at 64 MB).
void BM_LogReaderOnALogWithoutLineEnds(benchmark::State& state)
{
    RunDoubling(
        state,
        [](qint64 bytes, const QString& path) {
            WriteFile(path, QByteArray(bytes, 'x'));
            return std::function<void()>([path] {
                LogFileReader reader(path);
                QStringView line;
                qsizetype length = 0;
                while (reader.readLine(line))
                    length += line.size();
                benchmark::DoNotOptimize(length);
            });
        },
        true);
}

// A name typed as nothing but comment characters, cleaned for NAMES.TXT.
void BM_NamesTextCleanerOnCommentCharacters(benchmark::State& state)
{
    RunDoubling(state, [](qint64 bytes, const QString& path) {
        const QByteArray hashes(bytes, '#');
        WriteFile(path, hashes);
        return std::function<void()>(
            [text = QString::fromLatin1(hashes)] { benchmark::DoNotOptimize(NamesFileSafeText(text).size()); });
    });
}

// The log report with exit times over one day of one ID's test and exit pairs.
void BM_LogReportWithExitsOnOneIdsPairsOfADay(benchmark::State& state)
{
    auto site = std::make_shared<BenchProgram>();
    RunDoubling(state, [site](qint64 bytes, const QString& path) {
        const QByteArray head = "Lastname, First     , G01-00001          , 12-14-2026, ";
        const QByteArray test = ", Wok, Lok, Rok, 05.67, 30.12, 50.45\r\n";
        const QByteArray exit = ", Out,  *,  *,    *,    *,    *\r\n";
        const qint64 pairs = bytes / (2 * head.size() + 16 + test.size() + exit.size());
        QByteArray log;
        log.reserve(bytes + 4096);
        for (qint64 pair = 0; pair < pairs; ++pair) {
            const QByteArray time = QTime(0, 0).addSecs(int(pair * 86399 / pairs)).toString(u"hh:mm:ss").toLatin1();
            log += head + time + test + head + time + exit;
        }
        WriteFile(path, log);
        return std::function<void()>([site, path] {
            Program& program = site->program;
            program.settings.LogFilePath = path;
            program.settings.LogExitTime = -1;
            program.settings.IndivTxtPath = site->path(QStringLiteral("INDIV.TXT"));
            program.settings.IndivCsvPath = site->path(QStringLiteral("INDIV.CSV"));
            program.reportSelection = ReportSelection{};
            program.reportSelection.ReportStartDate = QDate(2026, 12, 14);
            program.reportSelection.ReportStopDate = QDate(2026, 12, 14);
            WriteIndividualLogReport(program);
        });
    });
    if (site->shownCount() != 0)
        state.SkipWithError("the report showed a message");
}

struct Kind {
    const char* name;
    void (*run)(benchmark::State&);
};

const Kind Kinds[] = {
    {"BM_LogReaderOnALogWithoutLineEnds", BM_LogReaderOnALogWithoutLineEnds},
    {"BM_NamesTextCleanerOnCommentCharacters", BM_NamesTextCleanerOnCommentCharacters},
    {"BM_LogReportWithExitsOnOneIdsPairsOfADay", BM_LogReportWithExitsOnOneIdsPairsOfADay},
};

const bool Registered = [] {
    for (const Kind& kind : Kinds)
        benchmark::RegisterBenchmark(kind.name, kind.run)->Unit(benchmark::kMillisecond)->Iterations(2);
    return true;
}();

} // namespace
