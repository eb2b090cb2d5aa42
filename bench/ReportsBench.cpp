// The report generators on a generated year of a large site: a LOG.TXT of
// 1,000,000 lines and 10,000 employees. Each report's time is shown beside a
// raw pass that reads the same file and splits it into lines (x_raw_pass: the
// report's time as a multiple of that pass; the goal is at most 3).

#include "BenchProgram.h"

#include "core/EmployeeTable.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "reports/ReportGenerators.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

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
            EmployeeRecord& employee = employees[i];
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
                + QStringLiteral(", ") + EmployeeIdText(employee).leftJustified(19, u' ') + QStringLiteral(", ")
                + date.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral(", ")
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
    }

    BenchProgram bench;
    Program& program = bench.program;
    const QDate today = program.platform.clock.today();
    const QDate firstDay = today.addDays(1 - LogDays);
};

Site& TheSite()
{
    static Site site;
    return site;
}

void RawPass(const Site& site)
{
    const std::optional<QString> text = ReadTextFile(site.program.settings.LogFilePath);
    const QStringList lines = SplitTextLines(text.value_or(QString()));
    benchmark::DoNotOptimize(lines.size());
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The raw pass over the same LOG.TXT, the best of three, measured once per run.
double RawPassSeconds()
{
    static const double seconds = [] {
        double best = 1e300;
        for (int i = 0; i < 3; ++i)
            best = std::min(best, Seconds([] { RawPass(TheSite()); }));
        return best;
    }();
    return seconds;
}

using Prepare = void (*)(Site&, ReportSelection&);

void RunReport(benchmark::State& state, Prepare prepare, bool withExitTimes, void (*write)(Program&))
{
    Site& site = TheSite();
    const double raw = RawPassSeconds();
    const int shownBefore = site.bench.shownCount();
    double total = 0;
    for (auto _ : state) {
        site.program.reportSelection = ReportSelection{};
        site.program.settings.LogExitTime = withExitTimes ? -1 : 0;
        prepare(site, site.program.reportSelection);
        total += Seconds([&] { write(site.program); });
    }
    if (site.bench.shownCount() != shownBefore)
        state.SkipWithError("the report showed a message");
    state.counters["x_raw_pass"] = total / double(state.iterations()) / raw;
}

void BM_RawReadAndSplitLines(benchmark::State& state)
{
    Site& site = TheSite();
    for (auto _ : state)
        RawPass(site);
    state.counters["lines"] = LogLines;
}

struct ReportRun {
    const char* name;
    void (*write)(Program&);
    bool withExitTimes;
    Prepare prepare;
};

const ReportRun ReportRuns[] = {
    {"DailyLogReport", WriteDailyLogReport, false,
     [](Site& site, ReportSelection& s) { s.ReportDate = site.today.addDays(-180); }},
    {"DailyLogReportWithExits", WriteDailyLogReport, true,
     [](Site& site, ReportSelection& s) { s.ReportDate = site.today.addDays(-180); }},
    {"IndividualLogReportOneEmployeeWholeLog", WriteIndividualLogReport, false,
     [](Site& site, ReportSelection& s) {
         s.ReportStartDate = site.firstDay;
         s.ReportStopDate = site.today;
         s.ReportEmployeeName = EmployeeLastName(4321) + QStringLiteral(", First");
     }},
    {"LogReportWithExitsOneEmployeeWholeLog", WriteIndividualLogReport, true,
     [](Site& site, ReportSelection& s) {
         s.ReportStartDate = site.firstDay;
         s.ReportStopDate = site.today;
         s.ReportEmployeeName = EmployeeLastName(4321) + QStringLiteral(", First");
     }},
    // Every line of the log into both files: these write more than twice the bytes they read.
    {"IndividualLogReportWholeLogEverybody", WriteIndividualLogReport, false,
     [](Site& site, ReportSelection& s) {
         s.ReportStartDate = site.firstDay;
         s.ReportStopDate = site.today;
     }},
    {"LogReportWithExitsWholeLogEverybody", WriteIndividualLogReport, true,
     [](Site& site, ReportSelection& s) {
         s.ReportStartDate = site.firstDay;
         s.ReportStopDate = site.today;
     }},
    // The last day of the log: the reading runs to the end.
    {"ExceptionReport", WriteExceptionReport, false, [](Site& site, ReportSelection& s) { s.ReportDate = site.today; }},
    {"TwiceTestedReport", WriteTwiceTestedReport, false,
     [](Site& site, ReportSelection& s) { s.ReportDate = site.today; }},
    {"MonthlyReport", WriteMonthlyReport, false,
     [](Site& site, ReportSelection& s) { s.ReportMonth = qint16(site.today.month()); }},
    {"AttendanceReport", WriteAttendanceReport, false, [](Site&, ReportSelection& s) { s.ReportEmployeeIndex = 4321; }},
    {"CertificationReport", WriteCertificationReport, false,
     [](Site& site, ReportSelection& s) { s.ReportDate = site.today; }},
    {"VacationReport", WriteVacationReport, false,
     [](Site& site, ReportSelection& s) { s.ReportMonth = qint16(site.today.month()); }},
};

const bool Registered = [] {
    benchmark::RegisterBenchmark("BM_RawReadAndSplitLines", BM_RawReadAndSplitLines)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    for (const ReportRun& run : ReportRuns)
        benchmark::RegisterBenchmark(
            (std::string("BM_") + run.name).c_str(),
            [&run](benchmark::State& state) { RunReport(state, run.prepare, run.withExitTimes, run.write); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    return true;
}();

} // namespace
