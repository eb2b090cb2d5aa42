// The report generators on a generated year of a large site: a LOG.TXT of
// 1,000,000 lines and 10,000 employees. Each report's time is shown beside a
// raw pass that reads the same file and splits it into lines (x_raw_pass: the
// report's time as a multiple of that pass; the goal is at most 3).

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "reports/ReportGenerators.h"
#include "settings/EmployeeTable.h"
#include "settings/Program.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int LogLines = 1000000;
constexpr int Employees = 10000;
const QDateTime Now(QDate(2026, 12, 15), QTime(14, 0));

// Timers that never fire: nothing in a report run waits on one.
class IdleTimer final : public Timer {
public:
    void setInterval(int milliseconds) override { interval_ = std::clamp(milliseconds, 0, MaxInterval); }
    int interval() const override { return interval_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }
    void setTimeoutHandler(std::function<void()>) override {}

private:
    int interval_ = 0;
    bool enabled_ = false;
};

class StillClock final : public Clock {
public:
    QDateTime now() const override { return Now; }
    std::unique_ptr<Timer> createTimer() override { return std::make_unique<IdleTimer>(); }
    void wait(int) override { }
    void processEvents() override { }
};

// Answers the attendance report's year; any other window would be a failure of the run.
class BenchUserInterface final : public UserInterface {
public:
    void showErrorWindow(const ErrorWindowRequest& request) override { complain(request.text); }
    MessageResult messageBox(const QString& text, MessageButtons, MessageIcon, const QString&) override
    {
        complain(text);
        return MessageResult::Ok;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
    {
        return QStringLiteral("2026");
    }
    std::optional<QString> passwordPrompt(const QString&) override { return std::nullopt; }
    void setBusy(bool) override { }
    void beep() override { }

private:
    static void complain(const QString& text) { std::fprintf(stderr, "report message: %s\n", qPrintable(text)); }
};

class NoSerialPorts final : public SerialPortFactory {
public:
    std::unique_ptr<SerialPort> createPort() override { return nullptr; }
};

class UnitedStatesSystem final : public SystemInfo {
public:
    QLocale locale() const override { return QLocale(QLocale::English, QLocale::UnitedStates); }
    QTimeZone timeZone() const override { return QTimeZone::utc(); }
    bool isScreenSaverActive() const override { return false; }
    bool setScreenSaverActive(bool) override { return true; }
};

QString EmployeeLastName(int i)
{
    return QStringLiteral("Lastname%1").arg(i, 5, 10, QLatin1Char('0'));
}

QString EmployeeIdText(int i)
{
    return QStringLiteral("G%1-%2").arg(i % 20, 2, 10, QLatin1Char('0')).arg(i, 5, 10, QLatin1Char('0'));
}

// The program directory with the employees and the year's log, made once.
struct Site {
    Site()
        : program(PlatformServices {clock, ui, ports, system}, directory.path())
    {
        Settings& settings = program.settings;
        const QString folder = directory.path() + u'/';
        settings.AppDirectory = folder;
        settings.CompanyName = QStringLiteral("Bench Works");
        settings.IgnoreWorkGroup = QStringLiteral("!M!");
        settings.LogFilePath = folder + QStringLiteral("LOG.TXT");
        const auto paths = [&](QString& txt, QString& csv, const QString& name) {
            txt = folder + name + QStringLiteral(".TXT");
            csv = folder + name + QStringLiteral(".CSV");
        };
        paths(settings.ReportTxtPath, settings.ReportCsvPath, QStringLiteral("REPORT"));
        paths(settings.ExceptTxtPath, settings.ExceptCsvPath, QStringLiteral("EXCEPT"));
        paths(settings.CertifTxtPath, settings.CertifCsvPath, QStringLiteral("CERTIF"));
        paths(settings.AttendTxtPath, settings.AttendCsvPath, QStringLiteral("ATTEND"));
        paths(settings.VacationTxtPath, settings.VacationCsvPath, QStringLiteral("VACATION"));
        paths(settings.DailyTxtPath, settings.DailyCsvPath, QStringLiteral("DAILY"));
        paths(settings.IndivTxtPath, settings.IndivCsvPath, QStringLiteral("INDIV"));

        EmployeeTable& employees = program.employees;
        employees.EnsureEmployeeCapacity(0);
        for (int i = 0; i < Employees; ++i) {
            EmployeeRecord& employee = employees[i];
            employee.EmployeeLastName = EmployeeLastName(i);
            employee.EmployeeFirstName = QStringLiteral("First");
            employee.EmployeeId = EmployeeIdText(i);
            InitNewEmployee(employee, settings, Now.date());
            employee.WristRequired = -1;
            employee.FootRequired = i % 3 ? -1 : 0;
            employee.CertificationExpiration = QDate(2026, 1, 1).addDays(i % 700);
            employee.EmployeeAttendance[i % 365] = LeaveStatusCode::Vacation;
        }
        employees.EmployeeCount = Employees;
        writeLog();
    }

