/*
 * Builds the employee part of report lines: a fixed-width name and ID column for the text file and
 * comma-separated fields for the CSV file. The Append routines add to a line the caller owns, and
 * the QString routines wrap them for callers that want the piece alone. AppendNameAndId holds the
 * fitting rules for every name column, so numbered and plain columns line up alike.
 */
#include "reports/ReportNameColumn.h"

#include "core/EmployeeTable.h"
#include "reports/ReportLineText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace {

constexpr qsizetype FittedLength = 34;
constexpr qsizetype LongestId = 17;
constexpr qsizetype ShortName = 9;
// Room for any qint64, which takes at most 20 characters with its sign, so to_chars cannot run out
// of space.
constexpr size_t MostDigits = 24;

// The decimal digits of a number, "-" before a negative one, as QString::number writes them.
QLatin1StringView DigitsOf(qint64 number, std::array<char, MostDigits>& room)
{
    const char* const end = std::to_chars(room.data(), room.data() + room.size(), number).ptr;
    // The view points into room, which must outlive it.
    return QLatin1StringView(room.data(), end - room.data());
}

} // namespace

QString FitNameAndId(QStringView lastName, QStringView firstName, QStringView id)
{
    std::u16string column;
    column.reserve(ReportNameColumnWidth);
    AppendNameAndId(column, lastName, firstName, id);
    return QString::fromStdU16String(column);
}

// Appends 41 characters whatever the lengths: the three parts share 34, and the blanks, commas and
// padding take the other 7.
template <typename Line, typename View>
void AppendNameAndId(Line& column, View lastName, View firstName, View id)
{
    qsizetype last = lastName.size();
    qsizetype first = firstName.size();
    qsizetype idLength = id.size();
    if (last + first + idLength > FittedLength) {
        // The ID gives way first, but never below 17 characters; then the names,
        // a short first name being kept whole.
        idLength = std::min(idLength, LongestId);
        // Cutting the ID may have been enough. Otherwise, lengths 20, 12 and 10 become 15, 9 and
        // 10, which is 34 again.
        if (last + first + idLength > FittedLength) {
            if (first <= ShortName) {
                last = std::min(last, FittedLength - first - idLength);
            } else if (last <= ShortName) {
                first = std::min(first, FittedLength - last - idLength);
            } else {
                // With both names over 9 characters the first name drops to 9 even if that leaves
                // room over: 10, 30 and 5 become 10, 9 and 5, and padding fills the rest.
                first = ShortName;
                last = std::min(last, FittedLength - first - idLength);
            }
        }
    }
    using namespace Qt::StringLiterals;
    AppendBlanks(column, 1);
    Append(column, lastName.left(last));
    Append(column, ", "_L1);
    Append(column, firstName.left(first));
    Append(column, ", "_L1);
    // Padding goes before the ID, so IDs end at the same place in each line. At the full 34
    // characters one blank remains.
    AppendBlanks(column, std::max<qsizetype>(FittedLength + 1 - last - first - idLength, 0));
    Append(column, id.left(idLength));
    AppendBlanks(column, 1);
}

// The template's body is only in this file, so each line type its callers use needs an
// instantiation here, or the program does not link.
template void AppendNameAndId(std::u16string&, QStringView, QStringView, QStringView);
template void AppendNameAndId(std::string&, QLatin1StringView, QLatin1StringView, QLatin1StringView);

QString FormatEmployeeNameAndId(const EmployeeRecord& employee)
{
    return FitNameAndId(employee.EmployeeLastName, employee.EmployeeFirstName, employee.EmployeeId);
}

// Both begin a line of every listed employee: they are built in one piece each.
QString NumberedNameColumn(qint64 number, int width, const EmployeeRecord& employee)
{
    std::u16string column;
    column.reserve(size_t(width) + 1 + ReportNameColumnWidth);
    AppendNumberedNameColumn(column, number, width, employee);
    return QString::fromStdU16String(column);
}

void AppendNumberedNameColumn(std::u16string& line, qint64 number, int width, const EmployeeRecord& employee)
{
    std::array<char, MostDigits> room;
    const QLatin1StringView digits = DigitsOf(number, room);
    // The number is right-aligned: 12 in width 4 gets two blanks before it. A number wider than
    // the column is written whole and shifts the rest of the line.
    AppendBlanks(line, std::max<qsizetype>(width - digits.size(), 0));
    Append(line, digits);
    AppendBlanks(line, 1);
    AppendNameAndId(line, QStringView(employee.EmployeeLastName), QStringView(employee.EmployeeFirstName),
                    QStringView(employee.EmployeeId));
}

QString CsvEmployeeFields(qint64 number, const EmployeeRecord& employee)
{
    std::u16string fields;
    fields.reserve(size_t(MostDigits + employee.EmployeeFullName.size() + employee.EmployeeId.size() + 6));
    AppendCsvEmployeeFields(fields, number, employee);
    return QString::fromStdU16String(fields);
}

void AppendCsvEmployeeFields(std::u16string& line, qint64 number, const EmployeeRecord& employee)
{
    using namespace Qt::StringLiterals;
    std::array<char, MostDigits> room;
    const QLatin1StringView digits = DigitsOf(number, room);
    // Same form as SignedNumber: zero and positive numbers get a blank where a minus sign would
    // stand.
    if (number >= 0)
        AppendBlanks(line, 1);
    Append(line, digits);
    Append(line, ", "_L1);
    Append(line, QStringView(employee.EmployeeFullName));
    Append(line, ", "_L1);
    Append(line, QStringView(employee.EmployeeId));
    // The closing separator lets the caller append its next field directly.
    Append(line, ", "_L1);
}

// Only hints to the processor's cache; no report text depends on it. Days count from 1, and the
// range is clamped to the attendance string, so a short or empty one is never read past its end.
void PrefetchEmployeeTextsAhead(const EmployeeTable& employees, qint32 row, int firstDay, int days)
{
    // Far enough ahead for the texts to arrive while the lines between are built.
    constexpr qint32 EmployeesAhead = 4;
    constexpr qsizetype CacheLine = 64;
    const EmployeeRecord& employee = employees[row + EmployeesAhead];
    for (const QString* text :
         {&employee.EmployeeLastName, &employee.EmployeeFirstName, &employee.EmployeeFullName, &employee.EmployeeId})
        __builtin_prefetch(text->constData());
    const QString& leave = employee.EmployeeAttendance;
    const qsizetype from = std::clamp<qsizetype>(firstDay - 1, 0, leave.size());
    const qsizetype to = std::clamp<qsizetype>(firstDay - 1 + days, from, leave.size());
    const char* const letters = reinterpret_cast<const char*>(leave.constData());
    // Letters take two bytes each: firstDay 60 with 31 days covers bytes 118 to 179.
    for (qsizetype at = from * 2; at < to * 2; at += CacheLine)
        __builtin_prefetch(letters + at);
    // The steps start at the first letter, not at a cache line border, so the last letter may lie
    // in a line none of them touched.
    if (to > from)
        __builtin_prefetch(letters + to * 2 - 1);
}
