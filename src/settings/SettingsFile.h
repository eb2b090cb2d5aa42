#pragma once

#include <QtGlobal>

struct Program;
struct Settings;

// TOLVANE.INI: a header line and one "value, comment" line per setting in a fixed order.

// Gives every value its start-up value, reads the file and applies the rules
// after reading (ranges, directories, derived paths, identification flags, language).
void ReadSettingsFile(Program& program);

// Every value its start-up value, as reading finds it before it opens the file.
void SetStartupValues(Program& program);

// Rewrites the whole file from the values held. A failure (a full disk too) keeps
// the old file whole and shows "Error writing "; false then.
bool WriteSettingsFile(Program& program);

// Sets the four identification flags from a selection type; a type outside 0
// to 3 counts as 4 and the caller's variable becomes 4.
void ApplySelectionType(Settings& settings, qint16& type);

// The Windows language identifier of the computer's regional settings.
qint32 GetThreadLanguage(const Program& program);
