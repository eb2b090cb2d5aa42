#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

class TestProgram;

// Appends the line through the program's log writer, again while the log stays busy
// for all its attempts (an append that wrote nothing); false when the writer
// showed anything else.
bool AppendLogLineOnceFree(TestProgram& t, const QString& line);

// Two other test points appending to one log while the test rewrites it (a log
// sort, a repair), each a process of its own: a copy of this program that logs
// through its log writer with the given LockLogFile, and a plain program that
// appends without any lock, one open, write and close a line, as a shell's ">>"
// does. Their lines are tests dated 2030, one second apart, later than any test
// of a fixture, and they append until stopped.
class LogWritersBeside {
public:
    LogWritersBeside(const QString& logPath, qint16 lockLogFile);
    ~LogWritersBeside();
    LogWritersBeside(const LogWritersBeside&) = delete;
    LogWritersBeside& operator=(const LogWritersBeside&) = delete;

    // Returns once both have appended lines, so what follows runs beside them.
    void waitUntilWriting();
    // Returns once the log holds at least that many bytes (or a writer has ended).
    void waitUntilLogHolds(qint64 bytes);

    // Stops them and checks the log they appended to: every line whose append
    // succeeded stands in it exactly once, the copy's in the order it wrote them,
    // and no line of the log is empty.
    testing::AssertionResult stopAndCheck();

private:
    QString logPath_;
    QString base_; // where they are told to stop and tell how many lines they appended
    QProcess copy_;
    QProcess plain_;
    bool stopped_ = false;
};
