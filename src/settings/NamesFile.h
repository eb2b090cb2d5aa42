#pragma once

#include "settings/NamesFileFormat.h"

#include <QString>

#include <vector>

class QFileInfo;
struct Program;

// NAMES.TXT, the lasting form of the employee table.

// Replaces the table with the file's employees; false (table unchanged) when the
// file cannot be read or holds nobody. Refills the names list. Plain passwords of
// an older file are hashed on worker threads meanwhile (they verify as plain values
// until then), and the file is then rewritten once so that no later load has to
// hash them again.
bool LoadNamesFile(Program& program);

// Rewrites NAMES.TXT from the table through a temporary file and a rename, after
// rotating NameModRot1-5.txt; false after any refusal or failure. When another
// computer changed the file since it was loaded, the file is loaded instead and the
// result is false: the caller's change was not saved.
bool WriteNamesFile(Program& program);

// The same writer for the given rows in the given order under the given header.
bool WriteNamesFileRows(Program& program, const NamesFileHeader& header, const std::vector<qint32>& rows);

void RotateNameModBackups(Program& program);
void RotateNameBakBackups(Program& program);

// Removes a row, then saves and reloads the file.
void DeleteEmployee(Program& program, qint32 row);

// Whether the file differs in time or size from NAMES.TXT at the last load; a table
// never loaded counts as changed.
bool NamesFileChangedSinceLoad(const Program& program, const QFileInfo& file);
