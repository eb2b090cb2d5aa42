/*
 * Runs one employee's test from load to unload and shows its outcome. Loading fills the labels,
 * disables the main window, hands timers and callbacks to the tester's reception and starts the
 * close timer. A complete reply then comes back through JudgeMeterReading, whose outcome steps
 * call this window's LocalOutcomeScreen methods to show results, pictures and a stay or retest.
 * Cancel, the close timer, keys and the title bar ask for the close through RunAfterTestOutcome,
 * so it waits while outcome steps run. The pair loaded_ and session_ decides whether such a
 * waiting close still concerns the present test.
 */
#include "teststation/forms/RS232Form.h"

#include "core/Program.h"
#include "core/StringTable.h"
#include "forms/FormDesign.h"
#include "platform/Clock.h"
#include "platform/TextRoutines.h"
#include "settings/PasswordGate.h"
#include "settings/TimedMessage.h"
#include "teststation/LocalTester.h"
#include "teststation/LogFile.h"
#include "teststation/ReadingJudge.h"
#include "teststation/TestOutcomeScope.h"
#include "teststation/TestOutcomeSteps.h"
#include "teststation/TestStart.h"
#include "teststation/TestWindowCommands.h"
#include "teststation/TestWindowPlacement.h"
#include "teststation/TestWindowText.h"
#include "teststation/TesterProtocol.h"
#include "teststation/TesterReception.h"
#include "teststation/forms/CartoonForm.h"
#include "teststation/forms/PressForm.h"
#include "teststation/forms/SimForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace {

// The design, in twips.
const QRect windowDesign(2655, 660, 6810, 6570);
// The three frames are stacked without gaps: 0 + 2295 = 2295, 2295 + 2295 = 4590, 4590 + 1095 =
// 5685. The note and the buttons start below that, from 5730 on. A change of one height moves
// everything under it.
const QRect operatorFrame(0, 0, 6810, 2295);
const QRect actionFrame(0, 2295, 6810, 2295);
const QRect resultsFrame(0, 4590, 6810, 1095);
const QRect otherStrapLabel(120, 5745, 3255, 735);
const QRect cancelButton(3480, 5790, 1455, 615);
const QRect vacationBut(5040, 5730, 1650, 360);
const QRect passwordBut(5040, 6135, 1650, 360);
constexpr int keepAliveTick = 500;
constexpr double instructionFontSize = 12;

// Caption and value labels side by side, in rows of the operator block.
constexpr int rowTop = 300;
constexpr int rowHeight = 390; // two lines of a caption that wraps
constexpr int captionWidth = 1680;
// The two columns just fit: 120 + 1680 + 1620 = 3420 ends before the right column at 3480, and
// 3480 + 1680 + 1620 = 6780 ends inside the frame's 6810.
constexpr int valueWidth = 1620;
constexpr int leftColumn = 120;
constexpr int rightColumn = 3480;

// The name has to be the label's object name, because Form_Load finds the captions by it.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& twips)
{
    auto* label = PlaceControl<QLabel>(parent, name, twips);
    label->setWordWrap(true);
    return label;
}

// For example, the right column in row 2 gives x 3480 and y 300 + 2 * 390 = 1080.
QRect CaptionPlace(int column, int row)
{
    return QRect(column, rowTop + row * rowHeight, captionWidth, rowHeight);
}

// The value begins where its caption ends. A wider value than the default reaches into the right
// column, so that row must have nothing there.
QRect ValuePlace(int column, int row, int width = valueWidth)
{
    return QRect(column + captionWidth, rowTop + row * rowHeight, width, rowHeight);
}

// With autoDefault off, Enter does not click a focused button by itself; what a key does at a
// button is settled in eventFilter.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& twips)
{
    auto* button = PlaceControl<QPushButton>(parent, name, twips, caption);
    button->setAutoDefault(false);
    return button;
}

