#pragma once

#include <QString>

class SerialPort;
struct MainWindowState;
struct Program;

// What start-up and shut-down ask of the main window: its controls, its ports
// and timers, and the windows of other subsystems it opens.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // The modeless "Check printer" notice around the printer probe.
    virtual void showPrinterCheckForm() = 0;
    virtual void unloadPrinterCheckForm() = 0;
    virtual void EnableMenues() = 0;
    // Caption, maximised, ArrangeMainScreen, shown modeless.
    virtual void showMainScreen(const QString& caption) = 0;
    // The title screen of the user's language, modal.
    virtual void showTitleScreen() = 0;
    virtual void OpenRemoteStations() = 0;
    // The report scheduler window, modeless.
    virtual void showAutoFrm() = 0;
    virtual bool isEntryBoxVisible() const = 0;
    virtual void focusMainWindow() = 0;
    virtual void focusEntryBox() = 0;
    // Timer1, the badge reader's gather timer.
    virtual void disableGatherTimer() = 0;
    virtual void OpenProxComPort() = 0;
    // Comm1, the local tester's port.
    virtual SerialPort& testerPort() = 0;
    // Timer2, the idle tick.
    virtual void startIdleTimer() = 0;
    virtual void CloseRemoteComStations() = 0;
};

enum class StartUpOutcome {
    Running,
    // A copy with the same window title runs already: this one ends.
    AnotherCopyRunning,
};

// The main window's load: from the printer probe to the idle timer, each step
// skipped when it fails, in the order the program has always started in.
StartUpOutcome StartUp(Program& program, MainWindowState& state, MainWindowHost& host);

// The main window's unload.
void ShutDown(Program& program, const MainWindowState& state, MainWindowHost& host);

// The default printer is usable when it names a device and a font of a size
// and can end a document; otherwise the person is told to set one up.
void ProbeDefaultPrinter(Program& program);

// Opens the local tester's port as start-up does (DTR off when offline testing
// is allowed) and drops its input; the "Serial port problem" window on failure.
void OpenTesterPortAtStartUp(Program& program, SerialPort& comm1);
