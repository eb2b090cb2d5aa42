#pragma once

struct Program;

// Puts NAMES.TXT in alphabetical order, dropping duplicate names and IDs.
void SortNamesFile(Program& program);

// Loads NAMES.TXT again when another computer changed it.
void ReloadNamesIfChanged(Program& program);

// Copies NAMES.TXT into every station directory of NetList.txt.
void SendNamesToStations(Program& program);

// Refills the names list from the table; the current employee becomes row 0.
void FillNamesList(Program& program);
