/*
 * Drives the main entry window inside a whole program and checks its menus, password prompts,
 * entry and station layouts, sizing and closing. Some tests build TestProgram and RunningProgram
 * themselves and leave start-up out, so the window is as construction left it; others run start-up
 * through LoadWindow or StartedWindow. Settings for start-up are written with writeSettings before
 * it runs, while tests without it set t.program.settings directly. Time moves with
 * t.clock.advance, and prompts and notices gather in t.ui until takeShownTexts takes them.
 */
#include "mainwindow/forms/NameForm.h"

#include "StartedNameForm.h"
#include "app/RunningProgram.h"
#include "mainwindow/forms/TitleScreens.h"
#include "platform/SerialPort.h"
#include "stations/forms/StationGrids.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Reads the WindowText role, the one a label draws its text in, so the blinking of a prompt can be
// seen without rendering it.
QColor ForeColor(const QWidget& widget)
{
    return widget.palette().color(QPalette::WindowText);
}

} // namespace

// Start-up is not run here, so the caption still begins with ISO-9000 and not with a company name
// from the settings.
TEST(NameForm, HasTheControlsAndTheWholeMenuTreeOfItsDesign)
{
    TestProgram t;
    RunningProgram running(t.program);
    NameForm& window = running.window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ISO-9000 ESD PROTECTION TEST LOG"));
    // The controls are looked up by object name, so renaming one breaks this test even if its
    // member keeps its name.
    for (const char* name :
         {"SelectYourNameLabel", "List1N", "TimeLabel", "WelcomeLabel", "TypeYourNameLabel", "MoreNameLabel",
          "NameOrIDTextN", "LastPersonLabel", "StationStatusLabel", "StationStatusGrid", "LogLabel", "LogGrid"})
        EXPECT_NE(window.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(window.SelectYourNameLabel->geometry(), QRect(0, 5, 601, 25));
    EXPECT_EQ(ForeColor(*window.SelectYourNameLabel), QColor(0x80, 0, 0));
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0x80, 0xFF, 0xFF));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);

    QStringList titles;
    for (QAction* action : window.menuBar()->actions())
        titles.append(action->text());
    // The comparison covers the order of the menus and the ampersands too, which set the Alt key
    // of each.
    EXPECT_EQ(titles, (QStringList{"&File", "&Reports", "Setu&p", "&Tools", "&Help"}));
    EXPECT_EQ(window.menuCommand(QStringLiteral("mnuExit"))->text(), QStringLiteral("E&xit"));
    // Qt keeps separators as actions, so they count towards the 13.
    EXPECT_EQ(window.mnuTools->actions().size(), 13);
    EXPECT_TRUE(window.menuCommand(QStringLiteral("mnuSep4"))->isSeparator());
    for (const char* command : {"mnuExit", "mnuMinimizw", "mnuAbout", "mnuDisplayReport", "mnuSimpleHelp", "mnuConfig",
                                "mnuName", "mnuTraining", "mnuScrub", "mnuImportNamesFromRemoteDatabase", "mnuAutoGen"})
        EXPECT_TRUE(window.menuCommand(QString::fromLatin1(command))->isEnabled()) << command;
}

TEST(NameForm, EnableMenuesSwitchesTheCommandsByTheDatabaseUsages)
{
    TestProgram t;
    RunningProgram running(t.program);
    NameForm& window = running.window;
    QAction* sort = window.menuCommand(QStringLiteral("mnuSortNamesFile"));
    QAction* monthly = window.menuCommand(QStringLiteral("mnuDisplayReport"));
    // EnableMenues brings the actions in line with the usages, so a call follows each change
    // before the checks.
    t.program.settings.NamesDbUsage = 2;
    window.EnableMenues();
    EXPECT_FALSE(sort->isEnabled());
    EXPECT_FALSE(monthly->isEnabled());
    t.program.settings.NamesDbUsage = 1;
    t.program.settings.ResultsDbUsage = 1;
    window.EnableMenues();
    EXPECT_TRUE(sort->isEnabled());
    EXPECT_TRUE(monthly->isEnabled());
    EXPECT_TRUE(window.menuCommand(QStringLiteral("mnuScrub"))->isEnabled());
    // Directories depends on both usages: with 2 and 2 it is off, and with names 2 but results 1
    // it is on again.
    t.program.settings.NamesDbUsage = 2;
    t.program.settings.ResultsDbUsage = 2;
    window.EnableMenues();
    EXPECT_FALSE(window.menuCommand(QStringLiteral("mnuDirectories"))->isEnabled());
    t.program.settings.ResultsDbUsage = 1;
    window.EnableMenues();
    EXPECT_TRUE(window.menuCommand(QStringLiteral("mnuDirectories"))->isEnabled());
    // Usage 4 takes the import and export away.
    t.program.settings.NamesDbUsage = 4;
    window.EnableMenues();
    // Import is enabled in an untouched program, as the design test checks, and the results usage
    // is still 1, so it is the names usage of 4 that switches it off.
    EXPECT_FALSE(window.menuCommand(QStringLiteral("mnuImportNamesFromRemoteDatabase"))->isEnabled());
    EXPECT_FALSE(window.menuCommand(QStringLiteral("mnuExportNamesToRemoteDatabase"))->isEnabled());
}

