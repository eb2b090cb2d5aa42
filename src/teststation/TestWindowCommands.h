#pragma once

#include <QtGlobal>

struct Program;

// What the employee can do from the test window besides testing: close it by
// key, change the own test password, and (where allowed) rename the record
// of a badge.

enum class TestWindowKeyTarget { Window, CancelButton, OtherButton };
enum class TestWindowKeyAction { None, Close, Rename };

// The key code of a pressed key as the window's rules count keys: Enter 13,
// Esc 27, blank 32, the arrows 37 to 40, digits 48 to 57, letters 65 to 90,
// the keypad's keys 96 to 111, the function keys from 112; 0 for a key the
// rules do not know.
int TestWindowKeyCode(int qtKey, bool keypad);

// A key code 10 to 90 closes the window: at the window itself with any of
// Shift, Ctrl and Alt, at its buttons only without them. F1 at the Cancel
// button renames while UnknownIdFlags has its bit 4.
TestWindowKeyAction TestWindowKeyDown(TestWindowKeyTarget target, int keyCode, bool shiftCtrlOrAlt,
                                      qint16 unknownIdFlags);

// The new own test password of CurrentEmployee, asked and confirmed until both
// entries agree (Cancel at the first ends); the names file is rewritten. The
// entered password of the prompt is put back after each question. An empty
// password leaves the stored one.
void ChangeEmployeeTestPassword(Program& program);

// A new name for CurrentEmployee's record, asked as "first last": the record
// takes it with the new-employee defaults (ID, badge and password kept) and the
// names file is rewritten. A name without a first name, or one some row has
// already, is refused with a notice.
void RenameFromTestWindow(Program& program);
