#pragma once

#include <QString>

struct EmployeeRecord;

// The 41-character column that begins every per-employee report line: a blank,
// "last, first, ", filler blanks, the ID and a blank. Names and ID are shortened
// so that together they take at most 34 characters and the IDs of successive
// lines end in the same column.
inline constexpr int ReportNameColumnWidth = 41;

QString FitNameAndId(const QString& lastName, const QString& firstName, const QString& id);

// The column of one employee of the table.
QString FormatEmployeeNameAndId(const EmployeeRecord& employee);
