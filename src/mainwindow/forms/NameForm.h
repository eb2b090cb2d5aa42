#pragma once

#include "admin/SettingsCommands.h"
#include "mainwindow/IdentificationHost.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainWindowState.h"
#include "mainwindow/StartUp.h"
#include "stations/StationServer.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class AutoFrm;
class BadgeReaderPort;
class HelpForm;
class PrinterCheckForm;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class SerialPort;
class StationLogGridView;
class StationStatusGridView;
class TestWindows;
class Timer;
class WidgetReportWindows;
struct Program;

// The main window: the idle screen of the test point, with the names list or
// the entry box, the clock, the station grids of a station server, and the
// menus. Its load is the program's start-up and its unload the shut-down.
class NameForm final : public QMainWindow,
                       public MainWindowHost,
                       public IdentificationHost,
                       public SettingsCommandHost,
                       private StationScreen {
    Q_OBJECT

public:
    explicit NameForm(Program& program, QWidget* parent = nullptr);
    ~NameForm() override;

    // Start-up; AnotherCopyRunning when this copy is to end at once.
    StartUpOutcome Form_Load();
    // The report scheduler window once it has been opened, else null.
    AutoFrm* autoFrm() const { return autoFrm_.get(); }

    void ArrangeMainScreen() override;
    void EnableMenues() override;
    void OpenProxComPort() override;
    void OpenRemoteStations() override;
    void CloseRemoteComStations() override;

    // The menu command or title of a control name, e.g. "mnuExit".
    QAction* menuCommand(const QString& control) const;

    // The test windows that StartEmployeeTest opens over this window.
    TestWindows& testWindows() { return *testWindows_; }
    QString entryText() const override;
    void setEntryText(const QString& text) override;
    void StartEmployeeTest() override;
    void UnloadTestWindow() override;

    // ProxComm, Timer1 and ProxBuffer at work.
    BadgeReaderPort& badgeReader() { return *badgeReader_; }
    // The station ports, their timers and the port check of a station server.
    StationServer& stationServer() { return *stationServer_; }

    MainWindowState state;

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

    std::unique_ptr<Timer> Timer1;
    std::unique_ptr<Timer> Timer2;
    std::unique_ptr<SerialPort> Comm1;
    std::unique_ptr<SerialPort> ProxComm;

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
    void showPrinterCheckForm() override;
    void unloadPrinterCheckForm() override;
    void showMainScreen(const QString& caption) override;
    void showTitleScreen() override;
    void showAutoFrm() override;
    bool isEntryBoxVisible() const override;
    void focusMainWindow() override;
    void focusEntryBox() override;
    void disableGatherTimer() override;
    SerialPort& testerPort() override;
    bool screenSaverWasActive() const override;
    void startIdleTimer() override;

    void showStationGrids() override;
    void closeLocalPorts() override;
    void stationRowChanged(int station) override;
    void logGridChanged() override;
    double logGridHeightInHeaderRows() const override;

    void buildControls();
    void connectIdentification();
    void buildMenus();
    void Form_Resize();
    void applyGeometry();
    void Timer2_Timer();
    void menuTitle_Open();
    void mnuMinimizw_Click();
    void mnuExit_Click();
    void mnuAbout_Click();
    void mnuSimpleHelp_Click();
    void mnuAutoGen_Click();
    bool administratorSignedIn() const;

    Program& program_;
    MainScreenGeometry geometry_;
    QHash<QString, QAction*> menuCommands_;
    std::unique_ptr<PrinterCheckForm> printerCheckForm_;
    // After Comm1, whose reception it holds.
    std::unique_ptr<TestWindows> testWindows_;
    std::unique_ptr<BadgeReaderPort> badgeReader_;
    // Before the grids, which show its log.
    std::unique_ptr<StationServer> stationServer_;
    std::unique_ptr<WidgetReportWindows> reportWindows_;
    // Created at its first opening and kept, so a scheduler pass never outlives it.
    std::unique_ptr<AutoFrm> autoFrm_;
    QPointer<HelpForm> helpForm_;
    // Set once the administrator chose File, Exit: only then may the window close.
    bool exitApproved_ = false;
    bool shutDown_ = false;
};