    // A year of tests in time order, about 2,900 a day; every 20th line a
    // communication failure and every 20th an exit.
    void writeLog() const
    {
        QFile file(program.settings.LogFilePath);
        file.open(QIODevice::WriteOnly);
        const QDate first(2026, 1, 1);
        const int days = int(first.daysTo(Now.date())) + 1;
        QByteArray chunk;
        for (int line = 0; line < LogLines; ++line) {
            const qint64 second = qint64(line) * days * 86400 / LogLines;
            const QDate date = first.addDays(second / 86400);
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

    QTemporaryDir directory;
    StillClock clock;
    BenchUserInterface ui;
    NoSerialPorts ports;
    UnitedStatesSystem system;
    Program program;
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

void RunReport(benchmark::State& state, const std::function<void(Program&)>& prepare, void (*write)(Program&))
{
    Site& site = TheSite();
    const double raw = RawPassSeconds();
    double total = 0;
    for (auto _ : state) {
        site.program.reportSelection = ReportSelection {};
        site.program.settings.LogExitTime = 0;
        prepare(site.program);
        total += Seconds([&] { write(site.program); });
    }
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
    std::function<void(Program&)> prepare;
};

const ReportRun ReportRuns[] = {
    {"DailyLogReport", WriteDailyLogReport, [](Program& p) { p.reportSelection.ReportDate = QDate(2026, 6, 15); }},
    {"DailyLogReportWithExits", WriteDailyLogReport,
     [](Program& p) {
         p.settings.LogExitTime = -1;
         p.reportSelection.ReportDate = QDate(2026, 6, 15);
     }},
    {"IndividualLogReportWholeYearEverybody", WriteIndividualLogReport,
     [](Program& p) {
         p.reportSelection.ReportStartDate = QDate(2026, 1, 1);
         p.reportSelection.ReportStopDate = QDate(2026, 12, 31);
     }},
    {"LogReportWithExitsWholeYearEverybody", WriteIndividualLogReport,
     [](Program& p) {
         p.settings.LogExitTime = -1;
         p.reportSelection.ReportStartDate = QDate(2026, 1, 1);
         p.reportSelection.ReportStopDate = QDate(2026, 12, 31);
     }},
    // The last day of the log: the reading runs to the end.
    {"ExceptionReport", WriteExceptionReport, [](Program& p) { p.reportSelection.ReportDate = Now.date(); }},
    {"TwiceTestedReport", WriteTwiceTestedReport, [](Program& p) { p.reportSelection.ReportDate = Now.date(); }},
    {"MonthlyReport", WriteMonthlyReport, [](Program& p) { p.reportSelection.ReportMonth = 12; }},
    {"AttendanceReport", WriteAttendanceReport, [](Program& p) { p.reportSelection.ReportEmployeeIndex = 4321; }},
    {"CertificationReport", WriteCertificationReport, [](Program& p) { p.reportSelection.ReportDate = Now.date(); }},
    {"VacationReport", WriteVacationReport, [](Program& p) { p.reportSelection.ReportMonth = 12; }},
};

const bool Registered = [] {
    benchmark::RegisterBenchmark("BM_RawReadAndSplitLines", BM_RawReadAndSplitLines)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    for (const ReportRun& run : ReportRuns)
        benchmark::RegisterBenchmark((std::string("BM_") + run.name).c_str(),
                                     [&run](benchmark::State& state) { RunReport(state, run.prepare, run.write); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    return true;
}();

} // namespace
