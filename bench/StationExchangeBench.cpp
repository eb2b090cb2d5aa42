// The shared-directory exchange of a large site: the log sort of 16 station logs
// of 10,000 lines each into a server log of 1,000,000 lines, and the names merge
// of 16 station employee files of 10,000 employees. Each is timed beside a
// streaming pass over the same files (BenchFloors.h) and beside that pass followed
// by a synced write of the bytes that every run must make lasting (the backup of
// the server's file, and for the log sort the station lines appended to the log
// and to the histories), run interleaved in the same iterations. Goal:
// x_read_and_write, the work's median over the read and write's, within 3x; no
// work that must write and sync its output can come near the read alone, so
// x_streaming is shown for comparison only. The log sort is measured in its common case (every
// station line newer than the log, which is then appended to) and with station
// lines inside the log's last day (the log rewritten whole).

#include "BenchFloors.h"
#include "BenchProgram.h"

#include "platform/TextFile.h"
#include "stations/LogSort.h"
#include "stations/NamesMerge.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

constexpr int LogLines = 1000000;
constexpr int Stations = 16;
constexpr int StationLines = 10000;
constexpr int Employees = 10000;

// The floor: the streaming pass over every input.
void StreamingRead(const QStringList& paths)
{
    for (const QString& path : paths)
        StreamingPass(path);
}

// Times the work beside the streaming read of its inputs, and beside that read
// followed by the synced write of what the run must write, in every iteration,
// each after the site is put back as it was (untimed); the iteration time is the work's.
template <typename Site, typename Work>
void TimeBesideRead(benchmark::State& state, Site& site, Work&& work, const char* workName, const std::string& goal)
{
    // Once untimed, so that the backups of an earlier run are there.
    site.reset();
    work();
    site.reset();
    const qint64 written = site.bytesEveryRunWrites();
    const QString floorOutput = site.bench.path(QStringLiteral("floor-output"));
    const std::vector<double> m =
        InterleavedMedians(state, {work, [&] { site.reset(); }, [&] { StreamingRead(site.inputs()); },
                                   [&] {
                                       StreamingRead(site.inputs());
                                       SyncedWrite(written, floorOutput);
                                   }});
    if (site.bench.shownCount() != 0)
        state.SkipWithError("the work reported a problem");
    ShowAgainstFloors(state, {{workName, m[0]}, {"streaming", m[2]}, {"read_and_write", m[3]}}, goal.c_str());
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || ::fsync(file.handle()) != 0)
        qFatal("could not write the benchmark's file %s", qPrintable(path));
}

// A program directory with the server's log, its pristine copy, and 16 station directories.
struct LogSite {
    explicit LogSite(bool stationsInsideTheLog)
    {
        Program& program = bench.program;
        program.settings.AppDirectory = bench.path(QString()) + u'/';
        const QDateTime logEnd(QDate(2026, 12, 14), QTime(18, 0));
        const QDateTime logStart = logEnd.addDays(-350);
        QByteArray log;
        log.reserve(LogLines * 90);
        for (int line = 0; line < LogLines; ++line)
            log += BenchLogLine(line % Employees, logStart.addSecs(qint64(line) * 350 * 86400 / LogLines));
        pristineLog = log;
        // The stations test side by side; their lines interleave in time.
        const QDateTime stationStart = stationsInsideTheLog ? logEnd.addSecs(-8 * 3600) : logEnd.addSecs(60);
        for (int station = 0; station < Stations; ++station) {
            QByteArray lines;
            for (int line = 0; line < StationLines; ++line)
                lines += BenchLogLine((line * Stations + station) % Employees,
                                      stationStart.addSecs(qint64(line) * 3 + station % 3));
            stationLogs.append(lines);
            const QString directory = bench.path(QStringLiteral("station%1").arg(station));
            QDir().mkpath(directory);
            WriteFile(directory + QStringLiteral("/Names.txt"), "x\r\n");
            directories.append(directory);
        }
        WriteFile(bench.path(QStringLiteral("NetList.txt")), directories.join(QStringLiteral("\r\n")).toUtf8());
    }

    // The state before a run, made lasting so that the run's syncs write only its own work.
    void reset()
    {
        WriteFile(bench.path(QStringLiteral("log.txt")), pristineLog);
        for (int station = 0; station < Stations; ++station) {
            WriteFile(directories[station] + QStringLiteral("/Log.txt"), stationLogs[station]);
            QFile::remove(directories[station] + QStringLiteral("/LogHist.txt"));
        }
    }

    // logbak1.txt, the station lines appended to log.txt and to the histories.
    qint64 bytesEveryRunWrites() const
    {
        qint64 stationBytes = 0;
        for (const QByteArray& lines : stationLogs)
            stationBytes += lines.size();
        return pristineLog.size() + 2 * stationBytes;
    }

