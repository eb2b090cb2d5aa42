#pragma once

class Devices;
class MainWindowView;
struct Program;

enum class StartUpOutcome {
    Running,
    // A copy with the same window title runs already: this one ends.
    AnotherCopyRunning,
};

// Start-up, which main() runs once the main window is made: from the printer probe
// to the idle timer, each step skipped when it fails, in the order the program has
// always started in. The window shows; the devices open their ports, the stations
// and the scheduler.
StartUpOutcome StartUp(Program& program, Devices& devices, MainWindowView& view);

// Shut-down, which main() runs after the event loop however the program ends
// (File, Exit, a termination signal, the session going away): the scheduler
// stopped, the screen saver given back, the station ports and the local ports closed.
void ShutDown(Program& program, Devices& devices);