// Works on a copy of the widget's present font, so family and weight stay as they are.
void SetFontSize(QWidget& widget, double points)
{
    QFont font = widget.font();
    font.setPointSizeF(points);
    widget.setFont(font);
}

bool ShiftCtrlOrAlt(const QKeyEvent& event)
{
    // Qt leaves a modifier key's own modifier out of its press; the key rules count it in,
    // so Shift alone at a button closes nothing.
    const int key = event.key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt)
        return true;
    return (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

} // namespace

// The window belongs to the main window and has a title bar without the usual buttons. The
// references are kept for its whole life, so the objects behind them must outlive its use. Timer1
// and BlinkIfOkToTestTimer get no handler here; they are handed to the reception at each load.
RS232Form::RS232Form(Program& program, LocalTester& tester, PressForm& pressForm, CartoonForm& cartoonForm,
                     SimForm& simForm, QMainWindow& mainWindow)
    : QWidget(&mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      BlinkIfOkToTestTimer(program.platform.clock.createTimer()),
      LeaveFormTimer(program.platform.clock.createTimer()),
      Timer1(program.platform.clock.createTimer()),
      program_(program),
      tester_(tester),
      pressForm_(pressForm),
      cartoonForm_(cartoonForm),
      simForm_(simForm),
      mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("RS232Form"));
    setFont(ArialBold(8.25));
    setGeometry(TwipsToPixels(windowDesign));
    setFixedSize(size());
    // Has to come before the connections below, since the button pointers have no value until the
    // controls are built.
    buildControls();

    BlinkIfOkToTestTimer->setInterval(keepAliveTick);
    LeaveFormTimer->setTimeoutHandler([this] { LeaveFormTimer_Timer(); });
    connect(CancelButton, &QPushButton::clicked, this, &RS232Form::CancelButton_Click);
    connect(PasswordBut, &QPushButton::clicked, this, &RS232Form::PasswordBut_Click);
    connect(VacationBut, &QPushButton::clicked, this, &RS232Form::VacationBut_Click);
    // Key presses at a focused button reach the button first, not keyPressEvent, so the window
    // watches them through eventFilter.
    for (QPushButton* button : {CancelButton, PasswordBut, VacationBut})
        button->installEventFilter(this);
}

// Defined here because the header merely declares Timer, and unique_ptr needs the complete type to
// delete it.
RS232Form::~RS232Form() = default;

