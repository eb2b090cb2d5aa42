#pragma once

#include "core/ResultsRecord.h"

#include <QDateTime>
#include <QString>


struct EmployeeRecord;
struct Program;
struct TestOutcome;

// LOG.TXT, the station's quality record: one line per test, communication
// failure or exit, appended and never rewritten here (but by the trim of
// results usage 3). Fields are separated by ", ": the full name padded to 20
// characters, the ID padded to 19, the date mm-dd-yyyy, the time hh:mm:ss, then
// the three statuses and the three readings, or the failure or exit tail.

// The record of a judged reply at the given moment: a communication failure
// gives "ComFail", "*", "*" with readings 0.
ResultsRecord TestResultsRecord(const TestOutcome& outcome, const QDateTime& at);
ResultsRecord ExitResultsRecord(const EmployeeRecord& employee, const QDateTime& at);

// The log line of a record, without its line end.
QString ComposeLogTxtLine(const ResultsRecord& record);

// Logs the test by results usage: a row first under 1, a row instead of the line
// under 2 (the line when the row cannot be stored), the line alone otherwise.
void LogTestResult(Program& program, const TestOutcome& outcome);
void LogEmployeeExit(Program& program, const EmployeeRecord& employee);

// Appends the line with up to 13 attempts 0.25 s apart, events running. Under
// results usage 3 a failed append inserts the record directly; a successful one
// transfers the log to the results database and trims what was sent.
void AppendLogLine(Program& program, const QString& line, const ResultsRecord& record);

// Removes the first `lines` lines of LOG.TXT under the log lock, through
// LogTemp.txt beside it and a rename; a last line without its end gets one. No line that
// another writer appends meanwhile is lost or joined to another, locked or not.
void TrimLogFile(Program& program, qint32 lines);
