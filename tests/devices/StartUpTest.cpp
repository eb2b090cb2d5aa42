/*
 * Runs StartUp over scripted settings, fake serial ports, a scripted user interface and a
 * recording main window, then checks what it opened, announced and left running. A test writes its
 * settings and faults into a TestProgram, builds a Started on it and calls Start, in that order,
 * because StartUp acts on whatever it finds at that moment. The evidence comes from the view's
 * ordered list of calls, the messages taken from the user interface, and the state of the fakes.
 * The main choice followed here is between a single station, with local ports and an idle tick,
 * and a server for several stations, with neither.
 */
#include "devices/StartUp.h"

#include "devices/Devices.h"
#include "mainwindow/MainWindowView.h"
#include "platform/Clock.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Shown = ScriptedUserInterface::Shown;

// The main window as start-up sees it, every call recorded in order, over the
// devices on fake ports; the devices' own steps are recorded with them.
class RecordingView final : public MainWindowView {
public:
    explicit RecordingView(TestProgram& t) : devices(t.program)
    {
        // The two fakes are told apart only by position, 0 for the tester and 1 for the reader. If
        // the ports came to be listed in another order, the tests would check the wrong device.
        testerFake = t.serialPorts.ports()[0];
        readerFake = t.serialPorts.ports()[1];
        // Attached before StartUp runs, so that calls the devices make themselves, such as
        // showStationGrids, land in the same list and their order against start-up's own calls can
        // be checked.
        devices.attachMainWindow(this);
    }
    // Detaches while all members still exist. Members die in reverse order, so devices goes last,
    // after calls and caption, and must not reach the view by then.
    ~RecordingView() override { devices.attachMainWindow(nullptr); }

    Devices devices;
    QStringList calls;
    QString caption;
    bool entryBoxVisible = false;
    // A snapshot taken when the scheduler window is shown. It is also false if that window was
    // never shown, so a test has to check for showAutoFrm in calls as well.
    bool idleTickAtScheduler = false;
    FakeSerialPort* testerFake;
    FakeSerialPort* readerFake;

    void showPrinterCheckForm() override { calls << "showPrinterCheckForm"; }
    void unloadPrinterCheckForm() override { calls << "unloadPrinterCheckForm"; }
    void EnableMenues() override { calls << "EnableMenues"; }
    void showMainScreen(const QString& newCaption) override
    {
        calls << "showMainScreen";
        caption = newCaption;
    }
    void showTitleScreen() override { calls << "showTitleScreen"; }
    void showAutoFrm() override
    {
        calls << "showAutoFrm";
        // Sampled here because the timer is already running once StartUp returns, when it is too
        // late to see which of the two came first.
        idleTickAtScheduler = devices.idleTimer().isEnabled();
    }
    // Left unrecorded, like showIdleTick, so the exact call lists compared below do not depend on
    // how often the screen is redrawn.
    void showArrangement(const MainScreenArrangement&) override {}
    void showIdleTick(const IdleTickDisplay&) override {}
    // Answers with what the test has set, not with anything worked out from the settings. A test
    // that wants the entry box must set the flag before Start.
    bool isEntryBoxVisible() const override { return entryBoxVisible; }
    void focusMainWindow() override { calls << "focusMainWindow"; }
    void focusEntryBox() override { calls << "focusEntryBox"; }
    QString entryText() const override { return QString(); }
    void setEntryText(const QString&) override {}
    void StartEmployeeTest() override {}
    void UnloadTestWindow() override {}
    // The station server shows its grids as it opens the stations.
    void showStationGrids() override { calls << "showStationGrids"; }
    void stationRowChanged(int) override {}
    void logGridChanged() override {}
    double logGridHeightInHeaderRows() const override { return 20; }
};

struct Started {
    explicit Started(TestProgram& t) : host(t) {}
    // Start-up ran to its last step, the idle tick.
    bool idleTickRuns() { return host.devices.idleTimer().isEnabled(); }

    RecordingView host;
    // Bound to a member of host, so host has to stay declared above it: members are initialised in
    // the order of their declaration.
    MainWindowState& state = host.devices.state;
    StartUpOutcome outcome = StartUpOutcome::Running;
};

// Start-up over a NAMES.TXT of three employees and a schedule of one comment.
void Start(TestProgram& t, Started& started)
{
    // Both files must be in place before StartUp is called below. The settings are not written
    // here: each test does that itself beforehand.
    t.writeFile(QStringLiteral("NAMES.TXT"), ReadTestData(QStringLiteral("mainwindow/NAMES.TXT")));
    t.writeFile(QStringLiteral("GENREPORTS.TXT"), "; no tasks\r\n");
    started.outcome = StartUp(t.program, started.host.devices, started.host);
}

