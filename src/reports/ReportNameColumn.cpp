#include "reports/ReportNameColumn.h"

#include "core/EmployeeTable.h"
#include "reports/ReportFormat.h"
#include "reports/ReportLineText.h"

#include <algorithm>

namespace {

constexpr qsizetype FittedLength = 34;
constexpr qsizetype LongestId = 17;
constexpr qsizetype ShortName = 9;

} // namespace

QString FitNameAndId(QStringView lastName, QStringView firstName, QStringView id)
{
    std::u16string column;
    column.reserve(ReportNameColumnWidth);
    AppendNameAndId(column, lastName, firstName, id);
    return QString::fromStdU16String(column);
}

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
    using namespace Qt::StringLiterals;
    AppendBlanks(column, 1);
    Append(column, lastName.left(last));
    Append(column, ", "_L1);
    Append(column, firstName.left(first));
    Append(column, ", "_L1);
    AppendBlanks(column, std::max<qsizetype>(FittedLength + 1 - last - first - idLength, 0));
    Append(column, id.left(idLength));
    AppendBlanks(column, 1);
}

template void AppendNameAndId(std::u16string&, QStringView, QStringView, QStringView);
template void AppendNameAndId(std::string&, QLatin1StringView, QLatin1StringView, QLatin1StringView);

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
