#pragma once

#include <QString>

struct Program;

// Finds the badge in the remote names table and makes the employee table agree
// with the remote row: by names usage 1 the row of that ID and name takes the
// new names and badge (in memory only), by usage 2 and 3 the row of that ID
// takes every remote field (saved when more than the expiration changed); an
// employee not in the table is added and saved. The row of the employee; -1
// when the database answered without a usable employee; -2 when lookups are off
// or the database could not be used.
qint32 LookUpEmployeeInRemoteDatabase(Program& program, const QString& badge);
