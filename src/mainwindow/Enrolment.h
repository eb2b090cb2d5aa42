#pragma once

#include <QString>

struct Program;

// Enrolment of badges that match nobody, and the text routines identification uses
// to clean a badge and to read a typed name.

// The text without blanks, tabs and other characters of code 32 or below.
QString RemoveBlanks(const QString& text);

// A typed "first names last name" in the table's form "last name, first names": the
// last blank splits the two. A text without a blank is returned as it is.
QString ConvertToLastFirst(const QString& text);

// A badge as enrolment stores it: without blanks and control characters, fit for
// NAMES.TXT, and with ";" for ":", which in the file would split it off the ID.
QString CleanBadgeText(const QString& badge);

// Enrols an unrecognised badge as UnknownIdFlags asks (bit 2: the employee's name is
// asked; bit 8: a name already in the table may take the badge), with a Yes/No
// question first unless the station has no keyboard. The badge is cleaned in place.
// Returns the row of the enrolled employee, or -1 when nothing was enrolled
// (UnknownIdFlags 0, names database usage 2, declined, name in use, table full).
qint32 EnrolUnknownBadge(Program& program, QString& badge);

// The same for remote stations, without questions: the employee "Employee, <badge>"
// is appended and reported in a notice.
qint32 AddBadgeAsNewEmployee(Program& program, QString& badge);
