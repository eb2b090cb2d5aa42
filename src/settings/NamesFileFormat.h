#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

class EmployeeTable;
struct EmployeeRecord;
struct Settings;

// The layout of NAMES.TXT: two comment lines, then one employee a line in 18
// comma-separated fields.

struct NamesFileHeader {
    QString line1;
    QString line2;
};

// The header the writer puts first, and the older pair the sort writes.
const NamesFileHeader& NamesFileWriterHeader();
const NamesFileHeader& NamesFileSortHeader();

// One employee as a NAMES.TXT line.
QString FormatNamesLine(const EmployeeRecord& employee);

// Whether a line, trimmed, is a comment ("#", "/", ";" or "'" first).
bool IsNamesCommentLine(QStringView line);

struct NamesFileReading {
    enum class Outcome {
        Employees,  // at least one employee
        NoNames,    // only comment lines
        ReadError,  // no line at all, or a line or value the reader cannot take
    };
    Outcome outcome = Outcome::ReadError;
    int linesRead = 0;        // up to and including the line that stopped a read error
    qint32 lastRowBegun = -1;  // the rows then hold 0 to this one
};

// Reads the text of a names file into the table's rows from row 0 (the table must
// be sized), each row taking the loader's defaults for what its line does not give,
// its ID split into ID and badge with the default work group. EmployeeCount is set
// only when the outcome is Employees; otherwise rows may hold what was read so far.
NamesFileReading ReadNamesText(QStringView text, EmployeeTable& table, const Settings& settings,
                               const QDate& today);
