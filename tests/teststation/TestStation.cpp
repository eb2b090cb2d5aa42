/*
 * Prepares the program state that station tests start from: the constructor stores a default
 * settings file and has the program read it, and addEmployee then appends rows to the employee
 * table. ReplyLine stands apart and formats reply text.
 */
#include "teststation/TestStation.h"

#include "settings/SettingsFile.h"

TestStation::TestStation()
{
    QByteArray settings = ReadTestData(QStringLiteral("settings/default.ini"));
    // Has to precede the write and the read: without the prefix the paths are bare file names.
    settings.replace("/nonexistent/tolvane/", "");
    writeFile(QStringLiteral("TOLVANE.INI"), settings);
    ReadSettingsFile(program);
}

qint32 TestStation::addEmployee(const QString& lastName, const QString& firstName, qint16 wristRequired,
                                qint16 footRequired, const QString& id)
{
    EmployeeTable& employees = program.employees;
    // The old count is the new row: with two employees present, row 2 is filled and the count
    // becomes 3.
    const qint32 row = employees.EmployeeCount++;
    EmployeeRecord& record = employees.changeRow(row);
    record = EmployeeRecord();
    record.EmployeeLastName = lastName;
    record.EmployeeFirstName = firstName;
    record.EmployeeFullName = lastName + QStringLiteral(", ") + firstName;
    record.EmployeeId = id;
    record.WristRequired = wristRequired;
    record.FootRequired = footRequired;
    employees.CurrentEmployee = row;
    return row;
}

QString ReplyLine(const char* wrist, const char* wristStatus, const char* left, const char* footStatus,
                  const char* right, const char* limits)
{
    return QStringLiteral("W=%1M=%2, L=%3M=%4, R=%5M=OK, %6")
        .arg(QLatin1String(wrist), QLatin1String(wristStatus), QLatin1String(left), QLatin1String(footStatus),
             QLatin1String(right), QLatin1String(limits));
}
