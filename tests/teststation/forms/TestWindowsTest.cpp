/*
 * Runs employee strap tests through the test windows and checks what they show, send, log and
 * print. Each test changes settings or the employee record, calls start(), then feeds in an event:
 * tester characters, a click in the simulator, a key or a dialog answer. Time is simulated, so a
 * check such as advance(4999) followed by advance(1) pins a closing to the millisecond. The
 * verdict pulse moves this clock too, so time may have passed when receive() returns. Dialog
 * answers are queued before the action that asks for them, because the dialogs run inside that
 * action.
 */
#include "teststation/forms/TestWindows.h"

#include "app/RunningProgram.h"
#include "mainwindow/forms/NameForm.h"
#include "platform/PasswordHash.h"
#include "settings/NamesFile.h"
#include "teststation/TestStation.h"
#include "teststation/TesterProtocol.h"
#include "teststation/forms/CartoonForm.h"
#include "teststation/forms/PressForm.h"
#include "teststation/forms/RS232Form.h"
#include "teststation/forms/SimForm.h"
#include "forms/FormDesign.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Step = FakeSerialPort::Step;

// The wrist and left foot each carry a reading and a verdict; the last value is the right foot's
// reading. Tests cut this text at 20, 30, 40 or 50 characters to get a reply that is not yet
// complete.
const QString passReply = ReplyLine("05.67", "OK", "30.12", "OK", "45.45");
// The start shared by the log lines of row 1, padding included, so comparisons are exact to the
// column. Each test appends the time and the results it expects.
const QString oskarLogStart = QStringLiteral("Lind, Oskar         , 100-1002           , 12-15-2026, ");

// Reads the Window role of the palette, so a colour set through some other role would not be seen
// here.
QColor BackColor(const QWidget& widget)
{
    return widget.palette().color(QPalette::Window);
}

// sendEvent delivers at once and takes no ownership, so the event can live on the stack and the
// window has already reacted when this returns. No key release follows.
void PressKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
}

// A test point with the main window and its test windows on the fake tester
// port, three employees loaded, and Lind, Oskar (row 1, the tester's limits,
// both straps required) about to test.
struct TestPoint {
    // The windows already exist when this body runs, since members are built first. The names file
    // has to be written before it is loaded. The load is checked with EXPECT because a fatal
    // assertion cannot be used in a constructor.
    TestPoint()
    {
        Settings& s = t.program.settings;
        s.CompanyName = QStringLiteral("Norrvik Works");
        s.ComboComport = 1;
        s.GoodReadingSeconds = 5;
        s.NoMonitorFlag = 0;
        s.SecondsToRetest = 3;
        s.TestTimeoutSecs = 20;
        t.writeFile(QStringLiteral("NAMES.TXT"), ReadTestData(QStringLiteral("mainwindow/NAMES.TXT")));
        EXPECT_TRUE(LoadNamesFile(t.program));
        t.program.employees.CurrentEmployee = 1;
    }