// The calls that open every start-up that gets past the check for another copy. Tests append their
// own tail and compare the whole list, so an extra, missing or reordered call fails them.
const QStringList commonSteps = {"showPrinterCheckForm", "unloadPrinterCheckForm", "EnableMenues", "showMainScreen",
                                 "showTitleScreen"};

} // namespace

TEST(StartUp, StationWithTesterOpensTheReaderAndTheTesterAndStartsTheIdleTick)
{
    TestProgram t;
    t.writeSettings([](Settings& s) {
        s.CompanyName = QStringLiteral("Acme");
        s.ComboComport = 3;
        s.BarCodeFlag = 3;
        s.ProximityComport = 2;
        s.EmployeeSelectionType = 2;
    });
    Started started(t);
    started.host.entryBoxVisible = true;
    // Leftovers are put in both places a reply can wait, the port's input and the program's
    // buffer. Both must be empty after start-up, or the first real reply would be joined to old
    // text.
    started.host.testerFake->receive("W=noise");
    t.program.test.TesterBuffer = QStringLiteral("W=half a reply");
    Start(t, started);

    EXPECT_EQ(started.outcome, StartUpOutcome::Running);
    // focusEntryBox is the only call after the common steps because the entry box was set visible
    // above and no scheduler was asked for.
    EXPECT_EQ(started.host.calls, commonSteps + QStringList({"focusEntryBox"}));
    EXPECT_TRUE(started.idleTickRuns());
    EXPECT_EQ(started.host.caption, QStringLiteral("Acme ESD PROTECTION TEST LOG"));
    // The claim that keeps a second copy out is made with the window title itself, company name
    // included, so the caption and the claim have to stay the same text.
    EXPECT_EQ(t.instances.claims(), QStringList{"Acme ESD PROTECTION TEST LOG"});
    // Flags in this program hold -1 for on and 0 for off, as the settings written in these tests
    // also show.
    EXPECT_EQ(started.state.StationsReady, -1);
    EXPECT_EQ(started.state.Timer2Ticks, 0);

    FakeSerialPort& tester = *started.host.testerFake;
    EXPECT_TRUE(tester.isOpen());
    EXPECT_EQ(tester.portNumber(), 3);
    EXPECT_EQ(tester.lineSettings(), QStringLiteral("9600,N,7,1"));
    // DTR is on because this test does not ask for offline testing. With AllowOfflineTesting at -1
    // the port opens with DTR off, which a later test checks.
    EXPECT_TRUE(tester.dtr());
    EXPECT_FALSE(tester.rts());
    EXPECT_EQ(tester.inputCount(), 0);
    EXPECT_TRUE(t.program.test.TesterBuffer.isEmpty());
    EXPECT_TRUE(started.host.readerFake->isOpen());
    EXPECT_EQ(started.host.readerFake->lineSettings(), QStringLiteral("19200,n,8,1"));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST(StartUp, StationWithoutTesterIsAServerButStillReadsBadgesAndTicks)
{
    // 0, 255 and a negative number all mean that there is no tester, while 254 is still opened as
    // a port in a later test. The message quotes the number as it was set, so the last case reads
    // "-7".
    for (const qint16 port : {qint16(0), qint16(255), qint16(-7)}) {
        TestProgram t;
        t.writeSettings([port](Settings& s) {
            s.ComboComport = port;
            s.BarCodeFlag = 2;
        });
        Started started(t);
        Start(t, started);
        const std::vector<Shown> shown = t.ui.takeShown();
        // ASSERT rather than EXPECT, because shown[0] is read next and must not be touched when
        // nothing was shown.
        ASSERT_EQ(shown.size(), 1u) << port;
        EXPECT_EQ(shown[0].text, QStringLiteral("The meter meter serial port is set to ") + QString::number(port)
                                     + QStringLiteral(" so this station can only be used as a server."));
        // Ticks are quarter seconds, so 4 seconds are 4 * 4 = 16.
        EXPECT_EQ(shown[0].ticks, 16) << "4 seconds";
        EXPECT_FALSE(started.host.testerFake->isOpen());
        EXPECT_TRUE(started.host.readerFake->isOpen());
        EXPECT_TRUE(started.idleTickRuns());
    }
}

TEST(StartUp, MoreThanOneStationServesTheStationsWithoutLocalPortsOrIdleTick)
{
    TestProgram t;
    t.writeSettings([](Settings& s) {
        // Two is the smallest count that makes the program a station server. The tester has a
        // usable port number here, so finding it closed below is due to the count and not to a
        // missing setting.
        s.RemoteMeterCount = 2;
        s.BarCodeFlag = 3;
        s.ComboComport = 1;
        s.AutoStartEmailServer = -1;
    });
    Started started(t);
    Start(t, started);
    // The stations are opened before the scheduler is shown, and focusMainWindow follows
    // showAutoFrm so that the focus returns from the scheduler window to the main one.
    EXPECT_EQ(started.host.calls, commonSteps + QStringList({"showStationGrids", "showAutoFrm", "focusMainWindow"}));
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{"Allow several minutes for connecting if using wireless connections.",
                                                  "The AutoEmail task scheduler will be restarted but hidden."}));
    EXPECT_FALSE(started.host.testerFake->isOpen());
    EXPECT_FALSE(started.host.readerFake->isOpen());
    EXPECT_EQ(started.state.StationsReady, -1) << "the stations opened are ready";
    // The idle tick belongs to the single station, so a server must end start-up with the timer
    // off even though everything else succeeded.
    EXPECT_FALSE(started.idleTickRuns());
    EXPECT_TRUE(started.host.devices.scheduler().isRunning()) << "started by start-up, the window only shows it";
}

