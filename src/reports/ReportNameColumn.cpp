#include "reports/ReportNameColumn.h"

#include "core/EmployeeTable.h"
#include "reports/ReportFormat.h"

namespace {

constexpr qsizetype FittedLength = 34;
constexpr qsizetype LongestId = 17;
constexpr qsizetype ShortName = 9;

} // namespace

QString FitNameAndId(const QString& lastName, const QString& firstName, const QString& id)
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
    QString column;
    column.reserve(ReportNameColumnWidth);
    column += u' ';
    column += QStringView(lastName).left(last);
    column += u", ";
    column += QStringView(firstName).left(first);
    column += u", ";
    column += QString(FittedLength + 1 - last - first - idLength, u' ');
    column += QStringView(id).left(idLength);
    column += u' ';
    return column;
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
