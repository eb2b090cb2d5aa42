// The report generators on a generated year of a large site: a LOG.TXT of
// 1,000,000 lines and 10,000 employees. Each report runs interleaved with its
// floors over the same log (A B C A B C ...; see BenchFloors.h) and the medians
// are shown with the report's ratio to each: x_streaming, the goal of a report
// that reads the log, at most 3; x_read_write, over the streaming pass and a
// synced write of the bytes the report writes, the goal of the reports of every
// employee, which write about twice the bytes they read, and shown beside the
// others, whose writing and syncing of their files the streaming pass leaves
// out; x_plain beside them.

#include "BenchFloors.h"
#include "BenchProgram.h"

#include "core/EmployeeTable.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "reports/ReportGenerators.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr int LogLines = 1000000;
constexpr int Employees = 10000;
constexpr int LogDays = 350;

QString EmployeeLastName(int i)
{
    return QStringLiteral("Lastname%1").arg(i, 5, 10, QLatin1Char('0'));
}

QString EmployeeIdText(int i)
{
    return QStringLiteral("G%1-%2").arg(i % 20, 2, 10, QLatin1Char('0')).arg(i, 5, 10, QLatin1Char('0'));
}

// The day the reports run on and the log's last: the end of a month of 30 days,
// so that the monthly report reads a whole month of the log whatever the day the
// benchmark runs on (the wall clock's day would give it one to 31 days).
QDate KeptDay(BenchProgram& bench)
{
    const QDate day(2026, 11, 30);
    bench.keepDay(day);
    return day;
}

// The program directory with the employees and the log of the days up to today, made once.
struct Site {
    Site()
    {
        Settings& settings = program.settings;
        settings.CompanyName = QStringLiteral("Bench Works");
        settings.IgnoreWorkGroup = QStringLiteral("!M!");
        settings.LogFilePath = bench.path(QStringLiteral("LOG.TXT"));
        const auto paths = [&](QString& txt, QString& csv, const QString& name) {
            txt = bench.path(name + QStringLiteral(".TXT"));
            csv = bench.path(name + QStringLiteral(".CSV"));
        };
        paths(settings.ReportTxtPath, settings.ReportCsvPath, QStringLiteral("REPORT"));
        paths(settings.ExceptTxtPath, settings.ExceptCsvPath, QStringLiteral("EXCEPT"));
        paths(settings.CertifTxtPath, settings.CertifCsvPath, QStringLiteral("CERTIF"));
        paths(settings.AttendTxtPath, settings.AttendCsvPath, QStringLiteral("ATTEND"));
        paths(settings.VacationTxtPath, settings.VacationCsvPath, QStringLiteral("VACATION"));
        paths(settings.DailyTxtPath, settings.DailyCsvPath, QStringLiteral("DAILY"));
        paths(settings.IndivTxtPath, settings.IndivCsvPath, QStringLiteral("INDIV"));
        bench.answerInputBoxes(QString::number(today.year()));

        EmployeeTable& employees = program.employees;
        for (int i = 0; i < Employees; ++i) {
            EmployeeRecord& employee = employees.changeRow(i);
            employee.EmployeeLastName = EmployeeLastName(i);
            employee.EmployeeFirstName = QStringLiteral("First");
            employee.EmployeeId = EmployeeIdText(i);
            InitNewEmployee(employee, settings, today);
            employee.WristRequired = -1;
            employee.FootRequired = i % 3 ? -1 : 0;
            employee.CertificationExpiration = firstDay.addDays(i % 700);
            employee.EmployeeAttendance[i % 365] = LeaveStatusCode::Vacation;
        }
        employees.EmployeeCount = Employees;
        writeLog();
    }