TEST(StartUp, OneStationTakesTheSingleStationRoad)
{
    TestProgram t;
    // The boundary of the choice: a count of 1 is not more than one, so the local tester is opened
    // and no station grids appear.
    t.writeSettings([](Settings& s) { s.RemoteMeterCount = 1; });
    Started started(t);
    Start(t, started);
    EXPECT_FALSE(started.host.calls.contains("showStationGrids"));
    EXPECT_TRUE(started.idleTickRuns());
    EXPECT_TRUE(started.host.testerFake->isOpen());
}

TEST(StartUp, ASecondCopyWithTheSameTitleEndsBeforeTouchingAnything)
{
    TestProgram t;
    t.writeSettings([](Settings& s) {
        // Both settings would leave a trace if start-up went on: the screen saver would be
        // switched off and the tester port opened. The checks below find neither.
        s.DisableScreenSaver = -1;
        s.ComboComport = 2;
    });
    // No company name is set, so the title begins with the space that would follow it. The running
    // copy has to be registered before Start, which makes its claim under exactly this text.
    t.instances.addRunningCopy(QStringLiteral(" ESD PROTECTION TEST LOG"));
    Started started(t);
    Start(t, started);
    EXPECT_EQ(started.outcome, StartUpOutcome::AnotherCopyRunning);
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("An instance of the Tolvane program is alreading running.  Change the "
                                            "company name to continue."));
    EXPECT_EQ(shown[0].ticks, 8) << "2 seconds";
    // The list stops after the printer check, which places the check for another copy between
    // unloadPrinterCheckForm and EnableMenues.
    EXPECT_EQ(started.host.calls, (QStringList{"showPrinterCheckForm", "unloadPrinterCheckForm"}));
    EXPECT_TRUE(t.system.isScreenSaverActive());
    EXPECT_FALSE(started.host.testerFake->isOpen());

    // ShutDown has to cope with a start-up that ended early. The screen saver was never switched
    // off, so it must still be active afterwards.
    ShutDown(t.program, started.host.devices);
    EXPECT_TRUE(t.system.isScreenSaverActive());
}

TEST(StartUp, TheTitleIsInTheLanguageOfTheSettings)
{
    const std::pair<qint16, const char*> cases[] = {
        {1034, "Acme BITACORA DE PRUEBA DE EQUIPO ESD"},
        {1036, "Acme Registration ESD Test"},
        {1028, "Acme ESD PROTECTION TEST LOG"}, // Chinese: the English title
    };
    for (const auto& [language, caption] : cases) {
        TestProgram t;
        // Captured by an initializer: clang before 16 takes no structured binding by name.
        t.writeSettings([language = language](Settings& s) {
            s.CompanyName = QStringLiteral("Acme");
            s.LanguageSetting = language;
        });
        Started started(t);
        Start(t, started);
        EXPECT_EQ(started.host.caption, QString::fromUtf8(caption)) << language;
        // The claim uses the translated title as well, so the language setting is part of what
        // makes two copies count as the same.
        EXPECT_EQ(t.instances.claims(), QStringList{QString::fromUtf8(caption)});
    }
}

