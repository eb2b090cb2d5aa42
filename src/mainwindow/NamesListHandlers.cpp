/*
 * Turns clicks and keys in the names list into a current employee and, for a deliberate choice,
 * into a request for a test. Each path to a test goes through TakeSelection and then Admit, so the
 * row is settled before admission is asked for. Typing feeds two buffers in MainWindowState, a
 * line number and the beginning of a name, which only move the selection.
 */
#include "mainwindow/NamesListHandlers.h"

#include "core/Program.h"
#include "mainwindow/EmployeeLookup.h"
#include "mainwindow/MainWindowState.h"
#include "platform/Clock.h"
#include "platform/UserInterface.h"
#include "settings/TimedMessage.h"

namespace {

constexpr int EnterKey = 13;
constexpr int BackspaceKey = 8;
// An Enter this soon after a test window closed belongs to that test.
constexpr int EnterAfterTestMilliseconds = 100;

enum class Refusal { TimedMessage, MessageBox };

// CurrentEmployee := the selected line's employee; false when the line names none.
bool TakeSelection(Program& program)
{
    EmployeeTable& table = program.employees;
    NamesListModel& list = program.namesList;
    int index = list.selectedRow();
    // With 5 employees, a selection on row 7 is moved back to row 4, in the list as well. An empty
    // table skips this and leaves the decision to isValidRow.
    if (table.EmployeeCount > 0 && index >= table.EmployeeCount - 1) {
        index = table.EmployeeCount - 1;
        list.setSelectedRow(index);
    }
    if (!table.isValidRow(index))
        return false;
    table.CurrentEmployee = index;
    return true;
}

// Only expired leave is reported here, in the manner the event asks for; other outcomes get no
// message from this function.
void Admit(Program& program, IdentificationHost& host, Refusal refusal)
{
    if (AdmitEmployee(program, host) != Admission::LeaveExpired)
        return;
    if (refusal == Refusal::TimedMessage)
        ShowTimedMessage(program.platform.ui, LeaveExpiredText, 6);
    else
        program.platform.ui.messageBox(LeaveExpiredText, MessageButtons::Ok);
}

void ClearTyping(MainWindowState& state)
{
    state.TypedNameText.clear();
    state.TypedLineNumber = 0;
}

void Enter(Program& program, MainWindowState& state, IdentificationHost& host)
{
    const CurrentTest& test = program.test;
    if (test.AcceptTesterInput != 0)
        return;
    // With the window closed at 10:00:00.000, an Enter at 10:00:00.060 is dropped and one at
    // 10:00:00.150 goes on. The check comes before ClearTyping, so a dropped Enter leaves the
    // typed text as it was.
    if (test.LastTestWindowClose > program.platform.clock.now().addMSecs(-EnterAfterTestMilliseconds))
        return;
    ClearTyping(state);
    if (!TakeSelection(program))
        return;
    // A badge reader's Enter that closed the test window is not a new choice.
    if (test.TestWindowClosed != 0 && program.settings.BarCodeFlag != 0)
        return;
    Admit(program, host, Refusal::MessageBox);
}

void TypeDigit(Program& program, MainWindowState& state, int digit)
{
    const qint32 count = program.employees.EmployeeCount;
    // A digit is taken only while the number could still name a line.
    if (qint64(count) < qint64(state.TypedLineNumber) * 10)
        return;
    // With 25 employees, 2 then 5 selects row 24. 2 then 9 gives 29, which is kept but selects
    // nothing, and further digits are refused until Backspace or a clearing.
    state.TypedLineNumber = state.TypedLineNumber * 10 + digit;
    if (state.TypedLineNumber >= 1 && state.TypedLineNumber <= count)
        program.namesList.setSelectedRow(state.TypedLineNumber - 1);
}

void TypeNameCharacter(Program& program, MainWindowState& state, QChar character)
{
    state.TypedNameText += character;
    const EmployeeTable& table = program.employees;
    for (qint32 row = 0; row < table.EmployeeCount; ++row) {
        // The first match in table order wins. Without a match the selection stays and the text is
        // kept, so typing on cannot match either until Backspace shortens it.
        if (table[row].EmployeeFullName.startsWith(state.TypedNameText, Qt::CaseInsensitive)) {
            program.namesList.setSelectedRow(row);
            return;
        }
    }
}

} // namespace

void List1N_Click(Program& program)
{
    TakeSelection(program);
}

void List1N_DblClick(Program& program, MainWindowState& state, IdentificationHost& host)
{
    ClearTyping(state);
    if (TakeSelection(program))
        Admit(program, host, Refusal::TimedMessage);
}

void List1N_MouseUp(Program& program, MainWindowState& state, IdentificationHost& host)
{
    ClearTyping(state);
    if (TakeSelection(program))
        Admit(program, host, Refusal::MessageBox);
}

void List1N_KeyPress(Program& program, MainWindowState& state, IdentificationHost& host, int keyAscii)
{
    // Enter is exempt because Enter() still has to see the flag.
    if (keyAscii != EnterKey)
        program.test.TestWindowClosed = 0;
    if (keyAscii == BackspaceKey) {
        // Both buffers are shortened, whichever of them the last key fed, and the selection does
        // not move.
        state.TypedLineNumber /= 10;
        state.TypedNameText.chop(1);
    } else if (keyAscii == EnterKey) {
        Enter(program, state, host);
    } else if (keyAscii >= '0' && keyAscii <= '9') {
        TypeDigit(program, state, keyAscii - '0');
    } else if (keyAscii >= ' ' && keyAscii <= 0xFFFF) {
        TypeNameCharacter(program, state, QChar(char16_t(keyAscii)));
    }
}

void List1N_KeyUp(Program& program)
{
    program.test.TestWindowClosed = 0;
}
