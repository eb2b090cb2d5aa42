/*
 * Sends keys, clicks and mouse events to the handlers of the names list and checks the selected
 * line and the tests started. Typed digits and letters build up separately in MainWindowState and
 * move the selection; Enter, mouse up and double click then ask the host to start the test, which
 * it records as a row in testedRows. Typed lines count from 1 and rows from 0. Whether Enter
 * counts also depends on the time and the flags left by the last test window, so the fixture puts
 * that closing well into the past.
 */
#include "mainwindow/NamesListHandlers.h"

#include "IdentificationFixture.h"
#include "mainwindow/MainWindowState.h"
#include "platform/Clock.h"
#include "settings/NamesFileMaintenance.h"

namespace {

using Shown = ScriptedUserInterface::Shown;

// The press handler receives character codes, so these are the ASCII codes for carriage return and
// backspace.
constexpr int Enter = 13;
constexpr int Backspace = 8;

class NamesListHandlersTest : public IdentificationFixture {
protected:
    // A minute is far beyond the 0.1 s in which Enter is swallowed, so the other tests can press
    // Enter freely.
    NamesListHandlersTest() { program.test.LastTestWindowClose = t.clock.now().addSecs(-60); }

    void employees(int count)
    {
        // Numbers are padded to three digits, as in Name001, so that the order of the texts is
        // also the order of the numbers.
        for (int row = 0; row < count; ++row)
            addEmployee(QStringLiteral("Name%1").arg(row + 1, 3, 10, QChar(u'0')), "A", "1-" + QString::number(row),
                        QString::number(row));
        // Must follow the additions, because the handlers select lines of the list and not rows of
        // the table.
        FillNamesList(program);
    }

    // The keys typed, then the selected line (from 1; 0 for none).
    int type(const QString& keys)
    {
        // One call for each character, so every key meets the state left by the one before. With
        // no selection, row -1 is returned as 0.
        for (const QChar key : keys)
            List1N_KeyPress(program, state, host, key.unicode());
        return program.namesList.selectedRow() + 1;
    }

    MainWindowState state;
};

} // namespace

TEST_F(NamesListHandlersTest, TypedDigitsChooseTheLineWhileTheNumberCanStillNameOne)
{
    employees(250);
    EXPECT_EQ(type("2"), 2);
    // The digit is appended: 2 * 10 + 5 = 25, and the next key gives 250, just the last line.
    EXPECT_EQ(type("5"), 25);
    EXPECT_EQ(type("0"), 250);
    // Starts a new number; otherwise the next digit would be appended to 250.
    state.TypedLineNumber = 0;
    EXPECT_EQ(type("26"), 26);
    EXPECT_EQ(type("0"), 26) << "260 could name no line";
    EXPECT_EQ(state.TypedLineNumber, 26);
    state.TypedLineNumber = 0;
    program.namesList.setSelectedRow(9);
    EXPECT_EQ(type("0"), 10) << "0 first selects nothing";
    EXPECT_EQ(state.TypedLineNumber, 0);
}

TEST_F(NamesListHandlersTest, BackspaceTakesTheLastDigitOrLetterBack)
{
    employees(17);
    EXPECT_EQ(type("17"), 17);
    // Backspace turns 17 into 1, and the 5 then makes 15.
    EXPECT_EQ(type(QString(QChar(Backspace)) + "5"), 15);
    EXPECT_EQ(state.TypedLineNumber, 15);
}

TEST_F(NamesListHandlersTest, TypedLettersChooseTheFirstNameThatBeginsWithThem)
{
    addEmployee("Berg", "Anna", "1-1", "1");
    addEmployee("SMITH", "John", "1-2", "2");
    addEmployee("Smith", "Jane", "1-3", "3");
    addEmployee("Smythe", "Jo", "1-4", "4");
    FillNamesList(program);
    EXPECT_EQ(type("sm"), 2);
    EXPECT_EQ(type("y"), 4);
    EXPECT_EQ(type("q"), 4) << "a letter that matches nobody keeps the selection";
    // The unmatched letter still joins the text, so it has to be taken back before further letters
    // can match.
    EXPECT_EQ(state.TypedNameText, QStringLiteral("smyq"));
    EXPECT_EQ(type(QString(QChar(Backspace))), 4);
    EXPECT_EQ(state.TypedNameText, QStringLiteral("smy"));
    // Digits and letters build up apart.
    EXPECT_EQ(type("1"), 1);
    EXPECT_EQ(state.TypedNameText, QStringLiteral("smy"));
}

