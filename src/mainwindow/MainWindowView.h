#pragma once

#include "mainwindow/IdentificationHost.h"
#include "mainwindow/MainScreenFocus.h"
#include "mainwindow/StationScreen.h"

#include <QString>

struct IdleTickDisplay;
struct MainScreenArrangement;

// The main window as the devices and start-up see it: what it shows of them and
// the windows it opens over itself. The main window alone implements it; main()
// attaches it to the devices, whose parts tell it what happened.
class MainWindowView : public IdentificationHost,
                       public StationScreen,
                       public MainScreenFocus {
public:
    // The modeless "Check printer" notice around the printer probe.
    virtual void showPrinterCheckForm() = 0;
    virtual void unloadPrinterCheckForm() = 0;
    // The menus' enabled state for the database usage modes.
    virtual void EnableMenues() = 0;
    // Caption, maximised, the main screen arranged (ArrangeMainScreen), shown modeless.
    virtual void showMainScreen(const QString& caption) = 0;
    // The title screen of the user's language, modal.
    virtual void showTitleScreen() = 0;
    // The report scheduler window, modeless.
    virtual void showAutoFrm() = 0;
    // Every control of the main screen hidden and the last-person line cleared, then
    // those of the arrangement shown; for the station grids, nothing more.
    virtual void showArrangement(const MainScreenArrangement& arrangement) = 0;
    // What an idle tick changed on the main screen.
    virtual void showIdleTick(const IdleTickDisplay& display) = 0;
};
