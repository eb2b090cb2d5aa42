/*
 * Builds the test point's main window at fixed design positions, connects its names list, entry
 * box and menus to free functions that do the work, and carries out the display orders that arrive
 * through MainWindowView. List events and Enter in the box go to the identification handlers,
 * which get this window as the host they act through. Menu actions are made from a table and kept
 * by control name in menuCommands_, where both the connections and EnableMenues look them up. On a
 * resize the layout is worked out in twips into geometry_ and then applied to the widgets in
 * pixels. The controls must exist before the filters, signals and resizing that use them, and the
 * window closes only after exitApproved_ is set.
 */
#include "mainwindow/forms/NameForm.h"

#include "admin/AdministrationCommands.h"
#include "admin/SettingsCommands.h"
#include "admin/LogReset.h"
#include "admin/forms/LogRepairForm.h"
#include "admin/forms/ModForm.h"
#include "admin/forms/SettingsWindowCommands.h"
#include "admin/forms/SickForm.h"
#include "core/Program.h"
#include "core/StringTable.h"
#include "forms/FormDesign.h"
#include "forms/MinimisedWindowReturn.h"
#include "mainwindow/MainWindowState.h"
#include "mainwindow/IdleTick.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/NamesListHandlers.h"
#include "mainwindow/TypedEntry.h"
#include "mainwindow/forms/PrinterCheckForm.h"
#include "mainwindow/forms/TitleScreens.h"
#include "remotedb/NamesDatabaseCommands.h"
#include "reports/ReportCommands.h"
#include "reports/forms/DispForm.h"
#include "reports/forms/WidgetReportWindows.h"
#include "scheduler/forms/AutoFrm.h"
#include "stations/forms/StationForm.h"
#include "stations/forms/StationGrids.h"
#include "settings/NamesFileMaintenance.h"
#include "settings/PasswordGate.h"
#include "stations/forms/LogSortForm.h"
#include "stations/forms/NamesForm.h"
#include "teststation/TestStart.h"
#include "teststation/forms/RS232Form.h"
#include "teststation/forms/TestWindows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QScreen>

