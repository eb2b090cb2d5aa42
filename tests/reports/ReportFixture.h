#pragma once

#include "support/TestProgram.h"

#include <gtest/gtest.h>

// A program directory with the report paths, the company name, the work group
// the exception reports leave out and the printer font, ready for a report to run.
class ReportFixture : public ::testing::Test {
protected:
    ReportFixture();

    // Adds an employee with the defaults of a new one; the caller adjusts the rest.
    EmployeeRecord& addEmployee(const QString& lastName, const QString& firstName, const QString& id,
                                bool wristRequired, bool footRequired);
    // The employees of the fixture log tests/data/reports/LOG.TXT.
    void addFixtureStaff();
    void useFixtureLog();
    // LOG.TXT made of these lines, each ended by CR LF.
    void writeLog(const QStringList& lines);

    // The lines of a file in the program directory, without their CR LF.
    QStringList fileLines(const QString& name) const;

    // The report's .TXT and .CSV files equal the golden files
    // tests/data/reports/<golden>.TXT and .CSV byte for byte.
    void expectGoldens(const QString& report, const QString& golden);

    TestProgram test;
    Program& program = test.program;
    ReportSelection& selection = program.reportSelection;
};

// One test line as the log writer writes it: the name padded to 20 characters, the ID to 19.
QString LogTestLine(const QString& fullName, const QString& id, const QString& date, const QString& time,
                    const QString& verdictsAndReadings);
