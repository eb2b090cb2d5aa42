/*
 * Brings the program from launch to a working main window, and gives the screen saver back at the
 * end. StartUp reads the settings, claims the window title so that a second copy stops, loads the
 * names, shows the screens and then takes one of two roads: server for remote stations, or local
 * test point with its own tester port. Steps wrapped in RunStep can fail without stopping those
 * after them. The order matters, because later steps read what earlier ones left in Program and
 * MainWindowState.
 */
#include "mainwindow/StartUp.h"

#include "core/Program.h"
#include "mainwindow/MainWindowState.h"
#include "mainwindow/TitleScreenTexts.h"
#include "platform/Clock.h"
#include "platform/Printer.h"
#include "platform/SerialPort.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/UserInterface.h"
#include "settings/ErrorWindow.h"
#include "settings/NamesFile.h"
#include "settings/SettingsFile.h"
#include "settings/TimedMessage.h"
#include "settings/WriterLeftovers.h"
#include "teststation/TesterProtocol.h"

#include <QtGlobal>

#include <exception>

namespace {

// A step that fails is skipped and the next one runs; the routines it called
// have reported their own problems to the person, and the failure is written
// to the program's log output under the step's name.
template <class Step>
void RunStep(const char* name, Step&& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        qWarning("Start-up step \"%s\" failed: %s", name, error.what());
    } catch (...) {
        qWarning("Start-up step \"%s\" failed", name);
    }
}

bool IsTesterPortNumber(qint16 port)
{
    return port >= 1 && port <= 254;
}

bool ReadsBadgesOnSerialPort(qint16 barCodeFlag)
{
    return barCodeFlag >= 2 && barCodeFlag <= 5;
}

// The multi-station road: this computer serves the remote stations only.
void BecomeStationServer(Program& program, MainWindowHost& host)
{
    UserInterface& ui = program.platform.ui;
    RunStep("open the station ports", [&] { host.OpenRemoteStations(); });
    ShowTimedMessage(ui, QStringLiteral("Allow several minutes for connecting if using wireless connections."), 2);
    if (program.settings.AutoStartEmailServer != 0)
        RunStep("open the scheduler window", [&] {
            ShowTimedMessage(ui, QStringLiteral("The AutoEmail task scheduler will be restarted but hidden."), 2);
            host.showAutoFrm();
            host.focusMainWindow();
        });
}

void StartLocalTestPoint(Program& program, MainWindowState& state, MainWindowHost& host)
{
    Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    RunStep("prepare the local test point", [&] {
        state.StationsReady = -1;
        if (host.isEntryBoxVisible())
            host.focusEntryBox();
        host.disableGatherTimer();
    });
    if (ReadsBadgesOnSerialPort(s.BarCodeFlag))
        RunStep("open the badge reader port", [&] { host.OpenProxComPort(); });
    RunStep("open the tester port", [&] {
        // A number outside 1 to 254, such as 0, is not treated as a fault: no port is tried, and
        // the person is told that the station can only serve.
        if (IsTesterPortNumber(s.ComboComport))
            OpenTesterPortAtStartUp(program, host.testerPort());
        else
            ShowTimedMessage(ui,
                             QStringLiteral("The meter meter serial port is set to ") + QString::number(s.ComboComport)
                                 + QStringLiteral(" so this station can only be used as a server."),
                             4);
    });
    if (s.AutoStartEmailServer != 0)
        RunStep("open the scheduler window", [&] {
            // Read once before the scheduler opens, so the message and the later return of focus
            // go by the same answer.
            const bool entryBox = host.isEntryBoxVisible();
            if (entryBox)
                ShowTimedMessage(ui,
                                 QStringLiteral("The AutoEmail task scheduler will be restarted but hidden since the "
                                                "employee selection mode is set for badge scanning."),
                                 2);
            host.showAutoFrm();
            if (entryBox) {
                // The window comes first, then the box inside it. Without a visible entry box the
                // focus is not taken back from the scheduler.
                host.focusMainWindow();
                host.focusEntryBox();
            }
        });
    RunStep("start the idle timer", [&] {
        state.Timer2Ticks = 0;
        host.startIdleTimer();
    });
}

// The device tried and what usually mends a port that will not open on Linux.
QString PortOpeningAdvice(const Program& program, int port, const SerialPort& comm)
{
    const QString device = SerialDeviceForPort(port, program.settings.AppDirectory);
    const QString reason = comm.errorText();
    // The arg call applies only to the last literal, because a member call binds tighter than +,
    // so a percent sign in the device name or error text is left alone. An empty reason drops its
    // brackets.
    return QStringLiteral("Device ") + device + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')')
           + QStringLiteral(": map the port to its device in SerialPorts.txt (a line such as \"%1 /dev/ttyUSB0\"), "
                            "and make sure this user is a member of the dialout group.")
                 .arg(port);
}

} // namespace