// Every control gets a Qt parent, which deletes it. Captions and values stay empty until
// Form_Load, as the texts depend on the program's tables and the employee.
void RS232Form::buildControls()
{
    OperatorFrame = PlaceControl<QGroupBox>(this, "OperatorFrame", operatorFrame);
    Label104 = MakeLabel(OperatorFrame, "Label104", CaptionPlace(leftColumn, 0));
    // Row 0 has no right column, so the name takes its room too: 1800 + 4890 = 6690, inside the
    // frame's 6810.
    NameLabel = MakeLabel(OperatorFrame, "NameLabel", ValuePlace(leftColumn, 0, 4890));
    Label105 = MakeLabel(OperatorFrame, "Label105", CaptionPlace(leftColumn, 1));
    DateLabel = MakeLabel(OperatorFrame, "DateLabel", ValuePlace(leftColumn, 1));
    Label106 = MakeLabel(OperatorFrame, "Label106", CaptionPlace(rightColumn, 1));
    TimeLabel = MakeLabel(OperatorFrame, "TimeLabel", ValuePlace(rightColumn, 1));
    Label107 = MakeLabel(OperatorFrame, "Label107", CaptionPlace(leftColumn, 2));
    WristUsedLabel = MakeLabel(OperatorFrame, "WristUsedLabel", ValuePlace(leftColumn, 2));
    Label108 = MakeLabel(OperatorFrame, "Label108", CaptionPlace(rightColumn, 2));
    FootUsedLabel = MakeLabel(OperatorFrame, "FootUsedLabel", ValuePlace(rightColumn, 2));
    Label109 = MakeLabel(OperatorFrame, "Label109", CaptionPlace(leftColumn, 3));
    WristLoLabel = MakeLabel(OperatorFrame, "WristLoLabel", ValuePlace(leftColumn, 3));
    Label110 = MakeLabel(OperatorFrame, "Label110", CaptionPlace(rightColumn, 3));
    FootLoLabel = MakeLabel(OperatorFrame, "FootLoLabel", ValuePlace(rightColumn, 3));
    Label111 = MakeLabel(OperatorFrame, "Label111", CaptionPlace(leftColumn, 4));
    WristHiLabel = MakeLabel(OperatorFrame, "WristHiLabel", ValuePlace(leftColumn, 4));
    Label112 = MakeLabel(OperatorFrame, "Label112", CaptionPlace(rightColumn, 4));
    FootHiLabel = MakeLabel(OperatorFrame, "FootHiLabel", ValuePlace(rightColumn, 4));

    ActionFrame = PlaceControl<QGroupBox>(this, "ActionFrame", actionFrame);
    InsTitleLabel = MakeLabel(ActionFrame, "InsTitleLabel", QRect(120, 240, 6570, 420));
    InsTitleLabel->setAlignment(Qt::AlignCenter);
    InsTitleLabel->setAutoFillBackground(true);
    InsLabel = MakeLabel(ActionFrame, "InsLabel", QRect(120, 720, 6570, 960));
    InsLabel->setAlignment(Qt::AlignCenter);
    Label121 = MakeLabel(ActionFrame, "Label121", QRect(120, 1740, 1080, 480));
    RSinLabel = MakeLabel(ActionFrame, "RSinLabel", QRect(1200, 1740, 5490, 480));

    ResultsFrame = PlaceControl<QGroupBox>(this, "ResultsFrame", resultsFrame);
    Label141 = MakeLabel(ResultsFrame, "Label141", QRect(240, 240, 1560, 270));
    Label142 = MakeLabel(ResultsFrame, "Label142", QRect(240, 510, 1560, 270));
    Label143 = MakeLabel(ResultsFrame, "Label143", QRect(240, 780, 1560, 270));
    WristResultLabel = MakeLabel(ResultsFrame, "WristResultLabel", QRect(1800, 240, 4890, 270));
    LeftResultLabel = MakeLabel(ResultsFrame, "LeftResultLabel", QRect(1800, 510, 4890, 270));
    RightResultLabel = MakeLabel(ResultsFrame, "RightResultLabel", QRect(1800, 780, 4890, 270));

    OtherStrapLabel = MakeLabel(this, "OtherStrapLabel", otherStrapLabel);
    CancelButton = MakeButton(this, "CancelButton", QString(), cancelButton);
    VacationBut = MakeButton(this, "VacationBut", QStringLiteral("Modify &Sick time"), vacationBut);
    PasswordBut = MakeButton(this, "PasswordBut", QStringLiteral("Modify &Password"), passwordBut);
}

// Loads on each call, even when already loaded, so every call begins a new session. Loading first
// means the window appears with its texts and place already set.
void RS232Form::showTestWindow()
{
    Form_Load();
    show();
}

