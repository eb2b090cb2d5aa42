#pragma once

struct Program;

// The Tools menu's import and export of the employee table: the administrator
// password, a Yes/No question, then the operation.
void ImportNamesCommand(Program& program);
void ExportNamesCommand(Program& program);
