#pragma once

#include "support/TestProgram.h"

// A test point on fakes: the start-up settings with every file in the program
// directory, read as the program reads them.
class TestStation : public TestProgram {
public:
    TestStation();

    // Appends an employee (ID "SMT-1042" unless given) and makes it the current one.
    qint32 addEmployee(const QString& lastName = QStringLiteral("Brandt"),
                       const QString& firstName = QStringLiteral("Odile"), qint16 wristRequired = -1,
                       qint16 footRequired = -1, const QString& id = QStringLiteral("SMT-1042"));
    EmployeeRecord& employee(qint32 row) { return program.employees.changeRow(row); }

    QByteArray log() const { return readFile(QStringLiteral("LOG.TXT")); }
};

// The reply line of the tester in the 100 megohm range with the tester's usual limits.
QString ReplyLine(const char* wrist, const char* wristStatus, const char* left, const char* footStatus,
                  const char* right, const char* limits = "00.75M<W<10.00M, 00.75M<F<99.98M");