// The Load event, in its order.
void RS232Form::Form_Load()
{
    Program& p = program_;
    const Settings& s = p.settings;
    // Makes a close still waiting from an earlier test void. For example, a request made in
    // session 1 holds 1; the unload makes it 2 and the next load 3, so the request no longer
    // matches.
    ++session_;
    loaded_ = true;

    const int screenWidth = screen()->geometry().width();
    int left = TwipsToPixels(windowDesign.x());
    // The pictures are loaded first because their position and frame width decide how far left
    // this window goes. On a narrower screen the design's left edge is used.
    if (screenWidth >= WideScreenPixels) {
        cartoonForm_.Form_Load();
        left = TestWindowLeft(screenWidth, left, cartoonForm_.x(), FrameOnScreen(cartoonForm_).width());
    }
    move(left, TwipsToPixels(windowDesign.y()));

    // The table's texts are shown without their line breaks (WithoutTableLineBreaks).
    const TestWindowFixedTexts texts = FixedTestWindowTexts(p);
    setWindowTitle(texts.caption);
    OperatorFrame->setTitle(texts.operatorFrame);
    ActionFrame->setTitle(texts.actionFrame);
    ResultsFrame->setTitle(texts.resultsFrame);
    // Each key is a label's number: 104 goes to the control named Label104. A key added to the
    // table needs a label built under that name, as the result of the search is used directly.
    for (auto it = texts.labels.cbegin(); it != texts.labels.cend(); ++it)
        findChild<QLabel*>(QStringLiteral("Label%1").arg(it.key()))->setText(WithoutTableLineBreaks(it.value()));
    // An "&" left in it marks the shortcut letter, as in the other captions.
    CancelButton->setText(WithoutTableLineBreaks(texts.cancelCaption));

    StartSynchBatch(p);
    // Stays disabled for the whole test; Form_Unload enables both again, so each way of ending the
    // test has to go through it.
    mainWindow_.centralWidget()->setEnabled(false);
    mainWindow_.menuBar()->setEnabled(false);

    const EmployeeRecord& employee = TestedEmployee(p);
    const TestWindowEmployeeView view = TestWindowEmployeeViewOf(p, employee);
    NameLabel->setText(view.name);
    p.test.LastTestedEmployee = p.employees.CurrentEmployee;
    WristLoLabel->setText(view.wristLo);
    FootLoLabel->setText(view.footLo);
    WristHiLabel->setText(view.wristHi);
    FootHiLabel->setText(view.footHi);

    // The same window serves one test after another, so from here on the colours, font size, texts
    // and note left by the last outcome are set back.
    SetBackColor(*InsTitleLabel, QApplication::palette().color(QPalette::Button));
    InsTitleLabel->clear();
    OtherStrapLabel->hide();
    SetBackColor(*InsLabel, ColorFromBgr(InstructionColor::Waiting));
    SetFontSize(*InsLabel, instructionFontSize);
    InsLabel->setText(WithoutTableLineBreaks(view.instruction));
    WristUsedLabel->setText(WithoutTableLineBreaks(view.wristUsed));
    FootUsedLabel->setText(WithoutTableLineBreaks(view.footUsed));
    for (QLabel* label : {WristLoLabel, WristHiLabel, WristUsedLabel})
        label->setEnabled(view.wristEnabled);
    for (QLabel* label : {FootLoLabel, FootHiLabel, FootUsedLabel})
        label->setEnabled(view.footEnabled);
    RSinLabel->clear();
    for (QLabel* label : {WristResultLabel, LeftResultLabel, RightResultLabel})
        label->setText(QStringLiteral(" "));

    // Read once, so the date and the time shown belong to the same moment, even around midnight.
    const QDateTime now = p.platform.clock.now();
    DateLabel->setText(FormatLogDate(now.date()));
    TimeLabel->setText(FormatLogTime(now.time()));

    // From here the reception can use these timers and call back into this window: one callback
    // shows received text, the other judges the reply. Form_Unload ends this with
    // detachTestWindow.
    tester_.reception().attachTestWindow({*Timer1, *LeaveFormTimer, *BlinkIfOkToTestTimer,
                                          [this](const QString& received) { RSinLabel->setText(received); },
                                          [this] { JudgeMeterReading(); }});
    PrepareForReply();

    VacationBut->setVisible(s.AllowVacationChange != 0);
    // Visibility follows the setting, but the button can be pressed only once a leave editor has
    // been supplied.
    VacationBut->setEnabled(static_cast<bool>(showLeaveEditor));
    PasswordBut->setVisible(s.AskPasswordEachTest != 0);
    PasswordBut->setEnabled(s.AskPasswordEachTest != 0);

    // These flags use -1 for true and 0 for false. As long as this one stays -1, Form_Unload may
    // log the test as an exit without a reading.
    p.test.NoReadingYet = -1;
    p.test.LoggingExit = 0;
    BlinkIfOkToTestTimer->setEnabled(s.BlinkLedIfOkToTest != 0);
}

