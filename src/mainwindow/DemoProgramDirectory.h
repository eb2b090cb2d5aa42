#pragma once

struct Program;

// On a first run, when the program directory holds no TOLVANE.INI, makes it a
// demo program directory: the default settings with the simulator on (no tester
// needed) and foot limits that the simulator's default readings pass, a
// SerialPorts.txt that explains the port numbers, a short HELP.TXT, an empty
// schedule GENREPORTS.TXT, a station line the station settings window takes, and
// a few sample employees. Files already there are left alone. True when it made the demo.
bool MakeDemoProgramDirectoryIfEmpty(Program& program);
