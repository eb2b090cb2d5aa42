#pragma once

#include <QString>
#include <QStringView>

#include <string>

class EmployeeTable;
struct EmployeeRecord;

// The 41-character column that begins every per-employee report line: a blank,
// "last, first, ", filler blanks, the ID and a blank. Names and ID are shortened
// so that together they take at most 34 characters and the IDs of successive
// lines end in the same column.
inline constexpr int ReportNameColumnWidth = 41;

QString FitNameAndId(QStringView lastName, QStringView firstName, QStringView id);
// The same column appended to a line of text, or of an ASCII line's bytes.
template <typename Line, typename View>
void AppendNameAndId(Line& line, View lastName, View firstName, View id);

// The column of one employee of the table.
QString FormatEmployeeNameAndId(const EmployeeRecord& employee);

// The start of a numbered report line of an employee: the number right-aligned
// in width characters (a longer one takes its own width), a blank, the column.
QString NumberedNameColumn(qint64 number, int width, const EmployeeRecord& employee);
// The same appended to a line being built, for a report that writes a line per employee.
void AppendNumberedNameColumn(std::u16string& line, qint64 number, int width, const EmployeeRecord& employee);

// The start of a comma-file line of an employee: the number with a blank before
// it, the full name (which holds a comma of its own), the ID and the separators after each.
QString CsvEmployeeFields(qint64 number, const EmployeeRecord& employee);
void AppendCsvEmployeeFields(std::u16string& line, qint64 number, const EmployeeRecord& employee);

// Asks the memory for the texts of the employee whose line is built a few rows
// after row: the names, the ID and the leave letters of the days from the day of
// the year firstDay on. A report that writes a line for each of many employees
// would otherwise wait for each of them in turn.
void PrefetchEmployeeTextsAhead(const EmployeeTable& employees, qint32 row, int firstDay, int days);