// Opens the tester unless the test is simulated, drops what was gathered before, and starts the
// close timer last, so the full time counts from when a reply can be taken.
void RS232Form::PrepareForReply()
{
    if (program_.settings.Simulation == 0)
        tester_.OpenForTest();
    tester_.reception().clearReply();
    LeaveFormTimer->restart(TestTimeoutMilliseconds(program_.settings));
}

// Cancel gets the focus with a real tester. In simulation the focus is left alone, as the
// simulator window takes it for its own button.
void RS232Form::ClearTesterInput()
{
    tester_.ClearTesterInput();
    if (program_.settings.Simulation == 0)
        CancelButton->setFocus();
}

// The session is captured by value. When the request has to wait, the window may meanwhile have
// been unloaded, or loaded for another employee; in both cases nothing is closed.
void RS232Form::requestClose()
{
    RunAfterTestOutcome(program_.test, [this, session = session_] {
        if (loaded_ && session == session_)
            Form_Unload();
    });
}

// The Unload event, in its order.
void RS232Form::Form_Unload()
{
    // A second call ends here, so the exit is not logged twice and the main window is not enabled
    // during a later step.
    if (!loaded_)
        return;
    Program& p = program_;
    // Cleared before anything that can run events. A close asked for while the exit is being
    // logged then finds the window no longer loaded.
    loaded_ = false;
    ++session_;
    // Stopped before the log below, whose retries run events in which a timer could still fire.
    for (Timer* timer : {BlinkIfOkToTestTimer.get(), LeaveFormTimer.get(), Timer1.get()})
        timer->stop();
    tester_.reception().detachTestWindow();

    // An exit is logged when the setting asks for it, no reading came and CurrentEmployee is a
    // valid row. Cancel before any reply meets the second condition; after a simulated reply
    // NoReadingYet is 0 and nothing is logged.
    if (p.settings.LogExitTime != 0 && p.test.NoReadingYet == -1 && p.employees.isValidRow(p.employees.CurrentEmployee)) {
        // The log's retries run events; a badge read meanwhile waits.
        const TestOutcomeScope scope(p.test);
        // Not set back here; the next Form_Load returns it to 0.
        p.test.LoggingExit = -1;
        LogEmployeeExit(p, TestedEmployee(p));
    }
    simForm_.Form_Unload();
    pressForm_.Form_Unload();
    cartoonForm_.Form_Unload();
    p.test.TestWindowClosed = -1;
    mainWindow_.centralWidget()->setEnabled(true);
    mainWindow_.menuBar()->setEnabled(true);
    tester_.TestWindowClosed();
    p.test.LastTestWindowClose = p.platform.clock.now();
    hide();
}

// The window passes itself as the LocalOutcomeScreen, so the steps call back into the methods
// below, from showJudgedReply to followUp.
void RS232Form::JudgeMeterReading()
{
    RunLocalOutcomeSteps(program_, tester_, *this);
}