void ProbeDefaultPrinter(Program& program)
{
    Printer& printer = program.platform.printer;
    const bool usable = !printer.deviceName().isEmpty() && !printer.fontName().isEmpty()
                        && printer.fontSize() != 0 && printer.endDocument();
    if (!usable)
        program.platform.ui.messageBox(
            QStringLiteral("Printer problem - Make sure a printer is selected and has the proper driver"),
            MessageButtons::Ok);
}

void OpenTesterPortAtStartUp(Program& program, SerialPort& comm1)
{
    const qint16 port = program.settings.ComboComport;
    // An open port is closed before its number and line settings are changed, so this can be
    // called again on the same port object.
    if (comm1.isOpen())
        comm1.close();
    comm1.setPortNumber(port);
    comm1.setLineSettings(QString::fromLatin1(TesterLineSettings));
    // A pseudo-terminal has no modem lines; that is no reason to refuse the port.
    const bool opened = comm1.portNumber() == port && comm1.open() && comm1.portNumber() == port;
    if (!opened) {
        ErrorWindowRequest request;
        request.caption = QStringLiteral("Serial port problem");
        request.text = QStringLiteral(" Could not open port ") + (port >= 0 ? QStringLiteral(" ") : QString())
                       + QString::number(port) + QLatin1Char('\n') + PortOpeningAdvice(program, port, comm1);
        request.ticks = 16;
        request.beepWhileCounting = true;
        program.platform.ui.showErrorWindow(request);
        return;
    }
    comm1.setRts(false);
    comm1.setDtr(program.settings.AllowOfflineTesting == 0);
    // What arrived before this moment is thrown away, both in the port and in TesterBuffer, so the
    // first reading does not start with stale characters.
    comm1.readAll();
    program.test.TesterBuffer.clear();
}

StartUpOutcome StartUp(Program& program, MainWindowState& state, MainWindowHost& host)
{
    Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    SystemInfo& system = program.platform.system;

    program.passwords.PasswordOK = 0;
    state.StationsReady = 0;
    program.test.LoggingExit = 0;

    // The notice is opened and closed outside RunStep, so it goes away even when the probe throws.
    host.showPrinterCheckForm();
    RunStep("probe the default printer", [&] { ProbeDefaultPrinter(program); });
    host.unloadPrinterCheckForm();

    RunStep("read the settings file", [&] { ReadSettingsFile(program); });
    RunStep("make the window title", [&] { s.TitleText = MainWindowTitleText(program); });
    const QString caption = s.CompanyName + s.TitleText;
    // The claim is made on the full caption, which is why changing the company name lets another
    // copy run. It comes before the screen saver, the names file and the ports are touched, so a
    // refused copy returns without having used them.
    if (!program.platform.instances.claim(caption)) {
        ShowTimedMessage(ui,
                         QStringLiteral("An instance of the Tolvane program is alreading running.  Change the company "
                                        "name to continue."),
                         2);
        return StartUpOutcome::AnotherCopyRunning;
    }

    RunStep("switch the screen saver", [&] {
        // Recorded before the saver is switched off, since ShutDown needs the state as it was
        // found.
        state.ScreenSaverWasActive = system.isScreenSaverActive();
        if (s.DisableScreenSaver != 0)
            system.setScreenSaverActive(false);
    });
    if (s.AdminPassword.isEmpty())
        program.passwords.PasswordOK = -1;
    state.SelectLabelColor = NameFormDesign::SelectYourNameLabelForeColor;
    state.TypeLabelColor = NameFormDesign::TypeYourNameLabelForeColor;
    state.PromptBlinkColor = NameFormDesign::PromptBlinkColor;
    // While this is set and BarCodeFlag is not 0, an Enter in the names list admits nobody;
    // another key or a key release there clears it.
    program.test.TestWindowClosed = -1;
    RunStep("enable the menus", [&] { host.EnableMenues(); });
    // Mode 3 imports before the names file is loaded, and the leftovers are removed before the
    // load as well.
    if (s.NamesDbUsage == 3)
        RunStep("import the remote names", [&] { program.remoteDatabase->ImportNamesFromRemoteDatabase(program); });
    RunStep("remove leftovers of killed writers", [&] { RemoveWriterLeftovers(program); });
    RunStep("load the names file", [&] { LoadNamesFile(program); });
    RunStep("show the main screen", [&] { host.showMainScreen(caption); });
    // The title screen is modal, so the password timer and the ports below wait until it is
    // closed.
    RunStep("show the title screen", [&] { host.showTitleScreen(); });
    program.passwords.PasswordMinutesLeft = s.PasswordMinutes;
    program.passwords.PasswordExpirationTimer->stop();

    // A count of 0 or 1 takes the local road; 2 or more makes this computer a server.
    if (s.RemoteMeterCount > 1)
        BecomeStationServer(program, host);
    else
        StartLocalTestPoint(program, state, host);
    return StartUpOutcome::Running;
}

void ShutDown(Program& program, const MainWindowState& state, MainWindowHost& host)
{
    // A saver found inactive at start-up stays off, as does one this program was not set to
    // disable.
    if (state.ScreenSaverWasActive && program.settings.DisableScreenSaver != 0)
        program.platform.system.setScreenSaverActive(true);
    host.CloseRemoteComStations();
}
