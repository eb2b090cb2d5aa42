#pragma once

#include <functional>

class Timer;
struct Program;

// The Tools and Help commands that have logic of their own, each behind the
// administrator password gate.

// "All User Information": the record editor, unless NAMES.TXT is read-only (its
// owner may not write it), which is told for 2 seconds. The idle timer, which
// would load the employee file again under the editor, pauses while it is open.
void AllUserInformationCommand(Program& program, Timer& idleTimer, const std::function<void()>& showEditor);

// "Reset Vacation/Sick time": after two questions, every employee keeps the leave
// letters up to and including today; the rest of the year is at work ("A").
// NAMES.TXT is written and, when that succeeded, loaded again.
void ResetSickTimeCommand(Program& program);

// "Check for software updates": the version notice, then the update page in the
// desktop's browser. "Check for new products": the products page. Only http and
// https addresses are opened, with the desktop's opener (an argument list, never a
// command line); any other is refused like a page that failed to open.
void CheckForUpdatesCommand(Program& program);
void NewProductsCommand(Program& program);

// "User manual help": the tester's manual in the desktop's viewer for it.
void UserManualCommand(Program& program);