// The companions close first, so prompt and simulator are gone while the result is shown. The
// steps can bring the prompt and the pictures back afterwards.
void RS232Form::showJudgedReply(const TestOutcome& outcome)
{
    simForm_.Form_Unload();
    pressForm_.Form_Unload();
    cartoonForm_.Form_Unload();
    RSinLabel->setText(program_.test.TesterBuffer);
    WristResultLabel->setText(WithoutTableLineBreaks(outcome.wristResultLabel));
    LeftResultLabel->setText(WithoutTableLineBreaks(outcome.leftResultLabel));
    RightResultLabel->setText(WithoutTableLineBreaks(outcome.rightResultLabel));
    // A limit without a value keeps the text Form_Load gave it. If wristLoLabel alone is set, the
    // other three labels stay unchanged.
    const std::pair<QLabel*, const std::optional<QString>&> limits[] = {
        {WristLoLabel, outcome.wristLoLabel},
        {WristHiLabel, outcome.wristHiLabel},
        {FootLoLabel, outcome.footLoLabel},
        {FootHiLabel, outcome.footHiLabel},
    };
    for (const auto& [label, text] : limits)
        if (text)
            label->setText(*text);
}

void RS232Form::showAllGoodNote(const QString& note)
{
    OtherStrapLabel->setText(WithoutTableLineBreaks(note));
    OtherStrapLabel->show();
}

void RS232Form::holdPressPrompt()
{
    // Loading the prompt again takes tester text again; it is shown, not judged.
    pressForm_.Form_Load();
    // Must follow the load, which starts the animation. The prompt is then loaded but stands still
    // until resumePressPrompt.
    pressForm_.Timer1->stop();
}

// Starts the timer without loading again, so the animation goes on from where holdPressPrompt left
// it.
void RS232Form::resumePressPrompt()
{
    pressForm_.Timer1->start();
}

void RS232Form::showPictures()
{
    // The prompt goes behind the pictures, not behind the main window.
    cartoonForm_.showPictures();
    // Comes after the pictures are shown, since it passes over windows that are not visible.
    raiseTestWindows();
}

// Title and text share one colour. The alarm comes last, when the labels already hold the
// instruction it draws attention to.
void RS232Form::ShowTestInstruction(const TestInstruction& instruction)
{
    const QColor color = ColorFromBgr(instruction.color);
    InsTitleLabel->setText(WithoutTableLineBreaks(instruction.title));
    SetBackColor(*InsTitleLabel, color);
    SetBackColor(*InsLabel, color);
    SetFontSize(*InsLabel, instruction.fontSize);
    InsLabel->setText(WithoutTableLineBreaks(instruction.text));
    if (instruction.alarm)
        SoundAlarmBeeps(program_.platform.ui);
}

// Decides what the close timer does after the outcome. LeaveFormTimer_Timer relies on this: a
// timer armed here cancels a close that was waiting for the steps to end.
void RS232Form::followUp(const TestFollowUp& next)
{
    switch (next.step) {
    case TestFollowUp::Step::GoodReadingStay: LeaveFormTimer->restart(next.closeMilliseconds); break;
    // The timer runs on from its last arming, so the time already used up still counts.
    case TestFollowUp::Step::CloseTimerAsSet: break;
    case TestFollowUp::Step::Retest:
        // The windows are put up first and the timer armed after, so the new attempt gets its full
        // time.
        retest();
        LeaveFormTimer->restart(next.closeMilliseconds);
        break;
    }
}

// Asks for another reading within the same test: Form_Load is not run, so the session, the
// employee and the shown results stay.
void RS232Form::retest()
{
    ClearTesterInput();
    pressForm_.showPrompt();
    // Clears again because the loaded prompt takes tester input; whatever arrived while it was
    // being shown would otherwise count towards the new reply.
    ClearTesterInput();
    // The keys come back to this window, whatever the pictures or the prompt took.
    activateWindow();
    CancelButton->setFocus();
    // Comes after the focus went to Cancel, because in simulation the focus should end on the
    // simulator's button.
    if (program_.settings.Simulation == -1)
        simForm_.showSimulator();
    raiseTestWindows();
}

void RS232Form::raiseTestWindows()
{
    // Each raise puts a window above the previous ones, so the list runs from bottom to top.
    // Hidden windows are passed over.
    for (QWidget* window : std::initializer_list<QWidget*>{&pressForm_, &cartoonForm_, this, &simForm_})
        if (window->isVisible())
            window->raise();
}

