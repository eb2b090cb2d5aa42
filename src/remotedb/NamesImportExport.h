#pragma once

struct Program;
struct Settings;

// Replaces the employee table and NAMES.TXT with the rows of the remote read
// statement. A failed import leaves both as the file had them. True when the
// database was read.
bool ImportNamesFromRemoteDatabase(Program& program);

// Writes every employee into the remote names table, after the delete
// statement when one is set; stops at the first statement refused.
void ExportNamesToRemoteDatabase(Program& program);

// A delete statement shorter than 10 characters counts as none set.
bool ExportDeletesFirst(const Settings& settings);
