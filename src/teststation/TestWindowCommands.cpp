/*
 * Translates key presses into window actions and carries out the two changes an employee can make
 * to the own record. A Qt key first becomes a key code, from which TestWindowKeyDown decides by
 * range, focus and modifiers. The password change and the rename both collect and check their
 * input completely before ChangeTestedEmployee touches the table. That function may apply a change
 * more than once, so the changes passed to it carry finished values and ask nothing.
 */
#include "teststation/TestWindowCommands.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/PasswordHash.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "settings/NamesChangeSaving.h"
#include "settings/NamesFile.h"
#include "settings/NamesFileFormat.h"
#include "settings/PasswordGate.h"
#include "settings/TimedMessage.h"

#include <Qt>

#include <functional>

namespace {

constexpr int firstClosingKey = 10;
constexpr int lastClosingKey = 90;
constexpr int keyF1 = 112;
constexpr qint16 renameBit = 4;
constexpr int noticeSeconds = 2;

// A prompt whose answer is not left as the entered password.
std::optional<QString> AskKeepingEnteredPassword(Program& program, const QString& question)
{
    const std::optional<QString> remembered = program.passwords.entered();
    const std::optional<QString> answer = PromptForPassword(program, question);
    program.passwords.enter(remembered);
    return answer;
}

// Makes the change to the tested employee and saves it; a change lost to another
// computer's rewrite of NAMES.TXT is made again on the employee as reloaded (found
// by ID and badge). The tested employee stays the current one.
void ChangeTestedEmployee(Program& program, const std::function<void(EmployeeRecord&)>& change)
{
    EmployeeTable& employees = program.employees;
    const qint32 tested = employees.CurrentEmployee;
    // Copies, not references: a reload can move or replace the rows, and these two values are what
    // finds the employee again.
    const QString id = employees[tested].EmployeeId;
    const QString badge = employees[tested].EmployeeBadge;
    employees.CurrentEmployee = ChangeAndSaveNamesFile(program, [&] {
        const qint32 row = FindEmployeeAgain(employees, id, badge, tested);
        // A row below 0 means the employee was not found. Nothing is changed then, and the row is
        // handed back as it is.
        if (row >= 0) {
            EmployeeRecord& employee = employees.changeRow(row);
            change(employee);
            employee.EmployeeUpdateFlag = true;
        }
        return row;
    });
}

} // namespace

int TestWindowKeyCode(int qtKey, bool keypad)
{
    // Keypad keys come first because Qt gives a keypad digit the same key value as the one in the
    // main row. Keypad 7 becomes 103 and closes nothing, while the main 7 is 55 and closes the
    // window. Keypad keys not listed here, such as Enter, go on to the general rules.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    // For these keys Qt's values are already the codes wanted, for example 65 for A and 32 for the
    // blank.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        || qtKey == Qt::Key_Space)
        return qtKey;
    // F1 gives 112 and F5 gives 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return keyF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    // Qt reports Shift with Tab as a key of its own, so both map to 9.
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Help: return 47;
    // 0 lies below the closing range, so an unknown key does nothing.
    default: return 0;
    }
}

TestWindowKeyAction TestWindowKeyDown(TestWindowKeyTarget target, int keyCode, bool shiftCtrlOrAlt,
                                      qint16 unknownIdFlags)
{
    // Must come before the range check, since 112 lies above 90 and would end there as None.
    // Modifiers play no part for F1.
    if (target == TestWindowKeyTarget::CancelButton && keyCode == keyF1)
        return (unknownIdFlags & renameBit) != 0 ? TestWindowKeyAction::Rename : TestWindowKeyAction::None;
    // This leaves out Backspace (8) and Tab (9) below, and the keypad's digits and the function
    // keys above.
    if (keyCode < firstClosingKey || keyCode > lastClosingKey)
        return TestWindowKeyAction::None;
    if (target != TestWindowKeyTarget::Window && shiftCtrlOrAlt)
        return TestWindowKeyAction::None;
    return TestWindowKeyAction::Close;
}

void ChangeEmployeeTestPassword(Program& program)
{
    EmployeeTable& employees = program.employees;
    const qint32 row = employees.CurrentEmployee;
    if (!employees.isValidRow(row))
        return;
    std::optional<QString> chosen;
    for (;;) {
        chosen = AskKeepingEnteredPassword(program, QStringLiteral("Enter the new Employee test password."));
        if (!chosen)
            return;
        // A cancelled confirmation counts as one that differs.
        const std::optional<QString> confirmed =
            AskKeepingEnteredPassword(program, QStringLiteral("Confirm the new Employee test password."));
        // Two empty entries also agree and end the loop; they are sorted out right after it.
        if (confirmed == chosen)
            break;
    }
    if (chosen->isEmpty())
        return;
    // Made once outside the change, so a repeat after a reload stores the same text.
    const QString stored = StoredPasswordForm(*chosen, EmployeePasswordIterations);
    ChangeTestedEmployee(program, [&](EmployeeRecord& employee) { employee.EmployeePassword = stored; });
}

void RenameFromTestWindow(Program& program)
{
    UserInterface& ui = program.platform.ui;
    EmployeeTable& employees = program.employees;
    const qint32 row = employees.CurrentEmployee;
    if (!employees.isValidRow(row))
        return;
    if (ui.messageBox(QStringLiteral("Do you want to change this name?"), MessageButtons::YesNo, MessageIcon::Question)
        != MessageResult::Yes)
        return;
    // Cancel gives no value and is treated like an empty entry, so both end with the same message.
    const QString answer =
        TrimBlanks(ui.inputBox(QStringLiteral("Please enter your name (Odile Brandt).\r\nThen press the enter key."),
                               QStringLiteral("New Name"))
                       .value_or(QString()))
            .toString();
    if (answer.isEmpty()) {
        ui.messageBox(QStringLiteral("No name was entered."), MessageButtons::Ok);
        return;
    }
    // The last blank separates the names: "Odile Marie Brandt" gives the last name Brandt and the
    // first name Odile Marie. A single word has no blank, so lastBlank is -1, the whole word
    // becomes the last name and the first name stays empty.
    const qsizetype lastBlank = answer.lastIndexOf(u' ');
    // A comma typed in the name would split its line of NAMES.TXT.
    const QString lastName = NamesFileSafeText(TrimBlanks(QStringView(answer).mid(lastBlank + 1)).toString());
    const QString firstName =
        lastBlank < 0 ? QString() : NamesFileSafeText(TrimBlanks(QStringView(answer).left(lastBlank)).toString());
    // Also catches a first name of which NamesFileSafeText leaves nothing.
    if (firstName.isEmpty()) {
        ShowTimedMessage(ui, QStringLiteral("No first name found in ") + answer, noticeSeconds);
        return;
    }
    // Names are looked up in the form "Brandt, Odile", so the parts are joined that way for the
    // search.
    const QString fullName = lastName + QStringLiteral(", ") + firstName;
    if (employees.firstRowNamed(fullName) >= 0) {
        ShowTimedMessage(ui, QStringLiteral("The name ") + fullName + QStringLiteral(" is already in use."),
                         noticeSeconds);
        return;
    }
    // Read once before the change, so that a repeated change uses the same day.
    const QDate today = program.platform.clock.today();
    ChangeTestedEmployee(program, [&](EmployeeRecord& employee) {
        employee.EmployeeFirstName = firstName;
        employee.EmployeeLastName = lastName;
        InitNewEmployee(employee, program.settings, today);
        // Set after InitNewEmployee, so that today stands whatever that call puts into the field.
        employee.CertificationExpiration = today;
    });
}
