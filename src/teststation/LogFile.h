#pragma once

#include "core/ResultsRecord.h"

#include <QDateTime>
#include <QString>

#include <optional>

class FileReplacement;
class SharedFile;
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

// This program's hold of LOG.TXT for a rewrite under the log's lock (the trim, the
// repair). Events run during a rewrite; the tests this program logs meanwhile wait
// instead of failing on its own lock, and are appended in order when the hold ends.
// Take the hold before opening the log, so the log is closed before the hold ends.
class LogRewriteHold {
public:
    explicit LogRewriteHold(Program& program);
    ~LogRewriteHold();
    LogRewriteHold(const LogRewriteHold&) = delete;
    LogRewriteHold& operator=(const LogRewriteHold&) = delete;

private:
    Program& program_;
    bool outerHold_ = false;
};

// LOG.TXT, or the log at path, opened to be read under the exclusive lock, with the
// append's 13 attempts 0.25 s apart, events running; nullopt when it stays busy or
// cannot be opened.
std::optional<SharedFile> OpenLogForRewrite(Program& program);
std::optional<SharedFile> OpenLogForRewrite(Program& program, const QString& path);

// Puts the replacement of a log in place. heldLog is that log, held by the caller
// under the exclusive lock; the replacement was made from its first readBytes bytes,
// read with the lock or without it (SharedFile::linesSize: a line still being
// written at their end is not among them), and when they end without a line end,
// their last line is in the replacement with its end, or left out whole. The whole
// lines after them go to the end of the replacement, which is then synced and
// renamed over the log; then the lock is let go, and what writers without the lock
// still add to the old log (the rest of a line they were writing, too) follows at
// the end of the new one, on lines of its own, so no line is lost and none joins
// another. Under the lock only those late lines are written and synced, so a large
// replacement is synced by the caller first. False, and the log as it was, when the
// late lines could not be added or the rename failed.
bool PlaceLogReplacement(FileReplacement& replacement, SharedFile& heldLog, qint64 readBytes);
