#pragma once

#include <QString>

#include <optional>

struct Program;
class UserInterface;

// The password prompt as every caller uses it: asks the question, and the answer
// becomes the entered password (PasswordState). nullopt when it was cancelled.
std::optional<QString> PromptForPassword(Program& program, const QString& question);

// OK of the password prompt: the typed text, possibly empty; nullopt when it holds a
// comma, which the person is told about, and the prompt then stays open, emptied.
std::optional<QString> ConfirmTypedPassword(UserInterface& ui, const QString& typed);

// The administrator password gate: true when the administrator password is
// given now, or was given before and has not expired.
bool CheckPassWord(Program& program);

// True when no vacation password is set or the employee typed it.
bool CheckVacationPassWord(Program& program);

// The Setup commands "Change employee Password" and "Change main administrator Password".
void ChangeEmployeePassword(Program& program);
void ChangeAdministratorPassword(Program& program);

// The Tools command "Use main administrator Password": forget the entered password.
void UseMainAdministratorPassword(Program& program);
