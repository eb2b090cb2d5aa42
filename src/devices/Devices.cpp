/*
 * Creates the local ports and timers, hands them to the parts that work with them, and passes
 * screen changes to the attached main window. The window may be absent, so calls to it here are
 * guarded while the device work goes on regardless.
 */
#include "devices/Devices.h"

#include "core/Program.h"
#include "mainwindow/IdleTick.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainWindowView.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"

namespace {

bool IsLocalPortNumber(int port)
{
    return port >= 1 && port <= 255;
}

} // namespace

// Members are built in the order the header declares them: the timers and ports must stay ahead of
// the parts that take references to them.
Devices::Devices(Program& program)
    : program_(program),
      Timer1(program.platform.clock.createTimer()),
      Timer2(program.platform.clock.createTimer()),
      Comm1(program.platform.serialPorts.createPort()),
      ProxComm(program.platform.serialPorts.createPort()),
      localTester_(program, *Comm1),
      badgeReader_(program, *ProxComm, *Timer1),
      stationServer_(program, state, [this] { closeLocalPorts(); }),
      scheduler_(program)
{
    Timer2->setInterval(NameFormDesign::Timer2Interval);
    Timer2->setTimeoutHandler([this] { showIdleTick(); });
}

Devices::~Devices() = default;

void Devices::attachMainWindow(MainWindowView* view)
{
    view_ = view;
    badgeReader_.attachHost(view);
    stationServer_.attachScreen(view);
    scheduler_.attachMainScreen(view);
}

void Devices::ArrangeMainScreen()
{
    const MainScreenArrangement arrangement = MainScreenArrangementFor(program_, state.StationsReady);
    if (!arrangement.stations)
        stationServer_.CheckClosedComportsTimer().stop();
    if (view_)
        view_->showArrangement(arrangement);
    // Comes last, so the window has been given the station arrangement before the ports open.
    if (arrangement.openRemoteStations)
        stationServer_.OpenRemoteStations();
}

void Devices::closeLocalPorts()
{
    for (SerialPort* local : {ProxComm.get(), Comm1.get()})
        if (IsLocalPortNumber(local->portNumber()) && local->isOpen())
            local->close();
}

void Devices::showIdleTick()
{
    const IdleTickDisplay display = Timer2_Timer(program_, state, *Timer2);
    if (view_)
        view_->showIdleTick(display);
}