void RS232Form::CancelButton_Click()
{
    requestClose();
}

void RS232Form::LeaveFormTimer_Timer()
{
    // Keeps the timer from firing again while the close waits. It also gives the check below its
    // meaning: an enabled timer there can only have been armed since.
    LeaveFormTimer->stop();
    // When it runs out during the outcome steps, those may have armed it again
    // for the stay or the retest: then that arming decides.
    RunAfterTestOutcome(program_.test, [this, session = session_] {
        if (loaded_ && session == session_ && !LeaveFormTimer->isEnabled())
            Form_Unload();
    });
}

// The interval survives the stop, so the operator gets all of it again, not the remainder: with
// 10000 set and 4000 left, 10000 start anew after the dialog.
void RS232Form::withCloseTimerPaused(const std::function<void()>& dialog)
{
    LeaveFormTimer->stop();
    {
        // The dialog runs events; a badge read meanwhile waits for it.
        const TestOutcomeScope scope(program_.test);
        dialog();
    }
    // The window may have been unloaded while the dialog ran events; its timer must then stay off.
    if (loaded_)
        LeaveFormTimer->restart(LeaveFormTimer->interval());
}

void RS232Form::PasswordBut_Click()
{
    if (!program_.employees.isValidRow(program_.employees.CurrentEmployee))
        return;
    withCloseTimerPaused([this] { ChangeEmployeeTestPassword(program_); });
}

void RS232Form::VacationBut_Click()
{
    // Without an editor the password check is not even reached. The close timer is paused for the
    // editor, not for this check.
    if (!showLeaveEditor || !CheckVacationPassWord(program_))
        return;
    withCloseTimerPaused(showLeaveEditor);
}

void RS232Form::rename()
{
    {
        // The close timer runs on; should it run out meanwhile, the rename still completes.
        const TestOutcomeScope scope(program_.test);
        RenameFromTestWindow(program_);
    }
    // Called after the inner block, because inside its scope the close would be put off.
    requestClose();
}

// Gets the keys the focused control did not use up. Close is the one action carried out here; with
// any other result the key goes on to QWidget.
void RS232Form::keyPressEvent(QKeyEvent* event)
{
    const int code = TestWindowKeyCode(event->key(), event->modifiers() & Qt::KeypadModifier);
    if (TestWindowKeyDown(TestWindowKeyTarget::Window, code, ShiftCtrlOrAlt(*event), program_.settings.UnknownIdFlags)
        == TestWindowKeyAction::Close) {
        requestClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The buttons' key-down events. A key a button's rule does not act on goes no
// further than the button (Shift alone at Cancel must not reach the window's
// rule), except Tab, which moves the focus.
bool RS232Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Cancel has a rule of its own; the password and leave buttons share one.
    const TestWindowKeyTarget target =
        watched == CancelButton ? TestWindowKeyTarget::CancelButton : TestWindowKeyTarget::OtherButton;
    const int code = TestWindowKeyCode(key.key(), key.modifiers() & Qt::KeypadModifier);
    switch (TestWindowKeyDown(target, code, ShiftCtrlOrAlt(key), program_.settings.UnknownIdFlags)) {
    case TestWindowKeyAction::Close: requestClose(); break;
    case TestWindowKeyAction::Rename: rename(); break;
    // Returning true ends the key here, returning false hands it to the button. Shift+Tab arrives
    // as Backtab, so both directions of moving the focus are let through.
    case TestWindowKeyAction::None: return key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab;
    }
    return true;
}

// Accepting the event would hide the window without Form_Unload, leaving the timers running and
// the main window disabled.
void RS232Form::closeEvent(QCloseEvent* event)
{
    // Closed from outside as if by Cancel; the window hides itself when it unloads.
    event->ignore();
    requestClose();
}
