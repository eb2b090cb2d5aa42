#pragma once

class IdentificationHost;
struct MainWindowState;
struct Program;

// The events of the names list List1N. Its selected line names the employee: a
// click takes it, a double click, the release of a mouse button and Enter admit
// the employee to the test. Typed digits choose a line by its number, other typed
// characters the first name that begins with them. A line after the last employee
// stands for the last employee; with no line chosen, or no employee, nothing happens.
void List1N_Click(Program& program);
void List1N_DblClick(Program& program, MainWindowState& state, IdentificationHost& host);
void List1N_MouseUp(Program& program, MainWindowState& state, IdentificationHost& host);
// A character key, by its character code (13 Enter, 8 Backspace).
void List1N_KeyPress(Program& program, MainWindowState& state, IdentificationHost& host, int keyAscii);
// Any key released.
void List1N_KeyUp(Program& program);
