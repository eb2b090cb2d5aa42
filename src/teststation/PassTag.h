#pragma once

#include <QString>

#include <optional>

struct EmployeeRecord;
struct Program;

// The tag that proves a pass, on the default printer, by TagType: 1 the
// template ZEBRA.TXT (a label printer's commands), 2 a generic tag of six lines;
// any other value prints nothing.

// A template line as printed, nullopt for a comment (a line holding ";"). The
// first "---date---" of a line becomes the time and date, or else its first
// "---name---" the first and last name, the text before it trimmed of blanks;
// further fields stay as they are.
std::optional<QString> PassTagTemplateLine(const QString& line, const QString& timeAndDate,
                                           const QString& firstAndLastName);

// Prints the tag of the employee who has just passed. Problems with the
// template or the printer are shown for 2 seconds; the tag then ends, and the
// document begun for it is dropped, so nothing of it goes out with the next print.
void PrintPassTag(Program& program, const EmployeeRecord& employee);
