#pragma once

#include "devices/Devices.h"
#include "devices/StartUp.h"
#include "mainwindow/forms/NameForm.h"

struct Program;

// The program's devices with the main window on them, as main() makes them: the
// window is handed the parts it shows and attached to the devices as their view.
// main() runs startUp() before the event loop and shutDown() after it.
class RunningProgram {
public:
    explicit RunningProgram(Program& program);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // AnotherCopyRunning when this copy is to end at once; it has then been shut down.
    StartUpOutcome startUp();
    // Once, however the program ends; later calls do nothing.
    void shutDown();

    Program& program;
    Devices devices;
    NameForm window;

private:
    bool shutDown_ = false;
};
