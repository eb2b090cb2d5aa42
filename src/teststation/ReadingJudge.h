#pragma once

#include "core/CurrentTest.h"
#include "core/EmployeeTable.h"
#include "teststation/TesterProtocol.h"

#include <optional>

struct Program;

// One judged reply: the employee, the readings and the verdict, taken as one
// value when judging starts. The steps that follow (verdict signal, log line,
// results row) work from it, so an event that runs during their waits and
// changes the current employee or test cannot change what they record.
struct TestOutcome {
    EmployeeRecord employee;

    // The readings as read, except that one at or above the top of its range counts as
    // the top (100 or 1000); the limits in force: the employee's own where above 0,
    // else the tester's.
    StrapValues straps;
    bool twoDecimalReadings = true;
    bool commFailed = true;
    bool wristMeasured = false;
    bool footMeasured = false;

    qint32 failFlags = 0;
    qint16 resultState = 0;
    // After a communication failure these are the earlier test's, as the state keeps them.
    QString wristStatus;
    QString leftFootStatus;
    QString rightFootStatus;

    // The test window's texts: a result per strap, and the four limit labels,
    // where nullopt leaves the window's own text of an employee's own limit.
    QString wristResultLabel;
    QString leftResultLabel;
    QString rightResultLabel;
    std::optional<QString> wristLoLabel;
    std::optional<QString> wristHiLabel;
    std::optional<QString> footLoLabel;
    std::optional<QString> footHiLabel;
};

// The verdict of a reply for an employee. What a reply does not decide comes
// from `before`: the measured flag of a garbled status text, and the status
// codes after a communication failure.
TestOutcome JudgeReply(QStringView reply, const EmployeeRecord& employee, const CurrentTest& before);

// Makes the outcome the program-wide current test.
void StoreOutcome(CurrentTest& test, const TestOutcome& outcome);

// The local tester's judge: judges TesterBuffer for CurrentEmployee, sets
// ReadingDone and the current test, and logs a communication failure. A valid
// reply is logged by the outcome steps after the verdict signal (LogTestResult).
TestOutcome JudgeMeterReading(Program& program);

// Judges TesterBuffer for the employee of the row (none for a row outside the
// table) and makes the outcome the current test.
TestOutcome JudgeTesterBufferFor(Program& program, qint32 row);