TEST(StartUp, APrinterWithoutDeviceFontOrSizeOrThatCannotEndIsReportedAndStartUpGoesOn)
{
    // Each fault is tried alone on a fresh program: no device name, no font name, a font size of
    // 0, and a document that cannot be ended. All four must lead to the same single message.
    const std::function<void(CapturingPrinter&)> faults[] = {
        [](CapturingPrinter& p) { p.setDeviceName(QString()); },
        [](CapturingPrinter& p) { p.setReportedFont(QString(), 10); },
        [](CapturingPrinter& p) { p.setReportedFont(QStringLiteral("Courier New"), 0); },
        [](CapturingPrinter& p) { p.failEndDocument(true); },
    };
    for (const auto& fault : faults) {
        TestProgram t;
        t.writeSettings([](Settings&) {});
        // The fault must be set before Start, because the printer is probed in the first steps of
        // start-up.
        fault(t.printer);
        Started started(t);
        Start(t, started);
        const std::vector<Shown> shown = t.ui.takeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, Shown::Kind::MessageBox);
        EXPECT_EQ(shown[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(shown[0].text,
                  QStringLiteral("Printer problem - Make sure a printer is selected and has the proper driver"));
        EXPECT_TRUE(started.idleTickRuns());
    }
}

TEST(StartUp, AWorkingPrinterIsProbedWithoutPrintingAnything)
{
    TestProgram t;
    t.writeSettings([](Settings&) {});
    Started started(t);
    Start(t, started);
    EXPECT_TRUE(t.ui.nothingShown());
    // Ending a document is part of the probe, which is how a printer that cannot end one is
    // noticed. It happens once and leaves no document behind, so no paper is used at each start.
    EXPECT_EQ(t.printer.endDocumentCalls(), 1);
    EXPECT_TRUE(t.printer.documents().empty());
}

TEST(StartUp, TheTesterPortOpensWithDtrOffForOfflineTesting)
{
    TestProgram t;
    t.writeSettings([](Settings& s) {
        // 254 is the highest number that opens a tester port, since 255 already counts as no
        // tester.
        s.ComboComport = 254;
        s.AllowOfflineTesting = -1;
    });
    Started started(t);
    Start(t, started);
    EXPECT_TRUE(started.host.testerFake->isOpen());
    EXPECT_EQ(started.host.testerFake->portNumber(), 254);
    EXPECT_FALSE(started.host.testerFake->dtr());
}

// The first line is the port's own message; the second names the device tried
// (mapped or the default) and what usually mends it.
TEST(StartUp, ATesterPortThatWillNotOpenNamesTheDeviceItTriedAndTheUsualRemedies)
{
    // Both cases try port 3. Without a mapping file the device number is one lower, so 3 becomes
    // /dev/ttyS2. With the file, the line that begins with 3 gives /dev/ttyACM0 and the line for
    // port 1 plays no part.
    const struct {
        QByteArray serialPortsTxt;
        QString device;
    } cases[] = {
        {QByteArray(), QStringLiteral("/dev/ttyS2")},
        {QByteArrayLiteral("1 /dev/ttyUSB1\r\n3 /dev/ttyACM0\r\n"), QStringLiteral("/dev/ttyACM0")},
    };
    for (const auto& c : cases) {
        TestProgram t;
        if (!c.serialPortsTxt.isEmpty())
            t.writeFile(QStringLiteral("SerialPorts.txt"), c.serialPortsTxt);
        t.writeSettings([](Settings& s) { s.ComboComport = 3; });
        Started started(t);
        // Only opening fails. The fake's own reason, "simulated port failure", must then appear in
        // brackets behind the device name.
        started.host.testerFake->failOn(FakeSerialPort::Call::Open);
        Start(t, started);
        const std::vector<Shown> shown = t.ui.takeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, Shown::Kind::ErrorWindow);
        EXPECT_EQ(shown[0].caption, QStringLiteral("Serial port problem"));
        const QStringList lines = shown[0].text.split(u'\n');
        ASSERT_EQ(lines.size(), 2) << shown[0].text.toStdString();
        // Compared exactly, leading space and double space included. The second line is checked
        // only for its beginning and two key phrases, so the rest of its advice may be reworded.
        EXPECT_EQ(lines[0], QStringLiteral(" Could not open port  3"));
        EXPECT_TRUE(
            lines[1].startsWith(QStringLiteral("Device ") + c.device + QStringLiteral(" (simulated port failure)")))
            << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("SerialPorts.txt"))) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("dialout group"))) << lines[1].toStdString();
        EXPECT_EQ(shown[0].ticks, 16);
        EXPECT_TRUE(shown[0].beepWhileCounting);
        EXPECT_EQ(shown[0].style, ErrorWindowRequest::Style::Alarm);
        EXPECT_TRUE(started.idleTickRuns());
    }
}