TEST(NameForm, OpeningReportsSetupOrToolsAsksTheAdministratorPassword)
{
    StartedWindow started([](Settings& s) {
        s.AdminPassword = QStringLiteral("kiwi");
        s.PasswordMinutes = 5;
    });
    TestProgram& t = started.t;
    NameForm& window = started.window;
    // The flag is 0 while the password has not been given and -1 once it has.
    EXPECT_EQ(t.program.passwords.PasswordOK, 0);

    // The answer must be set before the menu opens, because the prompt comes up and is answered
    // inside the signal.
    t.ui.answerPassword(QStringLiteral("kiwi"));
    // Emitting the signal runs the menu's handler at once without a popup on the screen.
    Q_EMIT window.mnuReports->aboutToShow();
    // Taking the texts also empties the list; otherwise the nothingShown checks below would still
    // see this prompt.
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Please enter the Administrator password."});
    EXPECT_EQ(t.program.passwords.PasswordOK, -1);
    // Given, the password holds for its minutes: the next menu does not ask.
    Q_EMIT window.mnuTools->aboutToShow();
    EXPECT_TRUE(t.ui.nothingShown());
    Q_EMIT window.mnuFile->aboutToShow();
    Q_EMIT window.mnuHelp->aboutToShow();
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST(NameForm, ExitIsRefusedWithoutTheAdministratorPassword)
{
    StartedWindow started([](Settings& s) { s.AdminPassword = QStringLiteral("kiwi"); });
    TestProgram& t = started.t;
    NameForm& window = started.window;
    // An empty optional stands for a prompt left without a password, as against a wrong one.
    t.ui.answerPassword(std::nullopt);
    window.menuCommand(QStringLiteral("mnuExit"))->trigger();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList({QStringLiteral("Please enter the Administrator password.")}));
    EXPECT_TRUE(window.isVisible());
    t.ui.answerPassword(QStringLiteral("kiwi"));
    window.menuCommand(QStringLiteral("mnuExit"))->trigger();
    // The prompt has come up a second time: the refusal above is not remembered, and the next Exit
    // asks afresh.
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList({QStringLiteral("Please enter the Administrator password.")}));
    EXPECT_FALSE(window.isVisible());
}

TEST(NameForm, MinimizeNeedsThePasswordUnlessMinimizingIsAllowed)
{
    StartedWindow guarded([](Settings& s) { s.AdminPassword = QStringLiteral("kiwi"); });
    guarded.t.ui.answerPassword(std::nullopt);
    guarded.window.menuCommand(QStringLiteral("mnuMinimizw"))->trigger();
    EXPECT_EQ(guarded.t.ui.takeShownTexts(), QStringList{"Please enter the Administrator password."});
    EXPECT_FALSE(guarded.window.isMinimized());

    StartedWindow allowed([](Settings& s) {
        s.AdminPassword = QStringLiteral("kiwi");
        s.AllowMinimize = -1;
    });
    // No answer is set up for this window; with AllowMinimize at -1 the command has to go through
    // without a prompt.
    allowed.window.menuCommand(QStringLiteral("mnuMinimizw"))->trigger();
    // Pending events are handled first, so a restore posted in answer to the minimising would show
    // up in the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(allowed.window.isMinimized());
    EXPECT_TRUE(allowed.t.ui.nothingShown());
}

