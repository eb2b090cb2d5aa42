/*
 * Ties the devices to the main window for as long as both exist, and lets the shut-down run once
 * only.
 */
#include "app/RunningProgram.h"

namespace {

NameFormParts PartsOf(Devices& devices)
{
    return {devices.state,        devices.localTester(), devices.stationServer().logGrid(),
            devices.scheduler(),  devices.idleTimer(),   devices,
            devices.badgeReader()};
}

} // namespace

// Members are built in declaration order, so devices exists before PartsOf takes references from
// it.
RunningProgram::RunningProgram(Program& program) : program(program), devices(program), window(program, PartsOf(devices))
{
    devices.attachMainWindow(&window.view());
}

// Runs before the members are destroyed; window goes before devices, which must not keep a view of
// it.
RunningProgram::~RunningProgram()
{
    devices.attachMainWindow(nullptr);
}

StartUpOutcome RunningProgram::startUp()
{
    const StartUpOutcome outcome = StartUp(program, devices, window.view());
    if (outcome == StartUpOutcome::AnotherCopyRunning)
        shutDown();
    return outcome;
}

void RunningProgram::shutDown()
{
    if (shutDown_)
        return;
    // Set before the call, so a second request arriving during the shut-down returns at once.
    shutDown_ = true;
    ShutDown(program, devices);
}
