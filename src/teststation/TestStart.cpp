/*
 * Takes an identified employee from the password question to open test windows, and holds the
 * small steps around a test. StartEmployeeTest checks the row, then the password, and opens the
 * windows last, so a refusal at either check leaves the station as it was. The employee is found
 * through CurrentEmployee, which must be set before the start.
 */
#include "teststation/TestStart.h"

#include "core/Program.h"
#include "platform/PasswordHash.h"
#include "platform/ProcessLauncher.h"
#include "platform/SerialPort.h"
#include "platform/TextFile.h"
#include "settings/PasswordGate.h"
#include "teststation/TesterReception.h"

#include <QFileInfo>

namespace {

constexpr int passwordTries = 3;

// The employee's own password, asked up to three times. The prompt's entered
// password is put back after each question, so the employee's text is not left
// where the administrator checks read it.
bool EmployeeTestPasswordGiven(Program& program, const EmployeeRecord& employee)
{
    // No stored password or a setting of 0 lets the test start without a question.
    if (employee.EmployeePassword.isEmpty() || program.settings.AskPasswordEachTest == 0)
        return true;
    PasswordState& state = program.passwords;
    QString question = QStringLiteral("Please enter your employee password.");
    for (int attempt = 0; attempt < passwordTries; ++attempt) {
        const std::optional<QString> remembered = state.entered();
        const std::optional<QString> answer = PromptForPassword(program, question);
        // Put back before the answer is looked at, so a cancel or a wrong password restores it as
        // well.
        state.enter(remembered);
        if (!answer)
            return false;
        if (VerifyPassword(*answer, employee.EmployeePassword))
            return true;
        question = QStringLiteral("Sorry, that is not the correct password. Please try again.");
    }
    return false;
}

} // namespace

void StartEmployeeTest(Program& program, TestWindowHost& host)
{
    const EmployeeTable& employees = program.employees;
    if (!employees.isValidRow(employees.CurrentEmployee))
        return;
    if (!EmployeeTestPasswordGiven(program, employees[employees.CurrentEmployee]))
        return;
    // Set before the windows open, so that input is already accepted while they load.
    program.test.AcceptTesterInput = 1;
    host.openTestWindows();
}

const EmployeeRecord& TestedEmployee(const Program& program)
{
    // Static, because the function returns a reference that must outlive the call.
    static const EmployeeRecord nobody;
    const EmployeeTable& employees = program.employees;
    return employees.isValidRow(employees.CurrentEmployee) ? employees[employees.CurrentEmployee] : nobody;
}

void ClearTesterInput(Program& program, SerialPort& testerPort, TesterReception& reception)
{
    // Reading the port and ignoring the result discards the waiting bytes. While simulating the
    // port is left alone, but the gathered reply is still cleared below.
    if (program.settings.Simulation == 0 && testerPort.isOpen())
        testerPort.readAll();
    reception.clearReply();
}

void StartSynchBatch(Program& program)
{
    const QString directory = program.settings.AppDirectory;
    const QString batch = FindFileCaseBlind(directory, QStringLiteral("SYNCH.BAT"));
    // A path that is missing or names a directory is not a file, and nothing is started.
    if (QFileInfo(batch).isFile())
        program.platform.processes.startBatchFile(batch, NativePath(directory));
}
