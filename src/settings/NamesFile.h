#pragma once

#include <QString>

struct EmployeeRecord;
struct Program;

// NAMES.TXT, the lasting form of the employee table.

// Replaces the table with the file's employees; false (table unchanged) when
// the file cannot be read or holds nobody. Refills the names list.
bool LoadNamesFile(Program& program);

// Rewrites NAMES.TXT from the table through a temporary file and a rename,
// after rotating NameModRot1-5.txt; false after any refusal or failure.
bool WriteNamesFile(Program& program);

// One employee as a NAMES.TXT line.
QString FormatNamesLine(const EmployeeRecord& employee);

void RotateNameModBackups(Program& program);
void RotateNameBakBackups(Program& program);

// Removes a row, then saves and reloads the file.
void DeleteEmployee(Program& program, qint32 row);
