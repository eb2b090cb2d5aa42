#pragma once

struct Program;

// Checks every employee against the remote names table by ID number: one found
// with the same last name or badge is refreshed from the remote row, the others
// are removed, unless fewer than half were found. The removed employees go to
// REMOVED_EMPLOYEES.TXT and .CSV, which otherwise hold a one-line notice.
void ScrubEmployeesWithRemoteDatabase(Program& program);
