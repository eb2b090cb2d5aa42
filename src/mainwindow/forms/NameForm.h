#pragma once

#include "devices/MainWindowView.h"
#include "devices/StartUp.h"
#include "mainwindow/MainScreen.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class AutoFrm;
class Devices;
class HelpForm;
class PrinterCheckForm;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class StationLogGridView;
class StationStatusGridView;
class TestWindows;
class WidgetReportWindows;
struct Program;

// The main window: the idle screen of the test point, with the names list or
// the entry box, the clock, the station grids of a station server, and the
// menus. It shows the devices (its view of them) and holds none: its load runs
// the program's start-up on them and its unload the shut-down.
class MinimisedWindowReturn;

class NameForm final : public QMainWindow, private MainWindowView {
    Q_OBJECT

public:
    NameForm(Program& program, Devices& devices, QWidget* parent = nullptr);
    ~NameForm() override;

    // Start-up; AnotherCopyRunning when this copy is to end at once.
    StartUpOutcome Form_Load();
    // The report scheduler window once it has been opened, else null.
    AutoFrm* autoFrm() const { return autoFrm_.get(); }

    void EnableMenues() override;

    // The menu command or title of a control name, e.g. "mnuExit".
    QAction* menuCommand(const QString& control) const;

    // The test windows that StartEmployeeTest opens over this window.
    TestWindows& testWindows() { return *testWindows_; }

    QLabel* SelectYourNameLabel;
    QListView* List1N;
    QLabel* TimeLabel;
    QLabel* WelcomeLabel;
    QLabel* TypeYourNameLabel;
    QLabel* MoreNameLabel;
    QLineEdit* NameOrIDTextN;
    QLabel* LastPersonLabel;
    QLabel* StationStatusLabel;
    StationStatusGridView* StationStatusGrid;
    QLabel* LogLabel;
    StationLogGridView* LogGrid;

    QMenu* mnuFile;
    QMenu* mnuReports;
    QMenu* mnuSetup;
    QMenu* mnuTools;
    QMenu* mnuHelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // MainWindowView
    void showPrinterCheckForm() override;
    void unloadPrinterCheckForm() override;
    void showMainScreen(const QString& caption) override;
    void showTitleScreen() override;
    void showAutoFrm() override;
    void arrangeMainScreen(const MainScreenArrangement& arrangement) override;
    void showIdleTick(const IdleTickDisplay& display) override;
    bool isEntryBoxVisible() const override;
    void focusMainWindow() override;
    void focusEntryBox() override;
    QString entryText() const override;
    void setEntryText(const QString& text) override;
    void StartEmployeeTest() override;
    void UnloadTestWindow() override;
    void showStationGrids() override;
    void stationRowChanged(int station) override;
    void logGridChanged() override;
    double logGridHeightInHeaderRows() const override;

    void buildControls();
    void connectIdentification();
    void buildMenus();
    void Form_Resize();
    void applyGeometry();
    void menuTitle_Open();
    void mnuMinimizw_Click();
    void mnuExit_Click();
    void mnuAbout_Click();
    void mnuSimpleHelp_Click();
    void mnuAutoGen_Click();
    bool administratorSignedIn() const;

    Program& program_;
    Devices& devices_;
    MainScreenGeometry geometry_;
    QHash<QString, QAction*> menuCommands_;
    std::unique_ptr<PrinterCheckForm> printerCheckForm_;
    std::unique_ptr<TestWindows> testWindows_;
    std::unique_ptr<WidgetReportWindows> reportWindows_;
    // Created at its first opening and kept, so a scheduler pass never outlives it.
    std::unique_ptr<AutoFrm> autoFrm_;
    QPointer<HelpForm> helpForm_;
    MinimisedWindowReturn* minimisedWindowReturn_;
    // Set once the administrator chose File, Exit: only then may the window close.
    bool exitApproved_ = false;
    bool shutDown_ = false;
};
