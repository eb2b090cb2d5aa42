#include "reports/ReportNameColumn.h"

#include "core/EmployeeTable.h"
#include "reports/ReportFormat.h"

namespace {

constexpr qsizetype FittedLength = 34;
constexpr qsizetype LongestId = 17;
constexpr qsizetype ShortName = 9;

} // namespace

QString FitNameAndId(QStringView lastName, QStringView firstName, QStringView id)
{
    QString column;
    column.reserve(ReportNameColumnWidth);
    AppendNameAndId(column, lastName, firstName, id);
    return column;
}

void AppendNameAndId(QString& column, QStringView lastName, QStringView firstName, QStringView id)
{
    qsizetype last = lastName.size();
    qsizetype first = firstName.size();
    qsizetype idLength = id.size();
    if (last + first + idLength > FittedLength) {
        // The ID gives way first, but never below 17 characters; then the names,
        // a short first name being kept whole.
        idLength = std::min(idLength, LongestId);
        if (last + first + idLength > FittedLength) {
            if (first <= ShortName) {
                last = std::min(last, FittedLength - first - idLength);
            } else if (last <= ShortName) {
                first = std::min(first, FittedLength - last - idLength);
            } else {
                first = ShortName;
                last = std::min(last, FittedLength - first - idLength);
            }
        }
    }
    column += u' ';
    column += lastName.left(last);
    column += u", ";
    column += firstName.left(first);
    column += u", ";
    for (qsizetype blanks = FittedLength + 1 - last - first - idLength; blanks > 0; --blanks)
        column += u' ';
    column += id.left(idLength);
    column += u' ';
}

QString FormatEmployeeNameAndId(const EmployeeRecord& employee)
{
    return FitNameAndId(employee.EmployeeLastName, employee.EmployeeFirstName, employee.EmployeeId);
}

QString NumberedNameColumn(qint64 number, int width, const EmployeeRecord& employee)
{
    return RightAligned(number, width) + u' ' + FormatEmployeeNameAndId(employee);
}

QString CsvEmployeeFields(qint64 number, const EmployeeRecord& employee)
{
    return SignedNumber(number) + QStringLiteral(", ") + employee.EmployeeFullName + QStringLiteral(", ")
        + employee.EmployeeId + QStringLiteral(", ");
}