    // Tests must have their settings and employee record in place before this call, because the
    // window takes its texts and limits from them as it opens.
    void start() { StartEmployeeTest(t.program, window.testWindows()); }
    // Takes the first port, so there must be at least one; front() on an empty list is undefined.
    FakeSerialPort& tester() { return *t.serialPorts.ports().front(); }
    QStringList logLines() const
    {
        // Skipping empty parts keeps the line break after the last entry from counting as a line,
        // and makes an empty log an empty list.
        return QString::fromUtf8(t.log()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The order of these members matters: running is built on t.program, and the references below
    // point into running. They are initialised from top to bottom and destroyed in reverse.
    TestStation t;
    RunningProgram running{t.program};
    Devices& devices = running.devices;
    NameForm& window = running.window;
    TestWindows& windows = window.testWindows();
    RS232Form& form = windows.testWindow();
    PressForm& press = windows.pressForm();
    CartoonForm& cartoon = windows.cartoonForm();
    SimForm& sim = windows.simForm();
};

// TestPoint is kept apart from the gtest fixture so that the close timer table can build a fresh
// one for each row inside a single test.
class TestWindowsTest : public testing::Test,
                        public TestPoint {};

TEST_F(TestWindowsTest, ATestRunsFromStartToTheCloseAfterTheGoodReadingStay)
{
    Settings& s = t.program.settings;
    s.TagType = 1;
    s.LogExitTime = -1;
    s.BlinkLedIfOkToTest = -1;
    t.writeFile(QStringLiteral("ZEBRA.TXT"), ReadTestData(QStringLiteral("teststation/ZEBRA.TXT")));
    start();

    // The window as loaded.
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Norrvik Works ESD Protection Test Results"));
    EXPECT_EQ(form.NameLabel->text(), QStringLiteral("Lind, Oskar"));
    EXPECT_EQ(form.DateLabel->text(), QStringLiteral("12-15-2026"));
    EXPECT_EQ(form.TimeLabel->text(), QStringLiteral("09:00:00"));
    // The limits read DipSw until a reply arrives; the same labels are checked again below with
    // the values they then show.
    EXPECT_EQ(form.WristLoLabel->text(), QStringLiteral("DipSw"));
    EXPECT_EQ(form.FootHiLabel->text(), QStringLiteral("DipSw"));
    EXPECT_EQ(form.WristUsedLabel->text(), QStringLiteral("Required"));
    EXPECT_EQ(form.InsLabel->text(),
              QStringLiteral("Please plug in wrist strap, Step on foot plate, Press and hold the button."));
    EXPECT_EQ(BackColor(*form.InsLabel), QColor(255, 128, 0));
    EXPECT_EQ(form.CancelButton->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(form.OtherStrapLabel->isVisible());
    EXPECT_FALSE(form.PasswordBut->isVisible());
    EXPECT_TRUE(press.isVisible());
    EXPECT_FALSE(sim.isVisible());
    EXPECT_EQ(t.program.test.AcceptTesterInput, 1);
    EXPECT_EQ(t.program.test.LastTestedEmployee, 1);
    EXPECT_FALSE(window.centralWidget()->isEnabled());
    EXPECT_TRUE(tester().isOpen());
    EXPECT_TRUE(tester().dtr());
    EXPECT_EQ(tester().lineSettings(), QStringLiteral("9600,N,7,1"));

    // Waiting: the keep-alive every half second.
    tester().clearTimeline();
    t.clock.advance(1000);
    EXPECT_EQ(tester().written(), (TesterKeepAliveText + TesterKeepAliveText).toLatin1());

    // The reply, in two pieces.
    tester().clearTimeline();
    // This is 1000 ms after the start at 09:00:00. The rest of the reply comes 200 ms later, so
    // the judgment falls at 1.2 s and the log line reads 09:00:01.
    const qint64 replyAt = t.clock.elapsed();
    tester().receive(passReply.left(30).toLatin1());
    EXPECT_EQ(form.RSinLabel->text(), passReply.left(30));
    t.clock.advance(200);
    tester().receive(passReply.mid(30).toLatin1());

    // The verdict byte, then DTR low for the pass pulse.
    const std::vector<FakeSerialPort::Record>& line = tester().timeline();
    // The timeline was cleared before the first piece, so its first record being the verdict shows
    // that nothing was sent between the two pieces. ASSERT guards the front() calls that follow.
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.front().step, Step::Write);
    EXPECT_EQ(line.front().bytes, QByteArray(1, char(0xFF)));
    EXPECT_EQ(line.front().at, replyAt + 200);
    // The low time tells pass from failure: 41 here, 218 for the failed left foot in a later test.
    // The line must be high again afterwards.
    EXPECT_EQ(tester().lastDtrLowTime(), 41);
    EXPECT_TRUE(tester().dtr());

    EXPECT_EQ(form.RSinLabel->text(), passReply);
    // The leading zero of the reply is dropped for display, so 05.67 is shown as 5.67, while the
    // log keeps 05.67.
    EXPECT_EQ(form.WristResultLabel->text(), QStringLiteral("  OK     = 5.67 Meg"));
    EXPECT_EQ(form.LeftResultLabel->text(), QStringLiteral("  OK     = 30.12 Meg"));
    EXPECT_EQ(form.RightResultLabel->text(), QStringLiteral("  OK     = 45.45 Meg"));
    EXPECT_EQ(form.WristLoLabel->text(), QStringLiteral(" .75 Meg"));
    EXPECT_EQ(form.WristHiLabel->text(), QStringLiteral(" 10 Meg"));
    EXPECT_EQ(form.FootHiLabel->text(), QStringLiteral("100 Meg"));
    EXPECT_EQ(form.InsTitleLabel->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.InsLabel->text(),
              QStringLiteral("Readings OK thank you.  Please press the Enter key or click on Cancel."));
    EXPECT_EQ(BackColor(*form.InsLabel), QColor(0, 255, 0));
    EXPECT_EQ(BackColor(*form.InsTitleLabel), QColor(0, 255, 0));
    EXPECT_EQ(t.ui.beeps(), 0);
    EXPECT_FALSE(cartoon.isVisible());
    EXPECT_FALSE(press.isVisible());
    // Tester text is taken again, not judged.
    EXPECT_EQ(t.program.test.AcceptTesterInput, 1);

    EXPECT_EQ(logLines(), QStringList{oskarLogStart + QStringLiteral("09:00:01, Wok, Lok, Rok, 05.67, 30.12, 45.45")});
    ASSERT_EQ(t.printer.documents().size(), 1u);
    EXPECT_EQ(t.printer.documents().front().lines().at(2), QStringLiteral("Name:Oskar Lind OK"));

    // The result stays five seconds, then the window closes.
    t.clock.advance(4999);
    EXPECT_TRUE(form.isVisible());
    t.clock.advance(1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(t.program.test.AcceptTesterInput, 0);
    EXPECT_EQ(t.program.test.TestWindowClosed, -1);
    EXPECT_EQ(t.program.test.LastTestWindowClose, t.clock.now());
    EXPECT_TRUE(window.centralWidget()->isEnabled());
    // A reply came: no exit line.
    EXPECT_EQ(logLines().size(), 1);
    // The keep-alive must stop as well as the close timer, or it would go on writing to the port
    // after the window has gone.
    EXPECT_EQ(t.clock.runningTimerCount(), 0);
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(TestWindowsTest, ASimulatedTestRunsEndToEndWithoutATester)
{
    Settings& s = t.program.settings;
    s.Simulation = -1;
    s.TagType = 2;
    s.LogExitTime = -1;
    start();
    ASSERT_TRUE(sim.isVisible());
    EXPECT_EQ(sim.windowTitle(), QStringLiteral("Simulate Test Button Press"));
    EXPECT_EQ(sim.WristText->text(), QStringLiteral("5.67"));
    // With simulation on, the port must stay untouched; it is checked again after the judgment, so
    // no verdict byte or pulse goes out either.
    EXPECT_TRUE(t.serialPorts.ports().front()->timeline().empty());

    // 40.45 lies inside the foot limits of the simulated reply, 00.75 to 50.00, so the right foot
    // is judged OK.
    sim.RightText->setText(QStringLiteral("40.45"));
    sim.SimulateBut->click();
    EXPECT_FALSE(sim.isVisible());
    EXPECT_EQ(form.RSinLabel->text(),
              QStringLiteral("W=05.67M=OK, L=30.12M=--, R=40.45M=--, 00.50M<W<10.00M, 00.75M<F<50.00M"));
    // Both straps are required: the feet are judged although the switch measured the wrist.
    EXPECT_EQ(form.RightResultLabel->text(), QStringLiteral("  OK     = 40.45 Meg"));
    // The limit follows the reply: 00.50M<W becomes .5 Meg here, where the tester's reply in the
    // test above gave .75 Meg.
    EXPECT_EQ(form.WristLoLabel->text(), QStringLiteral(" .5 Meg"));
    EXPECT_EQ(form.InsTitleLabel->text(), QStringLiteral("OK"));
    // The time is still 09:00:00 because the simulated judgment has no pulse that would move the
    // clock.
    EXPECT_EQ(logLines(), QStringList{oskarLogStart + QStringLiteral("09:00:00, Wok, Lok, Rok, 05.67, 30.12, 40.45")});
    ASSERT_EQ(t.printer.documents().size(), 1u);
    EXPECT_EQ(t.printer.documents().front().lines(),
              (QStringList{"ESD FOOTWEAR TEST", "   PASS", "09:00:00 12/15/26", "Oskar Lind", "", ""}));
    EXPECT_TRUE(t.serialPorts.ports().front()->timeline().empty());

    t.clock.advance(5000);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(sim.isVisible());
    // LogExitTime is on, yet closing adds no second line, since this test was judged.
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(TestWindowsTest, AFailureShowsThePicturesAndPreparesARetest)
{
    t.program.settings.Simulation = -1;
    start();
    // Selects the foot measurement. The left value 0.3 is under the lower foot limit of 0.75 and
    // 30 is within the range, so the left foot alone fails.
    sim.FootOption->setChecked(true);
    sim.LeftText->setText(QStringLiteral("0.3"));
    sim.RightText->setText(QStringLiteral("30"));
    sim.SimulateBut->click();

    EXPECT_EQ(form.InsTitleLabel->text(), QStringLiteral("Left Foot Low"));
    EXPECT_EQ(form.InsLabel->text(), QStringLiteral("Left heel is low.  Check and try again."));
    EXPECT_EQ(BackColor(*form.InsLabel), QColor(255, 0, 0));
    EXPECT_EQ(form.InsLabel->font().pointSizeF(), 12);
    EXPECT_EQ(t.ui.beeps(), 9);
    EXPECT_EQ(form.LeftResultLabel->text(), QStringLiteral("**LOW** = .3 Meg"));
    EXPECT_TRUE(cartoon.isVisible());
    EXPECT_TRUE(press.isVisible());
    EXPECT_TRUE(sim.isVisible());
    // The reading must not count as done after a failure, so that the next reply can be judged
    // while the window stays open.
    EXPECT_EQ(t.program.test.ReadingDone, 0);
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_TRUE(t.printer.documents().empty());

    // Only the left foot blinks, starting with its OK picture.
    EXPECT_FALSE(cartoon.ImageLOK->isHidden());
    t.clock.advance(500);
    EXPECT_FALSE(cartoon.ImageLOK->isHidden());
    t.clock.advance(500);
    EXPECT_TRUE(cartoon.ImageLOK->isHidden());
    EXPECT_FALSE(cartoon.ImageLLO->isHidden());
    EXPECT_FALSE(cartoon.ImageWOK->isHidden());
    EXPECT_FALSE(cartoon.ImageROK->isHidden());

    // No new reply within the retest time: the window closes three seconds after the judgment.
    t.clock.advance(1999);
    EXPECT_TRUE(form.isVisible());
    t.clock.advance(1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(cartoon.isVisible());
}

TEST_F(TestWindowsTest, TheVerdictByteLeavesBeforeTheJudgedLabelsTheInstructionAndTheLogLine)
{
    start();
    const QString failReply = ReplyLine("05.67", "OK", "00.10", "LO", "45.45");
    QStringList seenAtTheByte;
    // The observer runs at the moment of writing, so it records what the operator could see when
    // the byte left. It keeps the first single-byte write and ignores later ones.
    tester().setWriteObserver([&](const QByteArray& bytes) {
        if (bytes.size() == 1 && seenAtTheByte.isEmpty())
            seenAtTheByte = {form.LeftResultLabel->text(), form.InsTitleLabel->text(),
                             QString::number(logLines().size()), cartoon.isVisible() ? "pictures" : "none"};
    });
    // Taken before the reply arrives. "0" and "none" stand for an empty log and for pictures that
    // are not showing.
    const QStringList before{form.LeftResultLabel->text(), form.InsTitleLabel->text(), "0", "none"};
    tester().receive(failReply.toLatin1());
    // The observer refers to local variables, so it is removed before they go out of scope.
    tester().setWriteObserver({});

    EXPECT_EQ(seenAtTheByte, before);
    // The timeline was not cleared here, so the verdict is looked for as the last byte written. It
    // is 0xF8 for this failure, against 0xFF for a pass.
    EXPECT_EQ(tester().written().right(1), QByteArray(1, char(0xF8)));
    // Then the window's work, as before.
    EXPECT_EQ(form.InsTitleLabel->text(), QStringLiteral("Left Foot Low"));
    EXPECT_NE(form.LeftResultLabel->text(), before.front());
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_TRUE(cartoon.isVisible());
    EXPECT_EQ(tester().lastDtrLowTime(), 218);
}

TEST_F(TestWindowsTest, ACommunicationFailureSendsNothingAndAsksForARetest)
{
    start();
    tester().clearTimeline();
    tester().receive(passReply.left(40).toLatin1());
    // The reply stops after 40 characters, and 2000 ms of silence make it a communication failure.
    // The retest time of 3 s is longer, so the window is still open by then.
    t.clock.advance(2000);
    // Four keep-alives would fit into these 2000 ms, so the empty output also shows that they stop
    // once a reply has begun.
    EXPECT_TRUE(tester().written().isEmpty());
    EXPECT_EQ(form.InsTitleLabel->text(), QStringLiteral("Communications failure"));
    EXPECT_EQ(form.WristResultLabel->text(), QStringLiteral("    -    "));
    EXPECT_EQ(t.ui.beeps(), 9);
    EXPECT_FALSE(cartoon.isVisible());
    EXPECT_TRUE(press.isVisible());
    EXPECT_EQ(logLines(), QStringList{oskarLogStart + QStringLiteral("09:00:02, ComFail,  *,  *,  *,  *,  *")});

    // The retest judges the next reply afresh.
    tester().receive(passReply.toLatin1());
    EXPECT_EQ(form.InsTitleLabel->text(), QStringLiteral("OK"));
    // One line for the failure and one for the pass. The 40 characters left from the first reply
    // must not be joined to the second, or it could not be read.
    EXPECT_EQ(logLines().size(), 2);
}

// Every Chinese text of the table ends in CR LF; the windows show each on one
// line, the instruction put together from three of them included.
TEST_F(TestWindowsTest, ChineseTextsAreShownWithoutTheirLineBreaks)
{
    Settings& s = t.program.settings;
    s.LanguageOffset = 400;
    s.ChineseMode = -1;
    s.Simulation = -1;
    // Guards the helper below, which cuts two characters from the end on the assumption that they
    // are CR LF.
    ASSERT_TRUE(t.program.text(104).endsWith(u"\r\n"));
    start();
    // The expected display text: the table's text without its final CR LF.
    const auto shown = [this](int id) { return t.program.text(id).chopped(2); };
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label104"))->text(), shown(104));
    // Only a leading "&" is dropped; the Chinese caption marks its shortcut inside.
    EXPECT_EQ(form.CancelButton->text(), shown(144));
    EXPECT_EQ(form.InsLabel->text(),
              shown(166) + QStringLiteral(", ") + shown(167) + QStringLiteral(", ") + shown(169) + u'.');
    EXPECT_EQ(form.WristUsedLabel->text(), shown(113));
    EXPECT_EQ(press.Label169->text(), shown(169));

    sim.FootOption->setChecked(true);
    sim.LeftText->setText(QStringLiteral("0.3"));
    sim.RightText->setText(QStringLiteral("30"));
    sim.SimulateBut->click();
    EXPECT_EQ(form.InsTitleLabel->text(), shown(128));
    EXPECT_EQ(form.InsLabel->text(), shown(132));
    // Sweeps the labels of the window, so one that is filled without removing the line break is
    // caught although no check above names it.
    for (const QLabel* label : form.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(u'\n')) << label->objectName().toStdString();
}

// The prompt opens where the names list was clicked and the pictures over it after
// a failure: neither takes the keys from the test window, so Esc still closes it.
TEST_F(TestWindowsTest, TheButtonPromptAndThePicturesLeaveTheKeysToTheTestWindow)
{
    start();
    // Activation is handled through queued events, so they must run before the active window is
    // asked for.
    QCoreApplication::processEvents();
    ASSERT_TRUE(press.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &form);

    tester().receive(ReplyLine("00.10", "LO", "30.12", "OK", "45.45").toLatin1());
    QCoreApplication::processEvents();
    ASSERT_TRUE(cartoon.isVisible());
    ASSERT_TRUE(press.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &form);
    // The casts give both windows one element type, which the braced list needs. windowHandle() is
    // null until a native window exists, which is why both are asserted visible first.
    for (const QWidget* companion : {static_cast<const QWidget*>(&press), static_cast<const QWidget*>(&cartoon)})
        EXPECT_TRUE(companion->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
            << "a click on it takes no focus: " << companion->objectName().toStdString();
    // ASSERT, because the next line dereferences the focus widget.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    PressKey(*QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// With the simulator on, on the screen the test points have: the simulator below
// the test window and the result pictures, frames (or a title bar's allowance) included.
TEST_F(TestWindowsTest, WithTheSimulatorOnTheTestWindowsCoverNoneOfEachOther)
{
    t.program.settings.Simulation = -1;
    start();
    // The screens are passed in, so the result does not depend on the display of the machine
    // running the tests. The pictures' place is checked although nothing has failed yet.
    for (const QRect& screen : {QRect(0, 0, 1280, 1024), QRect(0, 0, 1920, 1080)}) {
        sim.placeOn(screen);
        const QRect testWindow = FrameOnScreen(form);
        const QRect pictures = FrameOnScreen(cartoon);
        const QRect simulator = FrameOnScreen(sim);
        EXPECT_FALSE(simulator.intersects(testWindow));
        EXPECT_FALSE(simulator.intersects(pictures));
        EXPECT_FALSE(testWindow.intersects(pictures));
        EXPECT_TRUE(screen.contains(simulator));
    }
}

TEST_F(TestWindowsTest, ClosingBeforeAnyReplyLogsTheExitAndDropsDtrForOfflineTesting)
{
    t.program.settings.LogExitTime = -1;
    t.program.settings.AllowOfflineTesting = -1;
    start();
    t.clock.advance(19999);
    EXPECT_TRUE(form.isVisible());
    t.clock.advance(1);
    EXPECT_FALSE(form.isVisible());
    // The time-out of 20 s is visible in the log time: the test began at 09:00:00 and the exit
    // line reads 09:00:20.
    EXPECT_EQ(logLines(), QStringList{oskarLogStart + QStringLiteral("09:00:20, Out,  *,  *,    *,    *,    *")});
    EXPECT_EQ(t.program.test.LoggingExit, -1);
    EXPECT_FALSE(tester().dtr());
}

TEST_F(TestWindowsTest, AReplyThatStopsArrivingClosesTheWindowAfterTheRetestTimeUnjudged)
{
    t.program.settings.LogExitTime = -1;
    // With 1 s the retest time runs out before the 2 s of silence that would make this a
    // communication failure, so nothing is judged.
    t.program.settings.SecondsToRetest = 1;
    start();
    tester().receive(passReply.left(50).toLatin1());
    t.clock.advance(1000);
    EXPECT_FALSE(form.isVisible());
    // LogExitTime is on, yet no exit line is written: characters that have arrived are enough to
    // suppress it, even if the reply was never complete.
    EXPECT_TRUE(logLines().isEmpty());
}

// Every rule that arms the close timer, each on a fresh test point: when the
// window closes, counted from the start of the event or from its end (a
// judgment's verdict pulse and a dialog take time), and whether the button
// prompt is showing meanwhile. Retest 3 s, stay 5 s, time-out 20 s.
TEST(TestWindowCloseTimer, EachEventArmsTheCloseTimerByItsRule)
{
    // setUp runs before the window opens, event after it. closesAfter counts in milliseconds from
    // the end of the event, or from its start if fromEventEnd is false. promptShown is checked
    // right after the event.
    struct Case {
        const char* name;
        std::function<void(TestPoint&)> setUp;
        std::function<void(TestPoint&)> event;
        bool fromEventEnd;
        qint64 closesAfter;
        bool promptShown;
    };
    // Rows without a step need a real function here, since calling an empty std::function throws.
    const auto nothing = [](TestPoint&) {};
    // The inner lambda copies the text, because it is called long after the parameter of the outer
    // one has gone.
    const auto receive = [](const QString& text) {
        return [text](TestPoint& p) { p.tester().receive(text.toLatin1()); };
    };
    const auto noMonitor = [](qint16 flag) {
        return [flag](TestPoint& p) { p.t.program.settings.NoMonitorFlag = flag; };
    };
    // clang-format off
    const Case cases[] = {
        {"no reply: the test time-out from the load", nothing, nothing, true, 20000, true},
        {"a reply that stops arriving: the retest time from its last characters",
         [](TestPoint& p) { p.t.program.settings.SecondsToRetest = 1; },
         [](TestPoint& p) {
             // The second piece comes 500 ms after the first. If the timer were not started again,
             // the window would close 500 ms after the event instead of the 1000 ms expected.
             p.tester().receive(passReply.left(20).toLatin1());
             p.t.clock.advance(500);
             p.tester().receive(passReply.mid(20, 20).toLatin1());
         },
         true, 1000, true},
        {"pass, NoMonitorFlag 0: the good-reading stay from the judgment", nothing, receive(passReply), true, 5000,
         false},
        {"pass, another NoMonitorFlag: the retest time as the reply's arrival set it", noMonitor(2),
         receive(passReply), false, 3000, false},
        {"pass, NoMonitorFlag -1: a retest", noMonitor(-1), receive(passReply), true, 3000, true},
        {"a failure: a retest", nothing, receive(ReplyLine("12.00", "HI", "30.12", "OK", "45.45")), true, 3000, true},
        {"a communication failure: a retest", nothing,
         [](TestPoint& p) {
             p.tester().receive(passReply.left(40).toLatin1());
             p.t.clock.advance(2000);
         },
         true, 3000, true},
        {"the leave editor: the full time-out from its end",
         [](TestPoint& p) {
             p.t.program.settings.AllowVacationChange = -1;
             p.t.program.settings.VacationPassword = HashPassword(QStringLiteral("Tulip"));
             // Replaces the real editor with one that takes 60 s, three times the time-out, so a
             // close timer left running would fire during it.
             p.form.showLeaveEditor = [&p] { p.t.clock.advance(60000); };
         },
         [](TestPoint& p) {
             // Leaves 5 s of the first time-out, so the 20 s expected afterwards can only come
             // from a fresh start of the timer.
             p.t.clock.advance(15000);
             p.t.ui.answerPassword(QStringLiteral("Tulip"));
             p.form.VacationBut->click();
             // Taking the texts also empties the record, which lets the check at the end of the
             // loop find that nothing more was shown.
             EXPECT_EQ(p.t.ui.takeShownTexts(), QStringList({QStringLiteral("Please enter employee password.")}));
         },
         true, 20000, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPoint p;
        c.setUp(p);
        p.start();
        const qint64 begin = p.t.clock.elapsed();
        c.event(p);
        const qint64 end = p.t.clock.elapsed();
        EXPECT_EQ(p.press.isVisible(), c.promptShown);
        // For the pass with NoMonitorFlag 2 the count runs from the reply's arrival: a pulse of 41
        // ms has already used part of the 3000, so 2959 ms remain.
        const qint64 due = (c.fromEventEnd ? end : begin) + c.closesAfter;
        // The due time must lie after the event, or the next advance would be given a negative
        // amount.
        ASSERT_GT(due, end);
        p.t.clock.advance(due - 1 - end);
        EXPECT_TRUE(p.form.isLoaded());
        p.t.clock.advance(1);
        EXPECT_FALSE(p.form.isLoaded());
        // The prompt closes with the window.
        EXPECT_FALSE(p.press.isVisible());
        EXPECT_TRUE(p.t.ui.takeShownTexts().isEmpty());
    }
}

TEST_F(TestWindowsTest, ANewTestWhileAWindowIsOpenClosesItAndWaitsForTheNextReply)
{
    start();
    t.program.employees.CurrentEmployee = 2;
    // The first window is still open here; start() has to close it before the next employee's test
    // is set up.
    start();
    EXPECT_TRUE(form.isLoaded());
    EXPECT_NE(form.NameLabel->text(), QStringLiteral("Lind, Oskar"));
    EXPECT_TRUE(press.isVisible());
    EXPECT_EQ(t.program.test.AcceptTesterInput, 1);
    tester().receive(passReply.toLatin1());
    EXPECT_EQ(form.InsTitleLabel->text(), QStringLiteral("OK"));
    // The test that was cut short leaves no line; the one entry is the judged test.
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(TestWindowsTest, ClosingKeysAndTheOnesThatDoNotClose)
{
    start();
    const std::pair<int, Qt::KeyboardModifiers> staying[] = {
        {Qt::Key_Tab, Qt::NoModifier},
        {Qt::Key_F2, Qt::NoModifier},
        {Qt::Key_5, Qt::KeypadModifier},
        {Qt::Key_Shift, Qt::ShiftModifier},
    };
    // The window is not opened again between these keys, so each one has to leave it loaded for
    // the next.
    for (const auto& [key, modifiers] : staying) {
        PressKey(*form.CancelButton, key, modifiers);
        EXPECT_TRUE(form.isLoaded()) << key;
    }
    PressKey(*form.CancelButton, Qt::Key_Escape);
    EXPECT_FALSE(form.isLoaded());

    start();
    // An ordinary letter closes the window just as Esc does. Each closing key needs a new start(),
    // because the one before has ended the test.
    PressKey(*form.CancelButton, Qt::Key_K);
    EXPECT_FALSE(form.isLoaded());
    start();
    form.CancelButton->click();
    EXPECT_FALSE(form.isLoaded());
}

TEST_F(TestWindowsTest, F1RenamesTheRecordAndClosesTheWindow)
{
    t.program.settings.UnknownIdFlags = 5;
    start();
    // The answers are queued in the order of the questions: first whether to change the name, then
    // the new name.
    t.ui.answerMessageBox(MessageResult::Yes);
    t.ui.answerInput(QStringLiteral("Odile Brandt"));
    PressKey(*form.CancelButton, Qt::Key_F1);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList({QStringLiteral("Do you want to change this name?"),
                           QStringLiteral("Please enter your name (Odile Brandt).\r\nThen press the enter key.")}));
    EXPECT_FALSE(form.isLoaded());
    // The name is typed with the first name in front and stored with the last name in front,
    // followed by a comma.
    EXPECT_EQ(t.employee(1).EmployeeFullName, QStringLiteral("Brandt, Odile"));
}

TEST_F(TestWindowsTest, AClosingAskedForDuringTheVerdictPulseWaitsForTheOutcomeSteps)
{
    start();
    tester().clearTimeline();
    // Cancel pressed 20 ms into the verdict signal, the next badge's close too.
    t.clock.schedule(20, [this] {
        form.CancelButton->click();
        windows.closeTestWindow();
    });
    tester().receive(passReply.toLatin1());
    EXPECT_EQ(tester().lastDtrLowTime(), 41);
    // The log line shows that the steps after the pulse still ran, and the window is closed by the
    // time receive() returns. No timer may be started again for it.
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(t.clock.runningTimerCount(), 0);
}

TEST_F(TestWindowsTest, ChangingThePasswordPausesTheCloseTimer)
{
    t.program.settings.AskPasswordEachTest = -1;
    start();
    EXPECT_TRUE(form.PasswordBut->isVisible());
    t.clock.advance(15000);
    // One answer for the new password and one for its confirmation.
    t.ui.answerPassword(QStringLiteral("Tulip"));
    t.ui.answerPassword(QStringLiteral("Tulip"));
    form.PasswordBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList({QStringLiteral("Enter the new Employee test password."),
                                                  QStringLiteral("Confirm the new Employee test password.")}));
    // Checked through VerifyPassword, so the test does not rely on the form in which the record
    // holds the password.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Tulip"), t.employee(1).EmployeePassword));
    // The full time-out counts again from the dialog's end.
    t.clock.advance(19999);
    EXPECT_TRUE(form.isLoaded());
    t.clock.advance(1);
    EXPECT_FALSE(form.isLoaded());
}

TEST_F(TestWindowsTest, TheLeaveButtonOpensTheLeaveEditorBehindTheVacationPassword)
{
    t.program.settings.AllowVacationChange = -1;
    start();
    EXPECT_TRUE(form.VacationBut->isVisible());
    // The main window gives the test window its leave editor.
    EXPECT_TRUE(form.VacationBut->isEnabled());
    // Ends the first test so that the password and the replacement editor are in place before the
    // window opens again.
    form.requestClose();

    // The editor opens behind the vacation password with the close timer stopped.
    t.program.settings.VacationPassword = HashPassword(QStringLiteral("Tulip"));
    int opened = 0;
    form.showLeaveEditor = [&] {
        ++opened;
        EXPECT_FALSE(form.LeaveFormTimer->isEnabled());
        t.clock.advance(60000);
    };
    start();
    ASSERT_TRUE(form.VacationBut->isEnabled());
    // A wrong password followed by Cancel in the message box must leave the editor closed and the
    // test window open for the second try.
    t.ui.answerPassword(QStringLiteral("Rose"));
    t.ui.answerMessageBox(MessageResult::Cancel);
    form.VacationBut->click();
    EXPECT_EQ(opened, 0);
    t.ui.answerPassword(QStringLiteral("Tulip"));
    form.VacationBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList({QStringLiteral("Please enter employee password."),
                                                  QStringLiteral("The password is incorrect.  Please try again."),
                                                  QStringLiteral("Please enter employee password.")}));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_TRUE(form.LeaveFormTimer->isEnabled());
}

TEST_F(TestWindowsTest, AnEmployeeWhoWearsNeitherStrapSeesTheSwitchLine)
{
    t.employee(1).WristRequired = 0;
    t.employee(1).FootRequired = 0;
    start();
    EXPECT_TRUE(press.Label166->isHidden());
    EXPECT_TRUE(press.Label167->isHidden());
    EXPECT_FALSE(press.Label168->isHidden());
    EXPECT_FALSE(press.Label169->isHidden());
    EXPECT_EQ(press.Label168->text(), QStringLiteral("Select rocker switch position"));
    EXPECT_EQ(press.windowTitle(), QStringLiteral("Press Button"));
    EXPECT_EQ(form.WristUsedLabel->text(), QStringLiteral("if switch"));
}

TEST_F(TestWindowsTest, EscapeInTheSimulatorClosesTheTestWindow)
{
    t.program.settings.Simulation = -1;
    start();
    // The key goes to the simulator's own button, yet it must end the test, and closing the test
    // window takes the simulator with it.
    PressKey(*sim.SimulateBut, Qt::Key_Escape);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(sim.isVisible());
}

// The test window's frame: fixed in size, no minimise, maximise or close box. A
// window manager that minimises it anyway gets it straight back; one that closes
// it ends the test as Cancel does, with the exit line.
TEST_F(TestWindowsTest, TheTestWindowHasAFixedFrameComesBackWhenMinimisedAndClosesAsCancel)
{
    t.program.settings.LogExitTime = -1;
    start();
    ASSERT_TRUE(form.isVisible());
    const Qt::WindowFlags flags = form.windowFlags();
    // CustomizeWindowHint turns off the default title bar buttons, so the frame has just what the
    // flags name.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());

    form.showMinimized();
    // The change of window state is handled through events, so they must run before the window can
    // be seen to have come back.
    QApplication::processEvents();
    EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(form.isVisible());

    form.close();
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().front().startsWith(oskarLogStart)) << logLines().front().toStdString();
    // The exit line is expected because LogExitTime is on and no reply came before the close.
    EXPECT_TRUE(logLines().front().contains(QStringLiteral(", Out,")));
}

} // namespace
