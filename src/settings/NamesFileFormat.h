#pragma once

#include "core/EmployeeTable.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <vector>

class QIODevice;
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

// Decimals of the own limits in the file: three for the low limits, two for the high.
inline constexpr int LowLimitDecimals = 3;
inline constexpr int HighLimitDecimals = 2;

// An own limit above zero that would show as zero in a field of so many decimals
// would read back as "use the tester's limit": it becomes the smallest value the
// field shows (0.001 for three decimals, 0.01 for two). Other values stay.
float OwnLimitAsStored(float limit, int decimals);

// One employee as a NAMES.TXT line.
QString FormatNamesLine(const EmployeeRecord& employee);

// The lines of many employees, each appended to a text without its line end. A
// limit, flag or date the same as on the line before is not formatted again.
class NamesLineFormatter {
public:
    void append(QString& text, const EmployeeRecord& employee);

private:
    template <typename Value>
    struct Remembered {
        const QString& textOf(const Value& value, QString (*format)(Value));
        Value last{};
        QString text;
        bool known = false;
    };
    static QString RequiredFlagText(qint16 flag);
    static QString WarningText(qint16 warning);
    static QString FormatDate(QDate date);
    static QString LowLimitText(float limit);
    static QString HighLimitText(float limit);

    Remembered<float> wristMin_, wristMax_, footMin_, footMax_;
    Remembered<qint16> wristRequired_, footRequired_, warning_;
    Remembered<QDate> statusStart_, statusStop_, expiration_;
};

// Whether a line, trimmed, is a comment ("#", "/", ";" or "'" first).
bool IsNamesCommentLine(QStringView line);
// The same of an ASCII line's bytes.
bool IsNamesCommentLine(QByteArrayView asciiLine);

// A typed or scanned name, ID or badge made fit for a field of NAMES.TXT: control
// characters removed, commas replaced by ";", and no comment character at its
// start, which would make its line a comment.
QString NamesFileSafeText(const QString& text);

struct NamesFileReading {
    enum class Outcome {
        Employees, // at least one employee
        NoNames,   // only comment lines
        ReadError, // no line at all, or a line or value the reader cannot take
    };
    Outcome outcome = Outcome::ReadError;
    int linesRead = 0; // up to and including the line that stopped a read error
};

// Reads the text of a names file into rows, one for each employee line, each row
// taking the loader's defaults for what its line does not give and its ID split into
// ID and badge with the default work group. More rows than the employee table holds
// are a read error. After an error, rows holds what was read so far.
NamesFileReading ReadNamesText(QStringView text, std::vector<EmployeeRecord>& rows, const Settings& settings,
                               const QDate& today);

// On how many threads the pieces of a names file are parsed: threads cost a small
// file more than they save.
struct NamesParseThreads {
    int threads = 1;          // 1: on the calling thread
    qint64 fromFileBytes = 0; // a file of fewer bytes is parsed on the calling thread
};

// The same reading of a names file read a block of blockBytes at a time (see
// TextFileBlocks), so that neither the file nor its text is held whole; of a UTF-8 or
// Windows-1252 file only the fields a row keeps are decoded. The pieces may be parsed
// on threads of their own; the rows and the outcome are those of one thread. A file
// that cannot be read is a read error of no line.
NamesFileReading ReadNamesFile(QIODevice& file, qint64 blockBytes, std::vector<EmployeeRecord>& rows,
                               const Settings& settings, const QDate& today, const NamesParseThreads& threads = {});