    // Tests in time order, about 2,900 a day; every 20th line a communication
    // failure and every 20th an exit.
    void writeLog() const
    {
        QFile file(program.settings.LogFilePath);
        file.open(QIODevice::WriteOnly);
        QByteArray chunk;
        for (int line = 0; line < LogLines; ++line) {
            const qint64 second = qint64(line) * LogDays * 86400 / LogLines;
            const QDate date = firstDay.addDays(second / 86400);
            const QTime time = QTime(0, 0).addSecs(int(second % 86400));
            const int employee = int((qint64(line) * 7919) % Employees);
            QString text = (EmployeeLastName(employee) + QStringLiteral(", First")).leftJustified(20, u' ')
                           + QStringLiteral(", ") + EmployeeIdText(employee).leftJustified(19, u' ')
                           + QStringLiteral(", ") + date.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral(", ")
                           + time.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(", ");
            if (line % 20 == 7)
                text += QStringLiteral("ComFail,  *,  *,  *,  *,  *");
            else if (line % 20 == 13)
                text += QStringLiteral("Out,  *,  *,    *,    *,    *");
            else
                text += line % 9 ? QStringLiteral("Wok, Lok, Rok, 05.67, 30.12, 50.45")
                                 : QStringLiteral("Wok, Llo, Rhi, 05.67, 00.01, 150.45");
            chunk += text.toUtf8() + "\r\n";
            if (chunk.size() > (1 << 20)) {
                file.write(chunk);
                chunk.clear();
            }
        }
        file.write(chunk);
        // On the disk before any report runs, as a log is: else its write-back,
        // started some seconds later, lands in a report's or a floor's sync.
        if (!file.flush() || ::fsync(file.handle()) != 0)
            qFatal("the benchmark cannot write its log");
    }

    BenchProgram bench;
    Program& program = bench.program;
    const QDate today = KeptDay(bench);
    const QDate firstDay = today.addDays(1 - LogDays);
};

Site& TheSite()
{
    static Site site;
    return site;
}

// What a report is held to.
enum class Goal {
    Streaming,    // within 3x of the streaming pass over the log
    ReadAndWrite, // within 3x of the streaming pass and a write of the bytes the report writes
    None,         // the report reads no log: shown for comparison
};

using Prepare = void (*)(Site&, ReportSelection&);

struct ReportRun {
    const char* name;
    void (*write)(Program&);
    bool withExitTimes;
    Prepare prepare;
    Goal goal;
};

// The reports' files in the site's directory: every text and comma file but the log.
QFileInfoList ReportFiles(Site& site)
{
    QFileInfoList files =
        QDir(site.bench.path(QString())).entryInfoList({QStringLiteral("*.TXT"), QStringLiteral("*.CSV")}, QDir::Files);
    files.removeIf([&](const QFileInfo& file) {
        return file.absoluteFilePath() == QFileInfo(site.program.settings.LogFilePath).absoluteFilePath();
    });
    return files;
}

void RunReport(benchmark::State& state, const ReportRun& run)
{
    Site& site = TheSite();
    Program& program = site.program;
    const QString log = program.settings.LogFilePath;
    const int shownBefore = site.bench.shownCount();
    const auto report = [&] {
        program.reportSelection = ReportSelection{};
        program.settings.LogExitTime = run.withExitTimes ? -1 : 0;
        run.prepare(site, program.reportSelection);
        run.write(program);
    };
    for (const QFileInfo& file : ReportFiles(site))
        QFile::remove(file.absoluteFilePath());
    report(); // once untimed: the bytes it writes, and the file cache warm for both sides
    qint64 written = 0;
    for (const QFileInfo& file : ReportFiles(site))
        written += file.size();
    const QString copy = site.bench.path(QStringLiteral("written"));
    const auto streaming = [&] { StreamingPass(log); };
    const auto plain = [&] { PlainPass(log); };
    const auto readAndWrite = [&] { StreamingReadAndWrite(log, written, copy); };
    switch (run.goal) {
    case Goal::Streaming: {
        const std::vector<double> m = InterleavedMedians(state, {report, streaming, readAndWrite, plain});
        ShowAgainstFloors(state, {{"report", m[0]}, {"streaming", m[1]}, {"read_write", m[2]}, {"plain", m[3]}},
                          "goal: x_streaming <= 3");
        break;
    }
    case Goal::ReadAndWrite: {
        const std::vector<double> m = InterleavedMedians(state, {report, readAndWrite, streaming});
        ShowAgainstFloors(state, {{"report", m[0]}, {"read_write", m[1]}, {"streaming", m[2]}},
                          "goal: x_read_write <= 3 (the streaming pass and a write of the report's bytes)");
        break;
    }
    case Goal::None: {
        const std::vector<double> m = InterleavedMedians(state, {report});
        ShowAgainstFloors(state, {{"report", m[0]}}, "reads no log; for comparison");
        break;
    }
    }
    if (site.bench.shownCount() != shownBefore)
        state.SkipWithError("the report showed a message");
}