TEST(NameForm, TheNamesListShowsTheEmployeesWithTheFirstLineSelected)
{
    StartedWindow started;
    TestProgram& t = started.t;
    NameForm& window = started.window;
    const QAbstractItemModel* list = window.List1N->model();
    // The three employees are followed by a blank line, which makes four rows. The test has to
    // stop on a shorter list, because an index outside the model also reads as an empty string and
    // the check of row 3 would pass.
    ASSERT_EQ(list->rowCount(), 4);
    EXPECT_EQ(list->index(0, 0).data().toString(), QStringLiteral("     1. Berg, Anna"));
    EXPECT_EQ(list->index(3, 0).data().toString(), QString());
    EXPECT_EQ(window.List1N->currentIndex().row(), 0);
    // Choosing a row in the view has to reach the program's own names list, which keeps the
    // selected row.
    window.List1N->setCurrentIndex(list->index(2, 0));
    EXPECT_EQ(t.program.namesList.selectedRow(), 2);
}

TEST(NameForm, StartUpShowsTheMaximisedEntryScreenOpensTheTesterAndStartsTheIdleTick)
{
    TestProgram t;
    // The settings have to be written before LoadWindow, since start-up works from them. Port 4
    // gives the station a tester, and selection type 1 asks for a typed name instead of showing
    // the list.
    t.writeSettings([](Settings& s) {
        s.CompanyName = QStringLiteral("Acme");
        s.ComboComport = 4;
        s.EmployeeSelectionType = 1;
        s.ShowLastPerson = -1;
    });
    RunningProgram running(t.program);
    Devices& devices = running.devices;
    NameForm& window = running.window;
    ASSERT_EQ(LoadWindow(t, running), StartUpOutcome::Running);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    // The company name takes the place of ISO-9000 in the caption.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Acme ESD PROTECTION TEST LOG"));
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("PrinterCheckForm")), nullptr);

    // isHidden tells whether the control itself was hidden, whatever the state of its parents.
    for (QWidget* shown :
         std::initializer_list<QWidget*>{window.TypeYourNameLabel, window.TimeLabel, window.NameOrIDTextN,
                                         window.WelcomeLabel, window.MoreNameLabel, window.LastPersonLabel})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    for (QWidget* hidden : std::initializer_list<QWidget*>{window.List1N, window.SelectYourNameLabel,
                                                           window.StationStatusGrid, window.LogGrid})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_EQ(window.TypeYourNameLabel->text(), QStringLiteral("Please type your name"));
    EXPECT_EQ(window.MoreNameLabel->text(), QStringLiteral("or type badge#"));
    EXPECT_EQ(window.WelcomeLabel->text(), QStringLiteral("Welcome"));
    EXPECT_TRUE(devices.testerPort().isOpen());
    EXPECT_EQ(devices.testerPort().portNumber(), 4);
    EXPECT_TRUE(devices.idleTimer().isEnabled());
    EXPECT_EQ(devices.state.StationsReady, -1);

    // The prompt's own colour is kept before the clock moves, to compare with the first half of
    // the blink.
    const QColor own = ForeColor(*window.TypeYourNameLabel);
    t.clock.advance(1000);
    // LoadWindow has already spent 5 seconds on the title screen and this step adds 1, hence six
    // seconds past nine.
    EXPECT_EQ(window.TimeLabel->text(), QStringLiteral("9:00:06 AM   Tuesday, December 15, 2026"));
    EXPECT_EQ(ForeColor(*window.TypeYourNameLabel), own);
    t.clock.advance(1000);
    // The prompt keeps its own colour after the first second and turns red after the second one.
    EXPECT_EQ(ForeColor(*window.TypeYourNameLabel), QColor(208, 0, 0));
}

