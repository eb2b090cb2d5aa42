#pragma once

#include <QtGlobal>

struct Program;

// The remote names database as start-up uses it (names database usage 3).

// Rebuilds the employee table and NAMES.TXT from the remote names database;
// -1 when the database was read, else 0.
qint16 ImportNamesFromRemoteDatabase(Program& program);
