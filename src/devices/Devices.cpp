#include "devices/Devices.h"

#include "core/Program.h"
#include "devices/MainWindowView.h"
#include "mainwindow/IdleTick.h"
#include "mainwindow/MainScreen.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"

namespace {

bool IsLocalPortNumber(int port)
{
    return port >= 1 && port <= 255;
}

} // namespace

Devices::Devices(Program& program)
    : program_(program),
      Timer1(program.platform.clock.createTimer()),
      Timer2(program.platform.clock.createTimer()),
      Comm1(program.platform.serialPorts.createPort()),
      ProxComm(program.platform.serialPorts.createPort()),
      localTester_(program, *Comm1),
      badgeReader_(program, *ProxComm, *Timer1, *this),
      stationServer_(program, state, *this, [this] { closeLocalPorts(); }),
      scheduler_(program, *this)
{
    Timer2->setInterval(NameFormDesign::Timer2Interval);
    Timer2->setTimeoutHandler([this] { Timer2_Timer(); });
}

Devices::~Devices() = default;

void Devices::attachMainWindow(MainWindowView* view)
{
    view_ = view;
}

void Devices::ArrangeMainScreen()
{
    const MainScreenArrangement arrangement = ::ArrangeMainScreen(program_, state.StationsReady);
    if (!arrangement.stations)
        stationServer_.CheckClosedComportsTimer().stop();
    if (view_)
        view_->arrangeMainScreen(arrangement);
    if (arrangement.openRemoteStations)
        OpenRemoteStations();
}

void Devices::OpenProxComPort()
{
    badgeReader_.OpenProxComPort();
}

void Devices::OpenRemoteStations()
{
    stationServer_.OpenRemoteStations();
}

void Devices::CloseRemoteComStations()
{
    stationServer_.CloseRemoteComStations();
}

void Devices::disableGatherTimer()
{
    Timer1->stop();
}

void Devices::startIdleTimer()
{
    Timer2->start();
}

void Devices::closeLocalPorts()
{
    for (SerialPort* local : {ProxComm.get(), Comm1.get()})
        if (IsLocalPortNumber(local->portNumber()) && local->isOpen())
            local->close();
}

void Devices::Timer2_Timer()
{
    const IdleTickDisplay display = ::Timer2_Timer(program_, state, *Timer2);
    if (view_)
        view_->showIdleTick(display);
}

// Without a main window the parts' reports go nowhere.

QString Devices::entryText() const
{
    return view_ ? view_->entryText() : QString();
}

void Devices::setEntryText(const QString& text)
{
    if (view_)
        view_->setEntryText(text);
}

void Devices::StartEmployeeTest()
{
    if (view_)
        view_->StartEmployeeTest();
}

void Devices::UnloadTestWindow()
{
    if (view_)
        view_->UnloadTestWindow();
}

void Devices::showStationGrids()
{
    if (view_)
        view_->showStationGrids();
}

void Devices::stationRowChanged(int station)
{
    if (view_)
        view_->stationRowChanged(station);
}

void Devices::logGridChanged()
{
    if (view_)
        view_->logGridChanged();
}

double Devices::logGridHeightInHeaderRows() const
{
    return view_ ? view_->logGridHeightInHeaderRows() : 0;
}

bool Devices::isEntryBoxVisible() const
{
    return view_ && view_->isEntryBoxVisible();
}

void Devices::focusMainWindow()
{
    if (view_)
        view_->focusMainWindow();
}

void Devices::focusEntryBox()
{
    if (view_)
        view_->focusEntryBox();
}