    QStringList inputs() const
    {
        QStringList paths{bench.path(QStringLiteral("log.txt"))};
        for (const QString& directory : directories)
            paths.append(directory + QStringLiteral("/Log.txt"));
        return paths;
    }

    BenchProgram bench;
    QByteArray pristineLog;
    QList<QByteArray> stationLogs;
    QStringList directories;
};

void TimeLogSort(benchmark::State& state, bool stationsInsideTheLog, const char* goal)
{
    LogSite site(stationsInsideTheLog);
    LogSortView quiet;
    const auto sort = [&] {
        const LogSortOutcome outcome = RunLogSort(site.bench.program, quiet);
        if (outcome.stationsCollected != Stations || outcome.appended == stationsInsideTheLog)
            state.SkipWithError("not every station was collected as the case wants");
    };
    TimeBesideRead(state, site, sort, "sort", std::string(stationsInsideTheLog ? "rewritten; " : "appended; ") + goal);
}

void BM_LogSortStationsAfterTheLog(benchmark::State& state)
{
    TimeLogSort(state, false, "goal: x_read_and_write <= 3; x_streaming for comparison");
}

void BM_LogSortStationsInsideTheLog(benchmark::State& state)
{
    TimeLogSort(state, true, "the whole log rewritten; for comparison");
}

QString NamesLine(int employee, const char* wristMin, int flag)
{
    return QStringLiteral("Lastname%1, First%2, G01-%3, ")
               .arg(employee)
               .arg(employee % 97)
               .arg(employee, 5, 10, QLatin1Char('0'))
           + QLatin1String(wristMin)
           + QStringLiteral(", 10.00, .050, 100.00, -1, 0, A, 03/04/2024, 03/04/2024, 1, 12/31/2026, ")
           + QString(372, u'A') + QStringLiteral(", 0, , ") + QString::number(flag) + QStringLiteral("\r\n");
}

struct NamesSite {
    NamesSite()
    {
        Program& program = bench.program;
        Settings& s = program.settings;
        s.AppDirectory = bench.path(QString()) + u'/';
        s.NamesDirectory = s.AppDirectory;
        s.NamesFilePath = s.NamesDirectory + QStringLiteral("NAMES.TXT");
        QString server = QStringLiteral("# header\r\n# example\r\n");
        for (int employee = 0; employee < Employees; ++employee)
            server += NamesLine(employee, ".075", 0);
        pristineServer = server.toUtf8();
        QStringList directories;
        for (int station = 0; station < Stations; ++station) {
            // A station's copy of the table: one record in a hundred changed there, a few enrolled.
            QString text = QStringLiteral("# header\r\n# example\r\n");
            for (int employee = 0; employee < Employees; ++employee)
                text +=
                    NamesLine(employee, employee % 100 == station ? ".100" : ".075", employee % 100 == station ? 1 : 0);
            for (int added = 0; added < 20; ++added)
                text += NamesLine(Employees + station * 20 + added, ".200", 1);
            const QString directory = bench.path(QStringLiteral("station%1").arg(station));
            QDir().mkpath(directory);
            WriteFile(directory + QStringLiteral("/Names.txt"), text.toUtf8());
            directories.append(directory);
            files.append(directory + QStringLiteral("/Names.txt"));
        }
        WriteFile(bench.path(QStringLiteral("NetList.txt")), directories.join(QStringLiteral("\r\n")).toUtf8());
    }

    void reset()
    {
        WriteFile(serverPath(), pristineServer);
        QFile file(serverPath());
        file.open(QIODevice::Append);
        file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    }

    QString serverPath() const { return bench.program.settings.NamesFilePath; }
    // Namebak1.txt and the merged file, which is about the server's size.
    qint64 bytesEveryRunWrites() const { return 2 * qint64(pristineServer.size()); }
    QStringList inputs() const { return QStringList{serverPath()} + files; }

    BenchProgram bench;
    QByteArray pristineServer;
    QStringList files;
};

void BM_NamesMerge(benchmark::State& state)
{
    NamesSite site;
    NamesMergeView quiet;
    const auto merge = [&] {
        const NamesMergeOutcome outcome = RunNamesMerge(site.bench.program, quiet);
        if (!outcome.written || outcome.stationFilesMerged != Stations)
            state.SkipWithError("the names merge did not merge every station");
    };
    TimeBesideRead(state, site, merge, "merge", "goal: x_read_and_write <= 3; x_streaming for comparison");
}

} // namespace

BENCHMARK(BM_LogSortStationsAfterTheLog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LogSortStationsInsideTheLog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NamesMerge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
