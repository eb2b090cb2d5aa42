// The test point end to end through the main window as started: an employee identifies
// by the badge reader, the entry box or the names list, the test window opens, the
// tester's reply is judged and LOG.TXT gets the line.

#include "StartedNameForm.h"
#include "mainwindow/BadgeReaderPort.h"
#include "teststation/forms/RS232Form.h"
#include "teststation/forms/TestWindows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>

namespace {

const QByteArray passReply = "W=05.67M=OK, L=30.12M=OK, R=45.45M=OK, 00.75M<W<10.00M, 00.75M<F<99.98M";
const QString passedReadings = QStringLiteral(", Wok, Lok, Rok, 05.67, 30.12, 45.45");

void SendMouse(QWidget& widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void SendKey(QWidget& widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

// A test point started with its tester on port 1 and, for reader types 2 to 5, its
// badge reader on port 2, over the three employees Berg, Lind and Moreau.
class IdentificationEndToEnd : public testing::Test {
protected:
    void start(const std::function<void(Settings&)>& change)
    {
        t.writeSettings([&change](Settings& s) {
            s.ComboComport = 1;
            s.ProximityComport = 2;
            s.GoodReadingSeconds = 5;
            change(s);
        });
        ASSERT_EQ(LoadWindow(t, running), StartUpOutcome::Running);
        EXPECT_TRUE(t.ui.takeShownTexts().isEmpty());
        ASSERT_NE(t.serialPorts.openedPort(1), nullptr);
    }

    FakeSerialPort& tester() { return *t.serialPorts.openedPort(1); }
    FakeSerialPort& reader() { return *t.serialPorts.openedPort(2); }
    RS232Form& testWindow() { return window.testWindows().testWindow(); }

    QStringList logLines() const
    {
        return QString::fromUtf8(t.readFile(QStringLiteral("LOG.TXT"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The open test window is the employee's; the tester passes them, the line is
    // logged, and the window closes after its stay.
    void testPasses(const QString& fullName, const QString& logStart)
    {
        ASSERT_TRUE(testWindow().isVisible());
        EXPECT_EQ(testWindow().NameLabel->text(), fullName);
        EXPECT_EQ(t.program.test.AcceptTesterInput, 1);
        const qsizetype logged = logLines().size();
        tester().receive(passReply);
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), logged + 1);
        EXPECT_TRUE(lines.back().startsWith(logStart)) << lines.back().toStdString();
        EXPECT_TRUE(lines.back().endsWith(passedReadings)) << lines.back().toStdString();
        t.clock.advance(5000);
        EXPECT_FALSE(testWindow().isVisible());
        EXPECT_EQ(t.program.test.AcceptTesterInput, 0);
    }

    TestProgram t;
    RunningProgram running{t.program};
    Devices& devices = running.devices;
    NameForm& window = running.window;
};

} // namespace

TEST_F(IdentificationEndToEnd, ABadgeOnTheReaderPortStartsTheTestAndAnotherBadgeEndsIt)
{
    start([](Settings& s) {
        s.BarCodeFlag = 4;
        s.EmployeeSelectionType = 2;
    });
    ASSERT_NE(t.serialPorts.openedPort(2), nullptr);
    EXPECT_EQ(reader().lineSettings(), QStringLiteral("9600,n,8,1"));

    // The frame comes in two pieces; the first waits in the entry box.
    reader().receive("50");
    reader().receive("02\r\n");
    EXPECT_TRUE(window.NameOrIDTextN->text().isEmpty());
    ASSERT_TRUE(testWindow().isVisible());
    EXPECT_EQ(testWindow().NameLabel->text(), QStringLiteral("Lind, Oskar"));

    // Another badge during the test closes that window and starts the next one.
    reader().receive("5001\r\n");
    ASSERT_TRUE(testWindow().isVisible());
    EXPECT_EQ(testWindow().NameLabel->text(), QStringLiteral("Berg, Anna"));
    testPasses(QStringLiteral("Berg, Anna"), QStringLiteral("Berg, Anna          , 100-1001           , 12-15-2026, "));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(IdentificationEndToEnd, ATypedIdInTheEntryBoxStartsTheTest)
{
    start([](Settings& s) { s.EmployeeSelectionType = 3; });
    ASSERT_FALSE(window.NameOrIDTextN->isHidden());
    window.NameOrIDTextN->setText(QStringLiteral(" 2001 "));
    SendKey(*window.NameOrIDTextN, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(window.NameOrIDTextN->text().isEmpty());
    testPasses(QStringLiteral("Moreau, Claire"),
               QStringLiteral("Moreau, Claire      , 200-2001           , 12-15-2026, "));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(IdentificationEndToEnd, TheNamesListStartsTheTestByMouseAndByTypedLineAndEnter)
{
    start([](Settings& s) { s.EmployeeSelectionType = 0; });
    ASSERT_FALSE(window.List1N->isHidden());

    // A double click on the third line: its first release starts the test, and the rest
    // of it reaches a main window that the test window has disabled.
    t.writeFile(QStringLiteral("SYNCH.BAT"), "exit 0\n");
    QWidget& lines = *window.List1N->viewport();
    const QPoint third = window.List1N->visualRect(window.List1N->model()->index(2, 0)).center();
    SendMouse(lines, QEvent::MouseButtonPress, third, Qt::LeftButton);
    SendMouse(lines, QEvent::MouseButtonRelease, third, Qt::NoButton);
    SendMouse(lines, QEvent::MouseButtonDblClick, third, Qt::LeftButton);
    SendMouse(lines, QEvent::MouseButtonRelease, third, Qt::NoButton);
    EXPECT_EQ(t.processes.launches().size(), 1u) << "one test started";
    testPasses(QStringLiteral("Moreau, Claire"),
               QStringLiteral("Moreau, Claire      , 200-2001           , 12-15-2026, "));

    // The line number typed, then Enter (not the instant the window closed, which
    // would be the Enter that closed it).
    t.clock.advance(1000);
    SendKey(*window.List1N, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(t.program.namesList.selectedRow(), 1);
    SendKey(*window.List1N, Qt::Key_Return, QStringLiteral("\r"));
    testPasses(QStringLiteral("Lind, Oskar"), QStringLiteral("Lind, Oskar         , 100-1002           , 12-15-2026, "));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(IdentificationEndToEnd, AnUnknownBadgeIsEnrolledWithTheAnsweredNameAndTests)
{
    start([](Settings& s) {
        s.BarCodeFlag = 4;
        s.EmployeeSelectionType = 2;
        s.UnknownIdFlags = 1 | 2;
        s.DefaultWorkGroup = QStringLiteral("300");
    });
    t.ui.answerMessageBox(MessageResult::Yes);
    t.ui.answerInput(QStringLiteral("nora holm"));
    t.ui.answerMessageBox(MessageResult::Yes);
    reader().receive("7777\r");
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{"The badge number 7777 was not found.\r\nAdd it to the list?",
                           "Please enter your name (Brandt, Odile Ann).\r\nThen press the enter key.",
                           "Is Holm, Nora correct?"}));
    EXPECT_EQ(t.program.employees.EmployeeCount, 4);
    EXPECT_TRUE(t.readFile(QStringLiteral("NAMES.TXT")).contains("Holm, Nora,          300-7777,"));
    testPasses(QStringLiteral("Holm, Nora"), QStringLiteral("Holm, Nora          , 300-7777           , 12-15-2026, "));

    // Known from now on: the next scan asks nothing.
    reader().receive("7777\r");
    testPasses(QStringLiteral("Holm, Nora"), QStringLiteral("Holm, Nora          , 300-7777           , 12-15-2026, "));
    EXPECT_TRUE(t.ui.nothingShown());
}
