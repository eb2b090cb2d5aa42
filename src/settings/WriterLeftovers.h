#pragma once

struct Program;

// The temporary files this program's writers leave when they are killed part-way:
// NamesTemp<n>.txt and the part-made copies of NAMES.TXT and its backups in the
// names directory, and the part-written TOLVANE.INI and trimmed LOG.TXT beside
// those files. Each is removed once no live writer holds it and it has not been
// written for some minutes, so a writer on another computer sharing the directory
// keeps its file.

// The names directory's leftovers; before every write of NAMES.TXT.
void RemoveNamesWriterLeftovers(Program& program);

// Every leftover; at start-up.
void RemoveWriterLeftovers(Program& program);
