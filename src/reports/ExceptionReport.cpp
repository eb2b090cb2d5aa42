// The exception report of one day: per selected employee the strap letters of
// that day's tests, listing the failures, the missing required tests and the absent.

#include "reports/EmployeeNameIndex.h"
#include "reports/ExceptionLetters.h"
#include "reports/LogFields.h"
#include "reports/LogFileReader.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "settings/NamesFileMaintenance.h"
#include "settings/Program.h"

#include <vector>

using namespace Qt::StringLiterals;

void WriteExceptionReport(Program& program)
{
    BusyPointer busy(program.platform.ui);
    ReloadNamesIfChanged(program);
    const ReportSelection& selection = program.reportSelection;
    const Settings& settings = program.settings;
    const EmployeeTable& employees = program.employees;
    const QDate reportDate = DateOrZero(selection.ReportDate);
    const QString logFailure = QStringLiteral(" Error opening ") + settings.LogFilePath + QStringLiteral(" to read");

    std::vector<ExceptionGridLetters> letters;
    letters.reserve(size_t(employees.EmployeeCount));
    for (qint32 row = 0; row < employees.EmployeeCount; ++row)
        letters.push_back(ExceptionGridLetters::start(employees[row]));

    LogFileReader log(settings.LogFilePath);
    if (!log.isOpen())
        return ReportFailure(program, busy, logFailure);
    const EmployeeNameIndex names(employees);
    LogDateReader dates(program.platform.clock.today());
    QString line;
    while (log.readLine(line)) {
        const std::optional<LogTestRecord> record = ReadLogTestRecord(line);
        if (!record)
            continue;
        const QDate date = dates.read(record->date);
        if (date.isValid() && date > reportDate)
            break;  // the log is in time order
        if (date != reportDate)
            continue;
        const qint32 row = names.find(record->nameKey());
        if (row >= 0)
            letters[size_t(row)].apply(*record);
    }
    if (log.failed())
        return ReportFailure(program, busy, logFailure);

    const QLocale locale = program.platform.system.locale();
    ReportFile txt(settings.ExceptTxtPath);
    txt.writeLine(u' ' + settings.CompanyName + u" ESD Protection Test Exception Report for "_s
                  + LongDate(locale, reportDate) + u"    as of "_s + AsOfText(program));
    WriteExceptionKey(txt, settings.ShowFailuresOnly);
    ReportFile csv(settings.ExceptCsvPath);
    csv.writeLine(ShortDate(locale, reportDate) + u" ,   as of "_s + AsOfText(program));

    qint64 txtNumber = 0;
    qint64 csvNumber = 0;
    for (qint32 row = 0; row < employees.EmployeeCount; ++row) {
        const EmployeeRecord& employee = employees[row];
        ExceptionGridLetters& rowLetters = letters[size_t(row)];
        rowLetters.forgiveUnusedHigh(employee);
        if (!IsSelectedForExceptions(selection, row, employee.EmployeeId, settings.IgnoreWorkGroup))
            continue;
        if (settings.ShowFailuresOnly && rowLetters.nothingMeasured())
            continue;
        const bool failed = rowLetters.failsStrapRule(employee);
        const QString status = rowLetters.status(employee, reportDate);
        if (failed)
            txt.writeLine(ExceptionLineStart(++txtNumber, employee) + status);
        if (failed || rowLetters.hasLowOrHigh())
            csv.writeLine(ExceptionCsvLineStart(++csvNumber, employee) + status);
    }
    CommitReportFiles(program, busy, txt, QStringLiteral(" Error opening exception report file to write"), csv,
                      QStringLiteral(" Error opening exception report .CSV file to write"));
}