// The Chinese texts end in CR LF; the main screen shows them on one line.
TEST(NameForm, TheChineseWelcomeAndPromptsAreShownWithoutTheirLineBreaks)
{
    TestProgram t;
    t.writeSettings([](Settings& s) {
        s.ComboComport = 0;
        s.EmployeeSelectionType = 1;
        s.LanguageSetting = 1028;
    });
    RunningProgram running(t.program);
    NameForm& window = running.window;
    ASSERT_EQ(LoadWindow(t, running), StartUpOutcome::Running);
    // With the port at 0 start-up shows the server notice, which is the one text expected here.
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{ServerOnlyNotice});
    ASSERT_EQ(t.program.settings.LanguageOffset, 400);
    // The line break has to be there, or chopped(2) below would cut two real characters from the
    // expected text. The text numbers are given without the language offset of 400.
    ASSERT_TRUE(t.program.text(159).endsWith(u"\r\n"));
    EXPECT_EQ(window.WelcomeLabel->text(), t.program.text(159).chopped(2));
    EXPECT_EQ(window.TypeYourNameLabel->text(), t.program.text(162).chopped(2));
    EXPECT_EQ(window.MoreNameLabel->text(), t.program.text(179).chopped(2));
}

TEST(NameForm, ListModeShowsTheNamesListAndBlinksItsPrompt)
{
    StartedWindow started;
    TestProgram& t = started.t;
    NameForm& window = started.window;
    EXPECT_FALSE(window.List1N->isHidden());
    EXPECT_FALSE(window.SelectYourNameLabel->isHidden());
    EXPECT_TRUE(window.NameOrIDTextN->isHidden());
    // Two seconds reach the red half of the blink, as in the typed-name mode, but here it is the
    // list's prompt that changes.
    t.clock.advance(2000);
    EXPECT_EQ(ForeColor(*window.SelectYourNameLabel), QColor(208, 0, 0));
}

