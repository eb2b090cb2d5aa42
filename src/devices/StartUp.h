#pragma once

class Devices;
class MainWindowView;
struct Program;

enum class StartUpOutcome {
    Running,
    // A copy with the same window title runs already: this one ends.
    AnotherCopyRunning,
};

// The main window's load: from the printer probe to the idle timer, each step
// skipped when it fails, in the order the program has always started in. The
// window shows; the devices open their ports, the stations and the scheduler.
StartUpOutcome StartUp(Program& program, Devices& devices, MainWindowView& view);

// The main window's unload: the screen saver given back, the station ports closed.
void ShutDown(Program& program, Devices& devices);
