#pragma once

#include "mainwindow/MainScreen.h"
#include "mainwindow/MainWindowView.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class AutoFrm;
class HelpForm;
class LocalTester;
class PrinterCheckForm;
class ProxComPortOpener;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class ReportScheduler;
class SettingsCommandHost;
class StationLogGridView;
class StationStatusGridView;
class TestWindows;
class Timer;
class WidgetReportWindows;
struct MainWindowState;
struct Program;
struct StationLogGrid;

// The parts of the devices that the main window shows, handed to it by main().
struct NameFormParts {
    MainWindowState& state;
    LocalTester& localTester;
    const StationLogGrid& logGrid;
    ReportScheduler& scheduler;
    // Timer2, the idle tick, which the employee editor holds while it is open.
    Timer& idleTimer;
    // What the Setup commands do after their windows: the main screen arranged, the reader port reopened.
    SettingsCommandHost& settingsHost;
    ProxComPortOpener& readerPort;
};

class MinimisedWindowReturn;

// The main window: the idle screen of the test point, with the names list or
// the entry box, the clock, the station grids of a station server, and the
// menus. It shows the parts of the devices it is handed and starts and stops
// none: main() runs start-up and shut-down around the event loop.
class NameForm final : public QMainWindow,
                       private MainWindowView {
    Q_OBJECT

public:
    NameForm(Program& program, const NameFormParts& parts, QWidget* parent = nullptr);
    ~NameForm() override;

    // What the devices and start-up tell this window.
    MainWindowView& view() { return *this; }

Q_SIGNALS:
    // File, Exit was chosen and the window has closed: main() ends the event loop.
    void exitChosen();

public:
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
    void showArrangement(const MainScreenArrangement& arrangement) override;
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
    NameFormParts parts_;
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
};
