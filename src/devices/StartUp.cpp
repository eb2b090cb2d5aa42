/*
 * Brings the program up and takes it down again. StartUp() reads the settings, makes sure no copy
 * with the same caption runs, loads the names and shows the windows, then takes one of two roads:
 * station server or local test point. Its steps run through RunStep(), so an exception ends only
 * the step it came from. The order matters, because later steps use the settings, caption and
 * employee table that earlier ones made. ShutDown() stops the scheduler before it closes the
 * ports.
 */
#include "devices/StartUp.h"

#include "core/Program.h"
#include "devices/Devices.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainWindowView.h"
#include "mainwindow/PrinterProbe.h"
#include "mainwindow/TitleScreenTexts.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/UserInterface.h"
#include "settings/NamesFile.h"
#include "settings/SettingsFile.h"
#include "settings/StaleTemporaryFiles.h"
#include "settings/TimedMessage.h"

#include <QtGlobal>

#include <exception>

namespace {

// A step that fails is skipped and the next one runs; the routines it called
// have reported their own problems to the person, and the failure is written
// to the program's log output under the step's name.
template <class Step>
void RunStep(const char* name, Step&& step)
{
    // Whatever the step did before it threw stays done, and what followed inside it is left out,
    // so work that must run regardless belongs in a step of its own.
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
    // 254 is accepted, while 0, negative numbers and 255 lead to the server-only message.
    return port >= 1 && port <= 254;
}

bool ReadsBadgesOnSerialPort(qint16 barCodeFlag)
{
    return barCodeFlag >= 2 && barCodeFlag <= 5;
}

// The multi-station road: this computer serves the remote stations only.
void BecomeStationServer(Program& program, Devices& devices, MainWindowView& view)
{
    UserInterface& ui = program.platform.ui;
    RunStep("open the station ports", [&] { devices.stationServer().OpenRemoteStations(); });
    ShowTimedMessage(ui, QStringLiteral("Allow several minutes for connecting if using wireless connections."), 2);
    if (program.settings.AutoStartEmailServer != 0)
        RunStep("start the scheduler", [&] {
            ShowTimedMessage(ui, QStringLiteral("The AutoEmail task scheduler will be restarted but hidden."), 2);
            devices.scheduler().start();
            view.showAutoFrm();
            view.focusMainWindow();
        });
}

void StartLocalTestPoint(Program& program, Devices& devices, MainWindowView& view)
{
    Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    MainWindowState& state = devices.state;
    RunStep("prepare the local test point", [&] {
        state.StationsReady = -1;
        if (view.isEntryBoxVisible())
            view.focusEntryBox();
        devices.gatherTimer().stop();
    });
    if (ReadsBadgesOnSerialPort(s.BarCodeFlag))
        RunStep("open the badge reader port", [&] { devices.badgeReader().OpenProxComPort(); });
    RunStep("open the tester port", [&] {
        if (IsTesterPortNumber(s.ComboComport))
            devices.localTester().OpenAtStartUp();
        else
            ShowTimedMessage(ui,
                             QStringLiteral("The meter meter serial port is set to ") + QString::number(s.ComboComport)
                                 + QStringLiteral(" so this station can only be used as a server."),
                             4);
    });
    if (s.AutoStartEmailServer != 0)
        RunStep("start the scheduler", [&] {
            // Read before showAutoFrm() and used again after it: with the entry box in use, the
            // focus must return there so that what an employee enters reaches it.
            const bool entryBox = view.isEntryBoxVisible();
            if (entryBox)
                ShowTimedMessage(ui,
                                 QStringLiteral("The AutoEmail task scheduler will be restarted but hidden since the "
                                                "employee selection mode is set for badge scanning."),
                                 2);
            devices.scheduler().start();
            view.showAutoFrm();
            if (entryBox) {
                view.focusMainWindow();
                view.focusEntryBox();
            }
        });
    RunStep("start the idle timer", [&] {
        state.Timer2Ticks = 0;
        devices.idleTimer().start();
    });
}

} // namespace

StartUpOutcome StartUp(Program& program, Devices& devices, MainWindowView& view)
{
    Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    SystemInfo& system = program.platform.system;
    MainWindowState& state = devices.state;

    // Cleared before the first step; it turns to -1 below only if the settings turn out to hold no
    // administrator password.
    program.passwords.PasswordOK = 0;
    state.StationsReady = 0;
    program.test.LoggingExit = 0;

    // The form is taken away even when the probe throws, because RunStep() catches the exception.
    view.showPrinterCheckForm();
    RunStep("probe the default printer", [&] { ProbeDefaultPrinter(program); });
    view.unloadPrinterCheckForm();

    RunStep("read the settings file", [&] { ReadSettingsFile(program); });
    RunStep("make the window title", [&] { s.TitleText = MainWindowTitleText(program); });
    const QString caption = s.CompanyName + s.TitleText;
    // A second copy leaves here, before the steps that switch the screen saver, load the names and
    // open ports.
    if (!program.platform.instances.claim(caption)) {
        ShowTimedMessage(ui,
                         QStringLiteral("An instance of the Tolvane program is alreading running.  Change the company "
                                        "name to continue."),
                         2);
        return StartUpOutcome::AnotherCopyRunning;
    }

    RunStep("switch the screen saver", [&] {
        // Noted before the switch-off, since ShutDown() turns the saver back on only if it was
        // active here.
        state.ScreenSaverWasActive = system.isScreenSaverActive();
        if (s.DisableScreenSaver != 0)
            system.setScreenSaverActive(false);
    });
    if (s.AdminPassword.isEmpty())
        program.passwords.PasswordOK = -1;
    state.SelectLabelColor = NameFormDesign::SelectYourNameLabelForeColor;
    state.TypeLabelColor = NameFormDesign::TypeYourNameLabelForeColor;
    state.PromptBlinkColor = NameFormDesign::PromptBlinkColor;
    program.test.TestWindowClosed = -1;
    RunStep("enable the menus", [&] { view.EnableMenues(); });
    // Usage 3 rebuilds the employee table and NAMES.TXT, so it must come before the names file is
    // loaded; after a failed import the load still runs.
    if (s.NamesDbUsage == 3)
        RunStep("import the remote names", [&] { program.remoteDatabase->ImportNamesFromRemoteDatabase(program); });
    RunStep("remove leftovers of killed writers", [&] { RemoveAllStaleTemporaryFiles(program); });
    RunStep("load the names file", [&] { LoadNamesFile(program); });
    RunStep("show the main screen", [&] { view.showMainScreen(caption); });
    RunStep("show the title screen", [&] { view.showTitleScreen(); });
    // The full minutes are put in place but the expiration timer is stopped, so no password period
    // is running at this point.
    program.passwords.PasswordMinutesLeft = s.PasswordMinutes;
    program.passwords.PasswordExpirationTimer->stop();

    // Both roads come after the main screen is shown, since they move its focus and show messages
    // to the person.
    if (s.RemoteMeterCount > 1)
        BecomeStationServer(program, devices, view);
    else
        StartLocalTestPoint(program, devices, view);
    return StartUpOutcome::Running;
}

void ShutDown(Program& program, Devices& devices)
{
    // First, so that no scheduled report begins while ports are being closed.
    devices.scheduler().stop();
    // Both conditions count: a saver that was inactive at start-up must stay off, and with the
    // setting at 0 start-up does not switch it off.
    if (devices.state.ScreenSaverWasActive && program.settings.DisableScreenSaver != 0)
        program.platform.system.setScreenSaverActive(true);
    devices.stationServer().CloseRemoteComStations();
    devices.closeLocalPorts();
}