// Text in the colour of its background cannot be read while it is typed. The settings are changed
// in place and ArrangeMainScreen applies them, so no start-up is needed.
TEST(NameForm, HiddenCardNumbersAreTypedInTheBoxsBackColour)
{
    TestProgram t;
    t.program.settings.DontShowNamesFlag = -1;
    t.program.settings.HideCardNumbers = -1;
    RunningProgram running(t.program);
    Devices& devices = running.devices;
    NameForm& window = running.window;
    devices.ArrangeMainScreen();
    const QPalette box = window.NameOrIDTextN->palette();
    EXPECT_EQ(box.color(QPalette::Text), box.color(QPalette::Base));
    t.program.settings.HideCardNumbers = 0;
    // A second arrangement has to undo the first, so the text colour is set in both cases and not
    // just when hiding.
    devices.ArrangeMainScreen();
    EXPECT_EQ(window.NameOrIDTextN->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST(NameForm, AStationServerShowsTheStationGridsAndLeavesTheLocalPortsClosed)
{
    // Three remote meters make this station a server. The tester port and the bar code reader are
    // set up as well, so that their staying closed below is due to the server mode and not to
    // missing settings.
    StartedWindow started([](Settings& s) {
        s.RemoteMeterCount = 3;
        s.ComboComport = 1;
        s.BarCodeFlag = 2;
    });
    TestProgram& t = started.t;
    NameForm& window = started.window;
    Devices& devices = started.devices;
    // Reset after start-up, so that the -1 checked at the end must come from OpenRemoteStations.
    devices.state.StationsReady = 0;
    // The index is the station's number and also its grid row: station 2 shows OK in row 2, while
    // station 1 stays Inactive.
    t.program.settings.StationStatus[2] = QStringLiteral("Active");
    devices.stationServer().OpenRemoteStations();

    EXPECT_FALSE(window.StationStatusGrid->isHidden());
    EXPECT_FALSE(window.LogGrid->isHidden());
    EXPECT_FALSE(window.LogLabel->isHidden());
    EXPECT_TRUE(window.List1N->isHidden());
    EXPECT_EQ(window.StationStatusGrid->model()->columnCount(), 7);
    // Row 0 holds the headings, so the stations start at row 1 and stationRowCount leaves the
    // headings out.
    EXPECT_EQ(window.StationStatusGrid->cellText(0, 6), QStringLiteral("Readings"));
    EXPECT_EQ(window.LogGrid->cellText(0, 8), QStringLiteral("R foot"));
    ASSERT_EQ(window.StationStatusGrid->stationRowCount(), 3);
    EXPECT_EQ(window.StationStatusGrid->cellText(1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(window.StationStatusGrid->cellText(1, 1), QStringLiteral("Station 1"));
    EXPECT_EQ(window.StationStatusGrid->cellText(1, 2), QStringLiteral("Inactive"));
    EXPECT_EQ(window.StationStatusGrid->cellText(2, 2), QStringLiteral("OK"));
    EXPECT_EQ(window.LogGrid->gridRowCount(), 2);
    EXPECT_FALSE(devices.testerPort().isOpen());
    EXPECT_FALSE(devices.badgeReaderPort().isOpen());
    // The idle tick runs on a station with its own tester but not on a server.
    EXPECT_FALSE(devices.idleTimer().isEnabled());
    EXPECT_EQ(devices.state.StationsReady, -1);
}

TEST(NameForm, TheListAndItsPromptFollowTheWindowsSize)
{
    TestProgram t;
    // Without this permission the reduced window could be maximised again and the sizes below
    // would not be those of a reduced one.
    t.program.settings.AllowReduce = -1;
    RunningProgram running(t.program);
    NameForm& window = running.window;
    window.show();
    window.resize(500, 300);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.isMaximized());
    // 15 twips to a pixel: the list is 370 twips narrower and 1120 twips lower than the window.
    const QSize frame = window.frameGeometry().size();
    // The sums start from the frame, not the client area. For a frame of 500 by 300 pixels the
    // list is (7500 - 370) / 15 = 475.33, so 475 wide, and (4500 - 1120) / 15 = 225.33, so 225
    // high; the prompt is 493 wide.
    EXPECT_EQ(window.List1N->width(), qRound((frame.width() * 15 - 370) / 15.0));
    EXPECT_EQ(window.List1N->height(), qRound((frame.height() * 15 - 1120) / 15.0));
    EXPECT_EQ(window.SelectYourNameLabel->width(), qRound((frame.width() * 15 - 100) / 15.0));
}

TEST(NameForm, WithoutThePasswordAReducedWindowIsMaximisedAgain)
{
    for (const qint16 passwordOK : {qint16(0), qint16(-1)}) {
        TestProgram t;
        // Set before the window exists, so the first resize already meets the state under test.
        t.program.passwords.PasswordOK = passwordOK;
        RunningProgram running(t.program);
        NameForm& window = running.window;
        window.show();
        window.resize(500, 300);
        QCoreApplication::processEvents();
        // A second round handles a change of state that was posted while the first was handling
        // the resize.
        QCoreApplication::processEvents();
        EXPECT_EQ(window.isMaximized(), passwordOK == 0);
    }
}

// A window manager minimises a maximised window by adding the minimised flag;
// without the password or AllowMinimize the window comes back maximised.
TEST(NameForm, AWindowMinimisedFromMaximisedComesBackMaximisedUnlessMinimisingIsAllowed)
{
    for (const qint16 allowMinimize : {qint16(0), qint16(-1)}) {
        StartedWindow started([allowMinimize](Settings& s) {
            s.AdminPassword = QStringLiteral("kiwi");
            s.AllowMinimize = allowMinimize;
        });
        ASSERT_TRUE(started.window.isMaximized());
        // The flag is added to the present state, so the maximised flag stays set beneath it.
        started.window.setWindowState(started.window.windowState() | Qt::WindowMinimized);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(started.window.isMinimized(), allowMinimize != 0);
        // True in both cases: a minimised window that was maximised carries both flags, and
        // isMaximized looks at its own flag alone.
        EXPECT_TRUE(started.window.isMaximized());
    }
}

TEST(NameForm, AboutShowsTheTitleFormModally)
{
    TestProgram t;
    RunningProgram running(t.program);
    NameForm& window = running.window;
    bool shown = false;
    // Queued before the trigger, because the command does not return while the dialog is open; the
    // timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* title = qobject_cast<TitleForm*>(QApplication::activeModalWidget());
        shown = title != nullptr;
        // The click ends the modal loop and lets the trigger below return, so the captured locals
        // are still alive when this runs.
        if (title)
            title->Command1->click();
    });
    window.menuCommand(QStringLiteral("mnuAbout"))->trigger();
    EXPECT_TRUE(shown);
}

TEST(NameForm, OnlyFileExitClosesTheWindow)
{
    StartedWindow started;
    NameForm& window = started.window;
    // close() sends the same close event as a close box would, and the window has to refuse it;
    // Exit below must get past that refusal.
    window.close();
    EXPECT_TRUE(window.isVisible()) << "the window has no close box";
    window.menuCommand(QStringLiteral("mnuExit"))->trigger();
    EXPECT_FALSE(window.isVisible());
}
