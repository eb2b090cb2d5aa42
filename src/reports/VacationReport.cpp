// The monthly vacation report: the leave letter of every day of the month for
// the selected employees, "-" for a day at work. The log plays no part.

#include "core/Program.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportMonth.h"
#include "reports/ReportNameColumn.h"
#include "reports/ReportSelectionRules.h"
#include "settings/NamesFileMaintenance.h"

using namespace Qt::StringLiterals;

// Settles the month and year first, then builds each selected employee's text and CSV lines side
// by side in one pass over the table. Both files are committed together at the end.
void WriteVacationReport(Program& program)
{
    ReloadNamesIfChanged(program);
    BusyPointer busy(program.platform.ui);
    const ReportSelection& selection = program.reportSelection;
    const Settings& settings = program.settings;
    const EmployeeTable& employees = program.employees;
    const int month = selection.ReportMonth;
    // The year has to be known before the month's length and first day can be worked out. Without
    // one the function leaves before either report file object exists.
    const std::optional<int> year = SettleReportYear(program, busy, month);
    if (!year)
        return;
    const int length = QDate(*year, month, 1).daysInMonth();
    // Attendance is looked up by day of the year, so the month becomes a run of such days: March
    // of a leap year starts at 61 and, with 31 days, ends at 91; in other years it runs from 60 to
    // 90.
    const int firstDayOfYear = QDate(*year, month, 1).dayOfYear();

    ReportFile txt(settings.VacationTxtPath);
    txt.writeLine(QString(45, u' ') + settings.CompanyName + u" Monthly Vacation Report for "_s + MonthName(month)
                  + u' ' + SignedNumber(*year) + u"    as of "_s + AsOfText(program));
    txt.writeLine(u"");
    // Each label is padded to three characters, the width of a letter and its two blanks in the
    // rows below. Day 1 starts after 43 characters and day 10 another 27 further on; changing
    // either width alone would shift the labels off their columns.
    QString dayLabels(43, u' ');
    for (int day = 1; day <= length; ++day)
        dayLabels += SignedNumber(day).leftJustified(3, u' ');
    txt.writeLine(dayLabels);
    txt.writeLine(u"  #         USER             ID#           ");
    ReportFile csv(settings.VacationCsvPath);
    csv.writeLine(MonthCsvHeading(program, month, *year));

    qint64 number = 0;
    for (qint32 row = 0; row < employees.EmployeeCount; ++row) {
        const EmployeeRecord& employee = employees[row];
        if (!IsSelectedEmployee(selection, row, employee.EmployeeId))
            continue;
        // The two files number differently: the text line counts the employees listed, the CSV
        // line gives the place in the table. If only rows 0 and 4 are selected, the text shows 1
        // and 2, the CSV 1 and 5.
        QString txtLine = NumberedNameColumn(++number, 3, employee);
        QString csvLine = CsvEmployeeFields(row + 1, employee);
        for (int day = 0; day < length; ++day) {
            QChar letter = AttendanceLetter(employee.EmployeeAttendance, firstDayOfYear + day);
            if (letter == LeaveStatusCode::AtWork)
                letter = u'-';
            txtLine += letter;
            txtLine += u"  ";
            csvLine += letter;
            csvLine += u", ";
        }
        txt.writeLine(txtLine);
        csv.writeLine(csvLine);
    }
    CommitReportFiles(program, busy, txt, csv,
                      {{},
                       {},
                       QStringLiteral(" Error opening vacation report file to write"),
                       QStringLiteral(" Error opening vacation report .CSV file to write")});
}