namespace {

// A twip is 1/1440 inch, so at 96 pixels to the inch one pixel is 15 twips. Form_Resize multiplies
// by this before it calls ResizeMainScreen, and applyGeometry goes back with TwipsToPixels.
constexpr int twipsPerPixel = 15;

const QString timesNewRoman = QStringLiteral("Times New Roman");

// The parent widget owns the label and deletes it, so the form keeps plain pointers and frees none
// of them.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& twips, const QFont& font,
                  const QString& text = QString())
{
    auto* label = PlaceControl<QLabel>(parent, name, twips, text);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

// These flags leave a title bar without minimise, maximise or close buttons, so minimising goes
// through mnuMinimizw_Click and closing through mnuExit_Click.
NameForm::NameForm(Program& program, const NameFormParts& parts, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      program_(program),
      parts_(parts),
      reportWindows_(std::make_unique<WidgetReportWindows>(program, this)),
      minimisedWindowReturn_(new MinimisedWindowReturn(*this))
{
    setObjectName(QStringLiteral("NameForm"));
    setWindowTitle(QStringLiteral("ISO-9000 ESD PROTECTION TEST LOG"));
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    SetBackColor(*this, ColorFromBgr(NameFormDesign::BackColor));
    // Qt holds back the resize event of a window not yet shown, so Form_Resize does not run here,
    // while the controls it moves are still unset pointers.
    setGeometry(TwipsToPixels(NameFormDesign::Window));
    // Must come first: connectIdentification installs filters on List1N and connects
    // NameOrIDTextN, and both are made here.
    buildControls();
    buildMenus();
    connectIdentification();

    testWindows_ = std::make_unique<TestWindows>(program_, parts_.localTester, *this);
    // Runs when the test window calls it, not now. The editor is a child of the test window, so it
    // opens above that one and not just above the main window, and exec() returns once it is
    // closed.
    testWindows_->testWindow().showLeaveEditor = [this] {
        SickForm leaveEditor(program_, *reportWindows_, &testWindows_->testWindow());
        leaveEditor.exec();
    };
}

// Defaulted here and not in the header, which only declares AutoFrm, TestWindows and the other
// types held by unique_ptr; deleting them needs their full definitions.
NameForm::~NameForm() = default;

void NameForm::buildControls()
{
    // The controls are children of this central widget, so their coordinates start below the menu
    // bar. It has no layout: positions come from the design rectangles and later from
    // applyGeometry.
    auto* screen = new QWidget(this);
    screen->setObjectName(QStringLiteral("MainScreen"));
    setCentralWidget(screen);

    SelectYourNameLabel = MakeLabel(
        screen, "SelectYourNameLabel", NameFormDesign::SelectYourNameLabel, DesignFont(timesNewRoman, 9),
        QStringLiteral("Please Select Your Name (click with mouse, or use arrow keys, or type in name or line number, "
                       "and press Enter)"));
    SetForeColor(*SelectYourNameLabel, ColorFromBgr(NameFormDesign::SelectYourNameLabelForeColor));

    List1N = new QListView(screen);
    List1N->setObjectName(QStringLiteral("List1N"));
    List1N->setGeometry(TwipsToPixels(NameFormDesign::List1N));
    List1N->setFont(DesignFont(QStringLiteral("Courier New"), 12));
    // The view measures one line and uses that size for the rest, which keeps a long names list
    // quick.
    List1N->setUniformItemSizes(true);
    List1N->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Has to precede the connection to selectionModel() below, because setModel gives the view a
    // new selection model and signals of an earlier one would not arrive.
    List1N->setModel(&program_.namesList);
    // The list's highlighted line and the model's selected row are one.
    connect(&program_.namesList, &NamesListModel::selectedRowChanged, List1N,
            [this](int row) { List1N->setCurrentIndex(program_.namesList.index(row)); });
    // The way back from view to model. The two connections cannot chase each other: setting the
    // index that is already current emits no further currentChanged. When no line is current,
    // row() is -1 and the model is given -1.
    connect(List1N->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { program_.namesList.setSelectedRow(current.row()); });

    // Made without text, like the welcome, prompt and last person labels below; showArrangement
    // and showIdleTick fill them in.
    TimeLabel = MakeLabel(screen, "TimeLabel", NameFormDesign::TimeLabel, DesignFont(timesNewRoman, 18));
    WelcomeLabel = MakeLabel(screen, "WelcomeLabel", NameFormDesign::WelcomeLabel, DesignFont(timesNewRoman, 24));
    TypeYourNameLabel =
        MakeLabel(screen, "TypeYourNameLabel", NameFormDesign::TypeYourNameLabel, DesignFont(timesNewRoman, 24));
    SetForeColor(*TypeYourNameLabel, ColorFromBgr(NameFormDesign::TypeYourNameLabelForeColor));
    MoreNameLabel = MakeLabel(screen, "MoreNameLabel", NameFormDesign::MoreNameLabel, DesignFont(timesNewRoman, 14));

    NameOrIDTextN = new QLineEdit(screen);
    NameOrIDTextN->setObjectName(QStringLiteral("NameOrIDTextN"));
    NameOrIDTextN->setGeometry(TwipsToPixels(NameFormDesign::NameOrIDTextN));
    NameOrIDTextN->setFont(DesignFont(QStringLiteral("Arial"), 12));

    LastPersonLabel =
        MakeLabel(screen, "LastPersonLabel", NameFormDesign::LastPersonLabel, DesignFont(timesNewRoman, 12));

    StationStatusLabel = MakeLabel(screen, "StationStatusLabel", NameFormDesign::StationStatusLabel,
                                   DesignFont(timesNewRoman, 12), QStringLiteral("Station status"));
    StationStatusGrid = new StationStatusGridView(program_, screen);
    StationStatusGrid->setGeometry(TwipsToPixels(NameFormDesign::StationStatusGrid));
    LogLabel = MakeLabel(screen, "LogLabel", NameFormDesign::LogLabel, DesignFont(timesNewRoman, 12),
                         QStringLiteral("Measurement Log"));
    // The grid view reads the log rows held by the device parts, so a change there shows only
    // after logGridChanged has told it.
    LogGrid = new StationLogGridView(parts_.logGrid, screen);
    LogGrid->setGeometry(TwipsToPixels(NameFormDesign::LogGrid));
}

// Qt runs slots in the order they were connected. The connection in buildControls that moves the
// highlight was made earlier, so List1N_Click runs with the list already on the new line.
void NameForm::connectIdentification()
{
    // The list's Click: a line chosen, by the mouse or the arrow keys.
    connect(&program_.namesList, &NamesListModel::selectedRowChanged, this, [this] { List1N_Click(program_); });
    // Key events arrive at the list itself but mouse events at its viewport, so the filter is
    // needed on both.
    List1N->installEventFilter(this);
    List1N->viewport()->installEventFilter(this);
    // The box's KeyDown and KeyPress of Enter: the second run would find the box empty.
    connect(NameOrIDTextN, &QLineEdit::returnPressed, this, [this] { NameOrIDTextN_Enter(program_, *this); });
}

// The names list's mouse and key events. Character keys go to the list's own
// type-ahead by line number and name alone; the arrow keys move the line as usual.
bool NameForm::eventFilter(QObject* watched, QEvent* event)
{
    // Filters see the events of a disabled list too: the rest of a double click, say,
    // after its first release started a test and the test window disabled this window.
    if (!List1N->isEnabled())
        return QMainWindow::eventFilter(watched, event);
    if (watched == List1N->viewport()) {
        // A double click arrives as press, release, double click, release. List1N_MouseUp
        // therefore runs before List1N_DblClick, and once more after it unless the list has been
        // disabled in between.
        if (event->type() == QEvent::MouseButtonRelease)
            List1N_MouseUp(program_, parts_.state, *this);
        else if (event->type() == QEvent::MouseButtonDblClick)
            List1N_DblClick(program_, parts_.state, *this);
    } else if (watched == List1N) {
        if (event->type() == QEvent::KeyPress) {
            // Arrow keys carry no text and go on to the view, which moves the line. Enter does
            // carry text, a carriage return, so it reaches List1N_KeyPress as code 13.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (!text.isEmpty()) {
                List1N_KeyPress(program_, parts_.state, *this, text.front().unicode());
                // Ends the event here. Passed on, the key would also start QListView's own search
                // by typed letters, which could move the line again.
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            List1N_KeyUp(program_);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void NameForm::buildMenus()
{
    // The keys are views into the menu table's strings, not copies, so this lookup is kept local
    // to the build; menuCommands_, which lives on, has QString keys.
    QHash<QStringView, QMenu*> menus;
    for (const MenuItemDesign& item : MainMenuTree()) {
        const QString control = item.control.toString();
        if (item.isTitle()) {
            QMenu* menu = menuBar()->addMenu(item.caption.toString());
            menu->setObjectName(control);
            menu->menuAction()->setObjectName(control);
            menus.insert(item.control, menu);
            // Titles are stored beside the commands, so EnableMenues can grey a whole menu by its
            // name as well as a single entry.
            menuCommands_.insert(control, menu->menuAction());
            continue;
        }
        // A title must stand in the table before its entries. For an entry whose menu is not there
        // yet this gives null, and the next line would use it.
        QMenu* menu = menus.value(item.menu);
        QAction* action = item.isSeparator() ? menu->addSeparator() : menu->addAction(item.caption.toString());
        action->setObjectName(control);
        action->setEnabled(!item.isSeparator());
        menuCommands_.insert(control, action);
    }
    mnuFile = menus.value(u"mnuFile");
    mnuReports = menus.value(u"mnuReports");
    mnuSetup = menus.value(u"mnuSetup");
    mnuTools = menus.value(u"mnuTools");
    mnuHelp = menus.value(u"mnuHelp");

    // Opening these menus asks the administrator password first; their commands check it again.
    for (QMenu* protectedMenu : {mnuReports, mnuSetup, mnuTools})
        connect(protectedMenu, &QMenu::aboutToShow, this, &NameForm::menuTitle_Open);
    connect(menuCommand(QStringLiteral("mnuMinimizw")), &QAction::triggered, this, &NameForm::mnuMinimizw_Click);
    connect(menuCommand(QStringLiteral("mnuExit")), &QAction::triggered, this, &NameForm::mnuExit_Click);
    connect(menuCommand(QStringLiteral("mnuAbout")), &QAction::triggered, this, &NameForm::mnuAbout_Click);
    connect(menuCommand(QStringLiteral("mnuSimpleHelp")), &QAction::triggered, this, &NameForm::mnuSimpleHelp_Click);
    connect(menuCommand(QStringLiteral("mnuAutoGen")), &QAction::triggered, this, &NameForm::mnuAutoGen_Click);
    // Each handler keeps a reference to its table element, not a copy, so the elements must stay
    // in place for as long as the menus do. The SettingsCommands loop below relies on the same.
    for (const ReportCommand& report : ReportCommands())
        connect(menuCommand(report.control.toString()), &QAction::triggered, this,
                [this, &report] { RunReportCommand(program_, *reportWindows_, report); });

    // Commands that need nothing but Program share this table; those that also need a parent
    // window, the timer or the settings host are connected one by one. Two control names may run
    // the same function, as mnuRunLogSort and mnuRunLogSort2 do.
    const std::pair<const char*, void (*)(Program&)> programCommands[] = {
        {"mnuChangeEmployeePassword", ChangeEmployeePassword},
        {"mnuChangePassWord", ChangeAdministratorPassword},
        {"mnuUsePassWord", UseMainAdministratorPassword},
        {"mnuSortNamesFile", SortNamesFileCommand},
        {"mnuSendNames", SendNamesToStationsCommand},
        {"mnuBackupNames", BackupNamesFileCommand},
        {"mnuRunLogSort", RunLogSortCommand},
        {"mnuRunLogSort2", RunLogSortCommand},
        {"mnuGetNames", GetNamesCommand},
        {"mnuResetLog", ResetLogFileCommand},
        {"mnuResetSickTime", ResetSickTimeCommand},
        {"mnuUserManual", UserManualCommand},
        {"mnuCheckUpdates", CheckForUpdatesCommand},
        {"mnuNewProducts", NewProductsCommand},
        {"mnuImportNamesFromRemoteDatabase", ImportNamesCommand},
        {"mnuExportNamesToRemoteDatabase", ExportNamesCommand},
    };
    connect(menuCommand(QStringLiteral("mnuMultipleReaders")), &QAction::triggered, this, [this] {
        MultipleReaderConfiguration(program_, *reportWindows_, this,
                                    [this] { parts_.settingsHost.ArrangeMainScreen(); });
    });
    // The function pointer is copied into the handler, because the array is gone when buildMenus
    // returns.
    for (const auto& [control, command] : programCommands)
        connect(menuCommand(QString::fromLatin1(control)), &QAction::triggered, this,
                [this, command = command] { command(program_); });
    connect(menuCommand(QStringLiteral("mnuFixLog")), &QAction::triggered, this,
            [this] { RepairLogFileCommand(program_, this); });
    // The editor is handed over as a callback, so ModForm is built only if
    // AllUserInformationCommand gets as far as calling it.
    connect(menuCommand(QStringLiteral("mnuName")), &QAction::triggered, this, [this] {
        AllUserInformationCommand(program_, parts_.idleTimer,
                                  [this] { ModForm(program_, *reportWindows_, this).exec(); });
    });
    for (const SettingsCommand& command : SettingsCommands())
        connect(menuCommand(command.control.toString()), &QAction::triggered, this, [this, &command] {
            // EnableMenues goes along as a callback because which commands are enabled depends on
            // the settings that these windows can change.
            RunSettingsWindowCommand(program_, parts_.settingsHost, parts_.readerPort, parts_.localTester,
                                     parts_.state.ScreenSaverWasActive, command, this, [this] { EnableMenues(); });
        });
}

QAction* NameForm::menuCommand(const QString& control) const
{
    // An unknown name gives null. EnableMenues tests for that; the connections in buildMenus do
    // not, so each control they name has to be in the menu table.
    return menuCommands_.value(control);
}

void NameForm::showArrangement(const MainScreenArrangement& arrangement)
{
    // Everything is hidden first, so nothing of the previous arrangement stays on screen. With
    // stations the method ends early, and showStationGrids later shows the grids and their labels.
    for (QWidget* control : std::initializer_list<QWidget*>{
             SelectYourNameLabel, NameOrIDTextN, List1N, TimeLabel, WelcomeLabel, LastPersonLabel, MoreNameLabel,
             StationStatusGrid, LogGrid, StationStatusLabel, LogLabel, TypeYourNameLabel})
        control->hide();
    LastPersonLabel->clear();
    // The station grids show once the stations open.
    if (arrangement.stations)
        return;
    SelectYourNameLabel->setVisible(arrangement.namesList);
    List1N->setVisible(arrangement.namesList);
    for (QWidget* control : std::initializer_list<QWidget*>{TypeYourNameLabel, TimeLabel, NameOrIDTextN, WelcomeLabel})
        control->setVisible(arrangement.entry);
    WelcomeLabel->setText(WithoutTableLineBreaks(arrangement.welcomeText));
    TypeYourNameLabel->setText(WithoutTableLineBreaks(arrangement.typePrompt));
    LastPersonLabel->setVisible(arrangement.lastPerson);
    MoreNameLabel->setText(WithoutTableLineBreaks(arrangement.morePromptText));
    MoreNameLabel->setVisible(arrangement.morePrompt);

    // isHidden() asks for the box's own flag. isVisible() would also be false while the main
    // window is not shown yet, and the box would then miss the focus.
    if (!NameOrIDTextN->isHidden())
        NameOrIDTextN->setFocus();
    // Hidden card numbers are typed in the box's own back colour.
    SetForeColor(*NameOrIDTextN,
                 arrangement.hideTypedCharacters ? NameOrIDTextN->palette().color(QPalette::Base) : QColor(Qt::black));
}

void NameForm::EnableMenues()
{
    // The global function of the same name decides from the settings; this method only applies the
    // result and passes over names that the menu lacks.
    for (const auto& [control, enabled] : ::EnableMenues(program_.settings))
        if (QAction* action = menuCommand(control.toString()))
            action->setEnabled(enabled);
}

QString NameForm::entryText() const
{
    return NameOrIDTextN->text();
}

void NameForm::setEntryText(const QString& text)
{
    NameOrIDTextN->setText(text);
}

void NameForm::StartEmployeeTest()
{
    ::StartEmployeeTest(program_, *testWindows_);
}

void NameForm::UnloadTestWindow()
{
    testWindows_->closeTestWindow();
}

void NameForm::showStationGrids()
{
    // Laid out before Form_Resize, which takes the height of row 0 from the status grid as soon as
    // it has rows.
    StationStatusGrid->layOut();
    LogGrid->layOut();
    for (QWidget* control : std::initializer_list<QWidget*>{StationStatusGrid, LogGrid, StationStatusLabel, LogLabel})
        control->show();
    Form_Resize();
    // The widths follow the grids' sizes on this screen, which the resize has just set.
    StationStatusGrid->fitColumns();
    LogGrid->fitColumns();
}

void NameForm::stationRowChanged(int station)
{
    StationStatusGrid->stationRowChanged(station);
}

void NameForm::logGridChanged()
{
    LogGrid->rowsChanged();
}

double NameForm::logGridHeightInHeaderRows() const
{
    return LogGrid->heightInHeaderRows();
}

void NameForm::showPrinterCheckForm()
{
    // A notice still open is destroyed by the assignment. The unique_ptr and the Qt parent do not
    // both delete it: members go before the base class deletes its children, and a deleted child
    // leaves its parent's list.
    printerCheckForm_ = std::make_unique<PrinterCheckForm>(this);
    printerCheckForm_->show();
}

void NameForm::unloadPrinterCheckForm()
{
    printerCheckForm_.reset();
}

void NameForm::showMainScreen(const QString& caption)
{
    setWindowTitle(caption);
    // Without a window manager (a kiosk's bare X display) nobody acts on the maximised
    // state: the window takes the screen's available area itself, and a window manager's
    // maximising covers the same area.
    if (const QScreen* display = screen())
        setGeometry(display->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    // Arranged while still hidden, so the window does not first appear with the controls as they
    // were built.
    parts_.settingsHost.ArrangeMainScreen();
    show();
    // Nor does anyone give it the keyboard there.
    activateWindow();
}

void NameForm::showTitleScreen()
{
    // The temporary unique_ptr lives to the end of the statement, so the dialog exists throughout
    // exec() and is destroyed right after it closes.
    LoadTitleScreen(program_, this)->exec();
}

void NameForm::showAutoFrm()
{
    if (!autoFrm_)
        autoFrm_ = std::make_unique<AutoFrm>(program_, parts_.scheduler, this);
    // A window already on screen is only raised. Form_Load runs for a real opening, the first one
    // and each one after the window was closed.
    if (autoFrm_->isVisible()) {
        autoFrm_->raise();
        return;
    }
    autoFrm_->Form_Load();
    autoFrm_->show();
}

bool NameForm::isEntryBoxVisible() const
{
    // True for a box that is part of the arrangement, even while the main window itself is not on
    // screen.
    return !NameOrIDTextN->isHidden();
}

void NameForm::focusMainWindow()
{
    raise();
    activateWindow();
}

void NameForm::focusEntryBox()
{
    NameOrIDTextN->setFocus();
}

void NameForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void NameForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void NameForm::Form_Resize()
{
    // The outer size, frame and title bar included, in twips: 1024 by 768 pixels become 15360 by
    // 11520.
    const QSize window = frameGeometry().size() * twipsPerPixel;
    // Before the status grid has rows, the header's default row height stands in. A row of 24
    // pixels counts as 360 twips.
    const int rowHeight =
        (StationStatusGrid->stationRowCount() > 0 ? StationStatusGrid->rowHeight(0)
                                                  : StationStatusGrid->verticalHeader()->defaultSectionSize())
        * twipsPerPixel;
    // The last geometry goes in and the new one replaces it, so each resize builds on the one
    // before.
    geometry_ = ResizeMainScreen(geometry_, window, rowHeight, program_.settings.RemoteMeterCount);
    applyGeometry();
    // Queued, so that the window is maximised after the present event has been dealt with; a
    // direct call would change the state inside it and enter Form_Resize again. isVisible() keeps
    // out the state change that showMainScreen makes before show().
    if (isVisible() && MaximizeAgainAfterResize(administratorSignedIn(), windowState(), program_.settings))
        QMetaObject::invokeMethod(this, &QWidget::showMaximized, Qt::QueuedConnection);
}

void NameForm::applyGeometry()
{
    // Only the list, the grids and their labels follow the window size. The entry box, clock and
    // prompts keep the places buildControls gave them.
    List1N->setGeometry(TwipsToPixels(geometry_.List1N));
    SelectYourNameLabel->setGeometry(TwipsToPixels(geometry_.SelectYourNameLabel));
    StationStatusGrid->setGeometry(TwipsToPixels(geometry_.StationStatusGrid));
    LogGrid->setGeometry(TwipsToPixels(geometry_.LogGrid));
    StationStatusLabel->setGeometry(TwipsToPixels(geometry_.StationStatusLabel));
    LogLabel->setGeometry(TwipsToPixels(geometry_.LogLabel));
}

void NameForm::showIdleTick(const IdleTickDisplay& display)
{
    // A value that is not given leaves its label as it stands, so a tick need carry only what
    // changed.
    if (display.timeLabel)
        TimeLabel->setText(*display.timeLabel);
    if (display.lastPersonLabel)
        LastPersonLabel->setText(WithoutTableLineBreaks(*display.lastPersonLabel));
    switch (display.blinkingPrompt) {
    case IdleTickDisplay::Prompt::None: break;
    case IdleTickDisplay::Prompt::TypeYourNameLabel:
        SetForeColor(*TypeYourNameLabel, ColorFromBgr(display.promptColor));
        break;
    case IdleTickDisplay::Prompt::SelectYourNameLabel:
        SetForeColor(*SelectYourNameLabel, ColorFromBgr(display.promptColor));
        break;
    }
}

void NameForm::menuTitle_Open()
{
    // The answer is not used here: the menu opens either way.
    CheckPassWord(program_);
}

void NameForm::mnuMinimizw_Click()
{
    // The password is asked only when the settings do not allow minimising, since a nonzero
    // AllowMinimize ends the test early.
    if (program_.settings.AllowMinimize != 0 || CheckPassWord(program_))
        minimisedWindowReturn_->minimiseMainWindow();
}

void NameForm::mnuExit_Click()
{
    if (!CheckPassWord(program_))
        return;
    // Set before close(), which calls closeEvent at once; without it that would refuse.
    exitApproved_ = true;
    close();
}

void NameForm::mnuAbout_Click()
{
    // Shows TitleForm itself, whereas showTitleScreen lets LoadTitleScreen choose between the two
    // screens.
    TitleForm(program_, this).exec();
}

// The help window stays open beside the main window; asking again brings it forward.
// "Auto Generate Email": the scheduler window beside the main window, for the administrator.
void NameForm::mnuAutoGen_Click()
{
    if (CheckPassWord(program_))
        showAutoFrm();
}

void NameForm::mnuSimpleHelp_Click()
{
    if (!helpForm_) {
        helpForm_ = new HelpForm(program_, this);
        // Closing deletes the help window, and the QPointer then turns null by itself, so the next
        // request builds a new one instead of using a dead pointer.
        helpForm_->setAttribute(Qt::WA_DeleteOnClose);
    }
    helpForm_->show();
    helpForm_->raise();
    helpForm_->activateWindow();
}

void NameForm::closeEvent(QCloseEvent* event)
{
    // The window has no close box: only File, Exit ends the program.
    if (!exitApproved_) {
        // Reached by close requests from the system too, such as Alt+F4, which come without the
        // flag.
        event->ignore();
        return;
    }
    event->accept();
    // Sent from inside the close event, so the receiver runs before Qt hides the window and can
    // still use this object.
    Q_EMIT exitChosen();
}

bool NameForm::administratorSignedIn() const
{
    // Only reads the flag. Form_Resize calls this in the middle of a resize, where CheckPassWord
    // could put up a password question.
    return program_.passwords.PasswordOK != 0;
}
