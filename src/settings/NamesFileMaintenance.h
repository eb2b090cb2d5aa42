#pragma once

#include <QtGlobal>

#include <vector>

class EmployeeTable;
struct Program;

// Puts NAMES.TXT in alphabetical order, dropping duplicate names and IDs, after a
// Yes/No question; written like every other rewrite of the file. The table keeps its
// order until the file is loaded again.
void SortNamesFile(Program& program);

// The rows the sort writes, in its order: by last name, then first name, upper-cased
// letter by letter and compared by character code (table order among equals), the
// later of equal names dropped, and with more than three employees the later of
// equal IDs too.
std::vector<qint32> SortedNamesRows(const EmployeeTable& table);

// Loads NAMES.TXT again when another computer changed it (time or size), and not
// while a load or write of the file is under way.
void ReloadNamesIfChanged(Program& program);

// Copies Names.txt of the program directory into every station directory of NetList.txt.
void SendNamesToStations(Program& program);

// Refills the names list from the table; the current employee becomes row 0.
void FillNamesList(Program& program);

// The menu commands, each behind the administrator password gate: "Sort user
// information Names.txt file", "Send user information to test stations" and "Backup
// Names file through 7 rotations".
void SortNamesFileCommand(Program& program);
void SendNamesToStationsCommand(Program& program);
void BackupNamesFileCommand(Program& program);
