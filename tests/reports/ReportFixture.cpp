/*
 * Builds the surroundings in which the report tests run: settings that point into the test's
 * program directory, a staff table and a log. The constructor sets the paths but writes no file,
 * so a test that needs a log calls useFixtureLog() or writeLog() before it runs a report. The
 * output is then read back with fileLines() or compared with expectGoldens().
 */
#include "reports/ReportFixture.h"

#include "core/EmployeeTable.h"

ReportFixture::ReportFixture()
{
    Settings& settings = program.settings;
    settings.CompanyName = QStringLiteral("Acme Tools");
    settings.IgnoreWorkGroup = QStringLiteral("!M!");
    // A font every printer takes, so the viewer and the printing warn about nothing.
    settings.PrinterFontName = QStringLiteral("Courier");
    settings.PrinterFontSize = 7.5;
    settings.LogFilePath = test.path(QStringLiteral("LOG.TXT"));
    // Sets both paths through the references: "DAILY" gives DAILY.TXT and DAILY.CSV in the program
    // directory.
    const auto reportPaths = [&](QString& txt, QString& csv, const char* name) {
        txt = test.path(QString::fromLatin1(name) + QStringLiteral(".TXT"));
        csv = test.path(QString::fromLatin1(name) + QStringLiteral(".CSV"));
    };
    reportPaths(settings.ReportTxtPath, settings.ReportCsvPath, "REPORT");
    reportPaths(settings.ExceptTxtPath, settings.ExceptCsvPath, "EXCEPT");
    reportPaths(settings.CertifTxtPath, settings.CertifCsvPath, "CERTIF");
    reportPaths(settings.AttendTxtPath, settings.AttendCsvPath, "ATTEND");
    reportPaths(settings.VacationTxtPath, settings.VacationCsvPath, "VACATION");
    reportPaths(settings.DailyTxtPath, settings.DailyCsvPath, "DAILY");
    reportPaths(settings.IndivTxtPath, settings.IndivCsvPath, "INDIV");
}

EmployeeRecord& ReportFixture::addEmployee(const QString& lastName, const QString& firstName, const QString& id,
                                           bool wristRequired, bool footRequired)
{
    EmployeeTable& employees = program.employees;
    // The old count is the index of the new row: with no employees yet, row 0 is filled and the
    // count becomes 1.
    EmployeeRecord& employee = employees.changeRow(employees.EmployeeCount++);
    employee = EmployeeRecord{};
    employee.EmployeeLastName = lastName;
    employee.EmployeeFirstName = firstName;
    employee.EmployeeId = id;
    InitNewEmployee(employee, program.settings, test.clock.today());
    // Set after InitNewEmployee() so that the arguments win over its defaults. Yes is stored as
    // -1, no as 0.
    employee.WristRequired = wristRequired ? -1 : 0;
    employee.FootRequired = footRequired ? -1 : 0;
    return employee;
}

void ReportFixture::addFixtureStaff()
{
    // The first four rows cover the combinations of wrist and foot. Brandt must stay first, since
    // a test selects employee index 0.
    addEmployee(QStringLiteral("Brandt"), QStringLiteral("Odile"), QStringLiteral("SMT-1042"), true, true);
    addEmployee(QStringLiteral("Ferreira"), QStringLiteral("Joao"), QStringLiteral("SMT-2001"), true, false);
    addEmployee(QStringLiteral("Kowalski"), QStringLiteral("Anna"), QStringLiteral("PCB-0007"), false, true);
    addEmployee(QStringLiteral("Lindqvist"), QStringLiteral("Per"), QStringLiteral("PCB-0100"), false, false);
    // The ID starts with the IgnoreWorkGroup set in the constructor.
    addEmployee(QStringLiteral("Okafor"), QStringLiteral("Chidi"), QStringLiteral("!M!-5"), true, true);
    EmployeeRecord& onLeave =
        addEmployee(QStringLiteral("Nakamura"), QStringLiteral("Yui"), QStringLiteral("SMT-3003"), true, true);
    // The array counts days from 0: 14 December 2026 is day 348 of the year, so index 347.
    onLeave.EmployeeAttendance[QDate(2026, 12, 14).dayOfYear() - 1] = LeaveStatusCode::Vacation;
    // A last name of 25 characters and an ID of 26, to overfill the columns.
    addEmployee(QStringLiteral("Vandenberghe-Christiansen"), QStringLiteral("Maximiliana"),
                QStringLiteral("ASSEMBLY-LINE-NORTH-000123"), true, true);
}

void ReportFixture::useFixtureLog()
{
    test.writeFile(QStringLiteral("LOG.TXT"), ReadTestData(QStringLiteral("reports/LOG.TXT")));
}

void ReportFixture::writeLog(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    test.writeFile(QStringLiteral("LOG.TXT"), bytes);
}

QStringList ReportFixture::fileLines(const QString& name) const
{
    // A final CR LF leaves an empty last element, which is removed; blank lines within the file
    // stay. An empty file splits into one empty string, so last() is valid and the result is an
    // empty list.
    QStringList lines = QString::fromUtf8(test.readFile(name)).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void ReportFixture::expectGoldens(const QString& report, const QString& golden)
{
    for (const QString& extension : {QStringLiteral(".TXT"), QStringLiteral(".CSV")}) {
        const QString goldenFile = QStringLiteral("reports/") + golden + extension;
        EXPECT_EQ(test.readFile(report + extension), ReadTestData(goldenFile)) << goldenFile.toStdString();
    }
}

QString LogTestLine(const QString& fullName, const QString& id, const QString& date, const QString& time,
                    const QString& verdictsAndReadings)
{
    // leftJustified() pads but does not cut, so a longer name or ID moves the rest of the line to
    // the right.
    return fullName.leftJustified(20, u' ') + QStringLiteral(", ") + id.leftJustified(19, u' ') + QStringLiteral(", ")
           + date + QStringLiteral(", ") + time + QStringLiteral(", ") + verdictsAndReadings;
}
