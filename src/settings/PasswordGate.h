#pragma once

struct Program;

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
