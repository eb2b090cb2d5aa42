#pragma once

#include <QString>

struct Program;

// "Reset Log File": after the administrator password gate, the log is copied to a
// backup the person names (LOG2.TXT proposed; a name without a directory lands in
// the program's directory) and, after a question, deleted; the next test starts a
// new log. The backup name may not be the log itself, nor another of the program's
// data files, whatever the path or letter case it is written with, and an existing
// file is replaced only after a question. Both the copy and the deletion hold the
// log's lock; at the deletion the backup is brought up to date, so it keeps every
// line the log held, also those tests added while the question waited.
void ResetLogFileCommand(Program& program);

// Whether the path names the log or another file the program keeps its data in:
// the settings, the employee file and its backups, the schedule, the station
// list, the serial port map, the tag template, the help texts and the manual.
bool IsProgramDataFile(const Program& program, const QString& path);
