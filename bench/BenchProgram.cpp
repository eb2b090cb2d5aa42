/*
 * Sets up a program whose platform services do next to nothing, so that a benchmark measures the
 * program's own work, and makes log lines and employees to feed it. The constructor builds the
 * fakes first and then hands them to the program, with a caller's clock, ports or database in
 * place of the matching fake. Later calls reach the program only through the fakes: the kept day
 * and the input answer are written there, and the count of notices is read back from there.
 */
#include "BenchProgram.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Mailer.h"
#include "platform/Printer.h"
#include "platform/ProcessLauncher.h"
#include "platform/SerialPort.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/UserInterface.h"

#include <QLocale>
#include <QTimeZone>

#include <random>

namespace {

// Remembers its settings as a real timer would, but drops the handler it is given, so it never
// fires, even when enabled.
class IdleTimer final : public Timer {
public:
    // Out of range values are clamped, not refused: -5 becomes 0.
    void setInterval(int milliseconds) override { interval_ = qBound(0, milliseconds, MaxInterval); }
    int interval() const override { return interval_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }
    void setTimeoutHandler(std::function<void()>) override {}

private:
    int interval_ = 0;
    bool enabled_ = false;
};

class WallClock final : public Clock {
public:
    QDateTime now() const override
    {
        const QDateTime wall = QDateTime::currentDateTime();
        // Only the date is replaced, so a kept day does not roll over: after 23:59:59 comes
        // 00:00:00 of the same day.
        return day.isValid() ? QDateTime(day, wall.time()) : wall;
    }
    std::unique_ptr<Timer> createTimer() override { return std::make_unique<IdleTimer>(); }
    void wait(int) override {}
    void sleep(int) override {}
    void processEvents() override {}

    QDate day; // the day it tells, when one is kept; else the wall clock's
};

class Unwatched final : public ProgressWindow {
public:
    bool setProgress(const QString&, int, int) override { return true; }
};

// Answers at once, so no work stops to wait for a person. Error windows and message boxes are
// counted, but Yes/No questions are not, so a count of 0 does not mean that nothing was asked.
class YesSayer final : public UserInterface {
public:
    void showErrorWindow(const ErrorWindowRequest&) override { ++shown; }
    MessageResult messageBox(const QString&, MessageButtons buttons, MessageIcon, const QString&) override
    {
        if (buttons != MessageButtons::YesNo)
            ++shown;
        // Any set of buttons other than Yes/No is answered with Ok, whether or not it offers a
        // cancel.
        return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
    }
    // The answer is not used up: each input box gets the same one until it is changed. Password
    // prompts below do not share it and are always cancelled.
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return inputAnswer; }
    std::optional<QString> passwordPrompt(const QString&, const QString&) override { return std::nullopt; }
    void setBusy(bool) override {}
    std::unique_ptr<ProgressWindow> openProgressWindow(const QString&) override
    {
        return std::make_unique<Unwatched>();
    }
    void beep() override {}

    int shown = 0;
    std::optional<QString> inputAnswer;
};

// Gives a null port, so work that needs one must be given its own factory.
class NoSerialPorts final : public SerialPortFactory {
public:
    std::unique_ptr<SerialPort> createPort() override { return nullptr; }
};

// A fixed locale and time zone keep what the program formats with them the same on each machine.
class PlainSystem final : public SystemInfo {
public:
    QLocale locale() const override { return QLocale::c(); }
    QTimeZone timeZone() const override { return QTimeZone::utc(); }
    bool isScreenSaverActive() const override { return false; }
    bool setScreenSaverActive(bool) override { return true; }
};

// Opening gives null and leaves the caller's DatabaseError as it was, so no reason can be read
// from it.
class NoDatabases final : public Database {
public:
    std::unique_ptr<DatabaseConnection> open(const QString&, DatabaseError*) override { return nullptr; }
};

// Benchmarks print nothing.
class NoPrinter final : public Printer {
public:
    QString deviceName() const override { return QString(); }
    QString portName() const override { return QString(); }
    QString fontName() const override { return QString(); }
    bool setFontName(const QString&) override { return false; }
    double fontSize() const override { return 0; }
    bool setFontSize(double) override { return false; }
    PrintOrientation orientation() const override { return PrintOrientation::Portrait; }
    void setOrientation(PrintOrientation) override {}
    void beginDocument(const QString&, int) override {}
    // A line is refused, as is the end of a document below, while beginning one is silently
    // accepted.
    bool printLine(const QString&) override { return false; }
    void newPage() override {}
    int pageCount() const override { return 0; }
    bool endDocument(const PageProgress& = {}) override { return false; }
    void abortDocument() override {}
    QString errorText() const override { return QString(); }
    bool cancelled() const override { return false; }
    QStringList writtenFiles() const override { return {}; }
};

// Each claim succeeds, so several programs can live side by side in one process.
class OnlyCopy final : public SingleInstance {
public:
    bool claim(const QString&) override { return true; }
};

