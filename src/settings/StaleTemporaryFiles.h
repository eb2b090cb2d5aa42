#pragma once

struct Program;

// The temporary files this program's writers leave when they are killed part-way:
// those of the one naming rule (FileReplacement's "<target>.tolvane-XXXXXX"), the
// two that keep names of their own, NamesTemp<n>.txt of the names writer and
// LogTemp.txt of the log trim, and the copies of earlier versions (copy.XXXXXX.tmp).
// Each is removed once no live writer holds it and it has not been written for some
// minutes, so a writer on another computer sharing the directory keeps its file.

// The stale ones of the names directory; before every write of NAMES.TXT.
void RemoveStaleNamesTemporaryFiles(Program& program);

// The stale ones in every directory the program writes to: the program directory,
// the names, log and report directories and those of the settings and schedule
// files; at start-up.
void RemoveAllStaleTemporaryFiles(Program& program);
