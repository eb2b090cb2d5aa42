// The exception report of one day: per selected employee the strap letters of
// that day's tests, listing the failures, the missing required tests and the absent.

#include "core/EmployeeIndex.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "reports/ExceptionLetters.h"
#include "reports/LogFields.h"
#include "reports/LogLineReading.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportNameColumn.h"
#include "reports/ReportSelectionRules.h"
#include "settings/NamesFileMaintenance.h"

#include <vector>

using namespace Qt::StringLiterals;

// Works in two passes: the log is read first, gathering letters for the whole table, and then the
// table is walked once to write the lines. The selection is applied only in the second pass, so
// the report comes out in table order, whatever the order of the tests.
void WriteExceptionReport(Program& program)
{
    BusyPointer busy(program.platform.ui);
    // Must come before the letters are started, as they are sized and indexed by the table's rows;
    // a reload after that would leave them out of step.
    ReloadNamesIfChanged(program);
    const ReportSelection& selection = program.reportSelection;
    const Settings& settings = program.settings;
    const EmployeeTable& employees = program.employees;
    const QDate reportDate = DateOrZero(selection.ReportDate);
    std::vector<ExceptionGridLetters> letters = StartExceptionLetters(employees);
    LogNameRows names(program.employeeIndex);
    LogDateReader dates(program.platform.clock.today());
    const ReportMessages messages = ExceptionMessages(settings);
    const bool read = ReadLogLines<LeadingFieldsReach::Date>(
        program, busy, messages,
        [&](QStringView line) {
            const std::optional<LogTestRecord> record = ReadLogTestRecord(line);
            if (!record)
                return LogLineAction::Next;
            const QDate date = dates.read(record->date);
            if (date.isValid() && date > reportDate)
                return LogLineAction::Stop; // the log is in time order
            if (date != reportDate)
                return LogLineAction::Next;
            const qint32 row = names.rowOf(*record);
            if (row >= 0)
                letters[size_t(row)].apply(*record);
            return LogLineAction::Next;
        },
        [&](const LeadingLogFields& leading) {
            // The days before the report day are passed over unread.
            const QDate date = dates.read(leading.date());
            // A date that cannot be read is not taken for an earlier day, so its line is still
            // passed on. Both handlers share one date reader, so a date text just read by one is
            // not worked out again by the other.
            return !date.isValid() || date >= reportDate;
        });
    if (!read)
        return;

    ReportFile txt(settings.ExceptTxtPath);
    ReportFile csv(settings.ExceptCsvPath);
    WriteExceptionHeadings(program, reportDate, u"Test Exception Report", {}, txt, csv);

    qint64 txtNumber = 0;
    qint64 csvNumber = 0;
    for (qint32 row = 0; row < employees.EmployeeCount; ++row) {
        const EmployeeRecord& employee = employees[row];
        ExceptionGridLetters& rowLetters = letters[size_t(row)];
        // Comes before the nothingMeasured test because it can change its answer: an employee who
        // needs only foot straps and has "Hxx" becomes "-xx", and is then left out when only
        // failures are shown.
        rowLetters.forgiveUnusedHigh(employee);
        if (!IsSelectedForExceptions(selection, row, employee.EmployeeId, settings.IgnoreWorkGroup))
            continue;
        if (settings.ShowFailuresOnly && rowLetters.nothingMeasured())
            continue;
        // Judged from the strap letters alone, without regard to leave. An absent employee without
        // tests therefore counts as failed and is listed with the leave letter.
        const bool failed = rowLetters.failsStrapRule(employee);
        const QString status = rowLetters.status(employee, reportDate);
        if (failed)
            txt.writeLine(NumberedNameColumn(++txtNumber, 5, employee) + status);
        // The CSV takes more rows than the text file, hence the separate numbering. With only the
        // wrist strap required, "gL-" passes the strap rule but has a low, so it appears in the
        // CSV alone.
        if (failed || rowLetters.hasLowOrHigh())
            csv.writeLine(CsvEmployeeFields(++csvNumber, employee) + status);
    }
    CommitReportFiles(program, busy, txt, csv, messages);
}