TEST_F(NamesListHandlersTest, ClickTakesTheLineAndMouseUpStartsItsTest)
{
    employees(3);
    state.TypedNameText = QStringLiteral("na");
    program.namesList.setSelectedRow(1);
    // A click only makes the line the current employee. The test waits for the mouse button to
    // come up.
    List1N_Click(program);
    EXPECT_EQ(table.CurrentEmployee, 1);
    EXPECT_EQ(state.TypedNameText, QStringLiteral("na")) << "a click keeps the typing";
    EXPECT_TRUE(host.testedRows.empty());

    // The empty line after the last employee stands for the last employee.
    program.namesList.setSelectedRow(3);
    List1N_MouseUp(program, state, host);
    EXPECT_EQ(program.namesList.selectedRow(), 2);
    EXPECT_EQ(host.testedRows, std::vector<qint32>{2});
    // Starting a test ends the typing, so letters typed for the next person begin afresh.
    EXPECT_TRUE(state.TypedNameText.isEmpty());

    List1N_DblClick(program, state, host);
    EXPECT_EQ(host.testedRows, (std::vector<qint32>{2, 2}));
}

TEST_F(NamesListHandlersTest, NoLineOrNoEmployeeNamesNobody)
{
    FillNamesList(program);
    // A stale row from before: with an empty list none of the three events may start a test for
    // it.
    table.CurrentEmployee = 7;
    List1N_MouseUp(program, state, host);
    List1N_DblClick(program, state, host);
    type(QString(QChar(Enter)));
    employees(3);
    program.namesList.setSelectedRow(-1);
    List1N_MouseUp(program, state, host);
    EXPECT_TRUE(host.testedRows.empty());
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(NamesListHandlersTest, AnEmployeeExpiredTodayIsRefusedByEachEventInItsForm)
{
    employees(3);
    setLeaveToday(1, u'X');
    program.namesList.setSelectedRow(1);
    // A double click shows the refusal in the window that closes itself after 24 ticks, while
    // mouse up and Enter below each use a message box with OK.
    List1N_DblClick(program, state, host);
    std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Shown::Kind::ErrorWindow);
    EXPECT_EQ(shown[0].ticks, 24);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Sorry, your ID has expired, please see system administrator (leave status = X)."));
    List1N_MouseUp(program, state, host);
    type(QString(QChar(Enter)));
    shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 2u);
    for (const Shown& box : shown) {
        EXPECT_EQ(box.kind, Shown::Kind::MessageBox);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
    }
    EXPECT_TRUE(host.testedRows.empty());
}

TEST_F(NamesListHandlersTest, EnterRightAfterATestIsSwallowed)
{
    employees(3);
    program.namesList.setSelectedRow(1);
    // During a test Enter does nothing.
    program.test.AcceptTesterInput = 1;
    type(QString(QChar(Enter)));
    EXPECT_TRUE(host.testedRows.empty());
    program.test.AcceptTesterInput = 0;

    // Within 0.1 s of the test window closing, whatever the reader.
    program.test.LastTestWindowClose = t.clock.now().addMSecs(-99);
    type(QString(QChar(Enter)));
    EXPECT_TRUE(host.testedRows.empty());
    program.test.LastTestWindowClose = t.clock.now().addMSecs(-100);
    type(QString(QChar(Enter)));
    EXPECT_EQ(host.testedRows, std::vector<qint32>{1}) << "with the keyboard the first Enter counts";

    // With a badge reader the first Enter after a test window closed is the reader's.
    s.BarCodeFlag = 4;
    // The closing is still 100 ms back, so time no longer holds Enter up and only this flag can.
    program.test.TestWindowClosed = -1;
    type(QString(QChar(Enter)));
    EXPECT_EQ(host.testedRows.size(), 1u);
    // A released key ends the wait for the reader's Enter, so the next one is taken as the
    // person's own.
    List1N_KeyUp(program);
    type(QString(QChar(Enter)));
    EXPECT_EQ(host.testedRows.size(), 2u) << "a key released in between";
    program.test.TestWindowClosed = -1;
    // The q matches no name, so the selection stays where it was and Enter starts the same row
    // again.
    type(QStringLiteral("q") + QChar(Enter));
    EXPECT_EQ(host.testedRows.size(), 3u) << "another key pressed in between";
}
