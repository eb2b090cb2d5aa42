// The certification expiration report: the selected employees whose
// certification expires on or before the report day. The log plays no part.

#include "core/Program.h"
#include "platform/SystemInfo.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportNameColumn.h"
#include "reports/ReportSelectionRules.h"
#include "settings/NamesFileMaintenance.h"

using namespace Qt::StringLiterals;

namespace {

// Month, day and year in the system's date separator; "M" and "d" without leading zeros.
QString CertificationDate(const QDate& date, QChar separator, const char* format)
{
    // The slashes are replaced in the format, before the date is put in: with "-" as separator,
    // "M/d/yyyy" gives 3-7-2025.
    return DateOrZero(date).toString(QString::fromLatin1(format).replace(u'/', separator));
}

} // namespace

// Goes through the employee table once, in row order, and writes each employee kept to both files
// under the same number. With nobody kept, the files are still committed with their headings
// alone.
void WriteCertificationReport(Program& program)
{
    BusyPointer busy(program.platform.ui);
    // Must come before the loop, so that the row count and records read there are those after a
    // reload.
    ReloadNamesIfChanged(program);
    const ReportSelection& selection = program.reportSelection;
    const Settings& settings = program.settings;
    const EmployeeTable& employees = program.employees;
    const QLocale locale = program.platform.system.locale();
    const QChar separator = DateSeparator(locale);
    const QDate reportDate = DateOrZero(selection.ReportDate);

    ReportFile txt(settings.CertifTxtPath);
    txt.writeLine(u' ' + settings.CompanyName + u" ESD Protection Test Certification Report for "_s
                  + LongDate(locale, reportDate) + u"    as of "_s + AsOfText(program));
    txt.writeLine(u"");
    txt.writeLine(u"");
    txt.writeLine(u"  #         USER             ID#         TYPE  CERTIFICATION EXPIRATION DATE");
    ReportFile csv(settings.CertifCsvPath);
    // The heading date is padded and has the full year, unlike the rows: with "/" as separator, 7
    // March 2025 is 03/07/2025 here and 3/7/25 below.
    csv.writeLine(CertificationDate(reportDate, separator, "MM/dd/yyyy"));

    qint64 number = 0;
    for (qint32 row = 0; row < employees.EmployeeCount; ++row) {
        const EmployeeRecord& employee = employees[row];
        // The report day itself counts as expired: for a report of 10 June, an expiration on 10
        // June is listed and one on 11 June is passed over.
        if (!IsSelectedEmployee(selection, row, employee.EmployeeId)
            || DateOrZero(employee.CertificationExpiration) > reportDate)
            continue;
        // Counts the employees listed, not the table's rows: if only rows 0 and 2 are kept, they
        // get 1 and 2.
        ++number;
        txt.writeLine(NumberedNameColumn(number, 3, employee) + employee.CertificationType + u", "_s
                      + CertificationDate(employee.CertificationExpiration, separator, "M/d/yyyy"));
        csv.writeLine(CsvEmployeeFields(number, employee) + employee.CertificationType + u", "_s
                      + CertificationDate(employee.CertificationExpiration, separator, "M/d/yy"));
    }
    // The first two messages concern reading the log, which is not done here, so they stay empty.
    CommitReportFiles(program, busy, txt, csv,
                      {{},
                       {},
                       QStringLiteral(" Error opening certification report file to write"),
                       QStringLiteral(" Error opening certification report .CSV file to write")});
}