// Both ways of starting fail, and the handler for a watched program's end is dropped without being
// called.
class NoPrograms final : public ProcessLauncher {
public:
    bool startDetached(const QString&, const QStringList&, const QString&) override { return false; }
    bool startWatched(const QString&, const QStringList&, const QString&,
                      std::function<void(const ProgramEnd&)>) override
    {
        return false;
    }
    QString errorText() const override { return QString(); }
};

class NoMail final : public Mailer {
public:
    bool send(const MailMessage&) override { return false; }
    QString errorText() const override { return QString(); }
};

} // namespace

// Defined here so that the header needs none of the platform headers. The constructor passes these
// objects on by reference to the members.
struct BenchProgram::Fakes {
    WallClock clock;
    YesSayer ui;
    NoSerialPorts serialPorts;
    PlainSystem system;
    NoDatabases database;
    NoPrinter printer;
    OnlyCopy instances;
    NoPrograms processes;
    NoMail mail;
};

// A null argument selects the fake. The members are built in the order the header declares them,
// directory, fakes, program, and the program's arguments use the first two, so that order must
// stay. On destruction the program goes first, while its fakes and directory still exist. The
// caller keeps ownership of what it passes.
BenchProgram::BenchProgram(Clock* clock, SerialPortFactory* serialPorts, Database* database)
    : fakes_(std::make_unique<Fakes>()),
      program(PlatformServices{clock ? *clock : fakes_->clock, fakes_->ui,
                               serialPorts ? *serialPorts : fakes_->serialPorts, fakes_->system,
                               database ? *database : fakes_->database, fakes_->printer, fakes_->instances,
                               fakes_->processes, fakes_->mail},
              directory_.path())
{
    Settings& s = program.settings;
    // The slash at the end matters, because the names file path below is made by plain appending.
    s.AppDirectory = directory_.path() + u'/';
    s.NamesDirectory = s.AppDirectory;
    s.NamesFilePath = s.NamesDirectory + QStringLiteral("NAMES.TXT");
    s.DefaultWorkGroup = QStringLiteral("1");
    program.employees.EnsureEmployeeCapacity(0);
}

// Must stand where Fakes is complete, since the unique_ptr deletes it here.
BenchProgram::~BenchProgram() = default;

int BenchProgram::shownCount() const
{
    return fakes_->ui.shown;
}

// Reaches only the built-in clock; a clock passed to the constructor is unaffected. An invalid
// date brings back the real day.
void BenchProgram::keepDay(const QDate& day)
{
    fakes_->clock.day = day;
}

void BenchProgram::answerInputBoxes(const QString& text)
{
    fakes_->ui.inputAnswer = text;
}

// Pads name and ID to fixed columns: employee 42 gives "Lastname00042, First", exactly 20
// characters, and "G01-00042" filled up to 19. Padding never cuts, so a number above 99999 makes
// the name column wider.
QByteArray BenchLogLine(int employee, const QDateTime& at)
{
    return (QStringLiteral("Lastname%1, First").arg(employee, 5, 10, QLatin1Char('0')).leftJustified(20)
            + QStringLiteral(", ") + QStringLiteral("G01-%1").arg(employee, 5, 10, QLatin1Char('0')).leftJustified(19)
            + QStringLiteral(", ") + at.toString(QStringLiteral("MM-dd-yyyy, hh:mm:ss"))
            + QStringLiteral(", Wok, Lok, Rok, 05.67, 30.12, 50.45\r\n"))
        .toUtf8();
}

void FillSiteEmployees(Program& program, qint32 count)
{
    EmployeeTable& table = program.employees;
    // The fixed seed gives the same names and IDs on each run of a build.
    std::mt19937 random(20260101);
    const QStringList lastNames{"Harrow", "Lindqvist",  "Okafor", "Nakamura", "García",   "Øverby",
                                "Smith",  "Abernathey", "Ng",     "Dubois",   "Kowalski", "Ivanova"};
    table.EmployeeCount = count;
    for (qint32 row = 0; row < count; ++row) {
        EmployeeRecord& e = table.changeRow(row);
        e.EmployeeLastName = lastNames[qsizetype(random() % lastNames.size())] + QString::number(random() % 5000);
        e.EmployeeFirstName = QStringLiteral("First") + QString::number(random() % 900);
        // The row number at the end keeps IDs unique, though the work groups, 0 to 39, repeat: row
        // 7 may get "23-7".
        e.EmployeeId = QString::number(random() % 40) + u'-' + QString::number(row);
        // Row 3 gets 900003 and row 4 gets 4. The high badges are multiples of 3 and the others
        // are not, so no two rows share one.
        e.EmployeeBadge = row % 3 == 0 ? QString::number(900000 + row) : QString::number(row);
        // Takes today from the program's clock, so a day to be kept must be set before the table
        // is filled. The warning and the password are assigned afterwards and so stand whatever
        // this call sets.
        InitNewEmployee(e, program.settings, program.platform.clock.today());
        e.CertificationWarning = qint16(row % 7);
        if (row % 10 == 0)
            e.EmployeePassword = QStringLiteral(
                "$pbkdf2-sha256$10000$c2FsdHNhbHRzYWx0c2FsdA==$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g=");
    }
}