TEST(StartUp, TheScreenSaverIsSwitchedOffWhenConfiguredAndGivenBackAtShutDown)
{
    // Both starting states are tried because shut-down must restore the state it found, not simply
    // switch the screen saver on. One that was off before start-up has to stay off.
    for (const bool activeAtStart : {true, false}) {
        TestProgram t;
        t.writeSettings([](Settings& s) { s.DisableScreenSaver = -1; });
        t.system.setScreenSaverActive(activeAtStart);
        Started started(t);
        Start(t, started);
        EXPECT_FALSE(t.system.isScreenSaverActive());
        ShutDown(t.program, started.host.devices);
        EXPECT_EQ(t.system.isScreenSaverActive(), activeAtStart);
    }
    TestProgram t;
    t.writeSettings([](Settings&) {});
    Started started(t);
    Start(t, started);
    EXPECT_TRUE(t.system.isScreenSaverActive()) << "left alone unless configured";
}

TEST(StartUp, TheSchedulerStartsHiddenBehindTheMainScreenAnnouncedOnlyOverTheEntryBox)
{
    struct Case {
        const char* screen;
        qint16 selectionType;
        bool entryBoxVisible;
        // Null means that no message at all may be shown in this case.
        const char* notice;
        // Only the end of the call list is compared, so the common steps need not be repeated
        // here.
        QStringList lastCalls;
    };
    // clang-format off
    const Case cases[] = {
        {"entry box for badges", 2, true,
         "The AutoEmail task scheduler will be restarted but hidden since the employee selection mode is set for "
         "badge scanning.",
         {"showAutoFrm", "focusMainWindow", "focusEntryBox"}},
        {"names list", 0, false, nullptr, {"showAutoFrm"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        TestProgram t;
        t.writeSettings([&c](Settings& s) {
            s.AutoStartEmailServer = -1;
            s.EmployeeSelectionType = c.selectionType;
        });
        Started started(t);
        // The view does not derive this from EmployeeSelectionType, so each case has to supply a
        // matching pair.
        started.host.entryBoxVisible = c.entryBoxVisible;
        Start(t, started);
        const auto shown = t.ui.takeShown();
        if (!c.notice) {
            EXPECT_TRUE(shown.empty()) << "the names list tells nothing of the scheduler";
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, QString::fromLatin1(c.notice));
            EXPECT_EQ(shown[0].ticks, 8) << "2 seconds";
        }
        // Takes as many calls from the end as the case lists: with eight recorded and three
        // expected, mid(5) gives the last three. For the names list the tail is showAutoFrm alone,
        // so no focus call may follow it.
        EXPECT_EQ(started.host.calls.mid(started.host.calls.size() - c.lastCalls.size()), c.lastCalls);
        EXPECT_FALSE(started.host.idleTickAtScheduler) << "the idle tick starts after the scheduler window";
        EXPECT_TRUE(started.idleTickRuns());
        EXPECT_TRUE(started.host.devices.scheduler().isRunning()) << "started by start-up, the window only shows it";
    }
}

TEST(StartUp, TheAdministratorPasswordIsInForceOnlyWhenNoneIsSet)
{
    for (const char* password : {"", "kiwi"}) {
        TestProgram t;
        t.writeSettings([password](Settings& s) {
            s.AdminPassword = QString::fromLatin1(password);
            s.PasswordMinutes = 7;
        });
        // Started beforehand so that the last check proves something: start-up must stop a
        // countdown that is already running.
        t.program.passwords.PasswordExpirationTimer->restart(60000);
        Started started(t);
        Start(t, started);
        // An empty password gives -1, so the administrator's rights hold from the start. With
        // "kiwi" set the value is 0 until the password is entered.
        EXPECT_EQ(t.program.passwords.PasswordOK, *password ? 0 : -1) << password;
        EXPECT_EQ(t.program.passwords.PasswordMinutesLeft, 7);
        EXPECT_FALSE(t.program.passwords.PasswordExpirationTimer->isEnabled());
    }
}