const ReportRun ReportRuns[] = {
    {"DailyLogReport", WriteDailyLogReport, false,
     [](Site& site, ReportSelection& s) { s.ReportDate = site.today.addDays(-180); }, Goal::Streaming},
    {"DailyLogReportWithExits", WriteDailyLogReport, true,
     [](Site& site, ReportSelection& s) { s.ReportDate = site.today.addDays(-180); }, Goal::Streaming},
    {"IndividualLogReportOneEmployeeWholeLog", WriteIndividualLogReport, false,
     [](Site& site, ReportSelection& s) {
         s.ReportStartDate = site.firstDay;
         s.ReportStopDate = site.today;
         s.ReportEmployeeName = EmployeeLastName(4321) + QStringLiteral(", First");
     },
     Goal::Streaming},
    {"LogReportWithExitsOneEmployeeWholeLog", WriteIndividualLogReport, true,
     [](Site& site, ReportSelection& s) {
         s.ReportStartDate = site.firstDay;
         s.ReportStopDate = site.today;
         s.ReportEmployeeName = EmployeeLastName(4321) + QStringLiteral(", First");
     },
     Goal::Streaming},
    // Every line of the log into both files: these write more than twice the bytes they read.
    {"IndividualLogReportWholeLogEverybody", WriteIndividualLogReport, false,
     [](Site& site, ReportSelection& s) {
         s.ReportStartDate = site.firstDay;
         s.ReportStopDate = site.today;
     },
     Goal::ReadAndWrite},
    {"LogReportWithExitsWholeLogEverybody", WriteIndividualLogReport, true,
     [](Site& site, ReportSelection& s) {
         s.ReportStartDate = site.firstDay;
         s.ReportStopDate = site.today;
     },
     Goal::ReadAndWrite},
    // The last day of the log: the reading runs to the end.
    {"ExceptionReport", WriteExceptionReport, false, [](Site& site, ReportSelection& s) { s.ReportDate = site.today; },
     Goal::Streaming},
    {"TwiceTestedReport", WriteTwiceTestedReport, false,
     [](Site& site, ReportSelection& s) { s.ReportDate = site.today; }, Goal::Streaming},
    {"MonthlyReport", WriteMonthlyReport, false,
     [](Site& site, ReportSelection& s) { s.ReportMonth = qint16(site.today.month()); }, Goal::Streaming},
    {"AttendanceReport", WriteAttendanceReport, false, [](Site&, ReportSelection& s) { s.ReportEmployeeIndex = 4321; },
     Goal::Streaming},
    {"CertificationReport", WriteCertificationReport, false,
     [](Site& site, ReportSelection& s) { s.ReportDate = site.today; }, Goal::None},
    {"VacationReport", WriteVacationReport, false,
     [](Site& site, ReportSelection& s) { s.ReportMonth = qint16(site.today.month()); }, Goal::None},
};

const bool Registered = [] {
    for (const ReportRun& run : ReportRuns)
        benchmark::RegisterBenchmark((std::string("BM_") + run.name).c_str(),
                                     [&run](benchmark::State& state) { RunReport(state, run); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return true;
}();

} // namespace
