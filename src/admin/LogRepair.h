#pragma once

#include <QtGlobal>

struct Program;

// The repair of LOG.TXT, which merges and hand edits can leave with broken lines,
// lines out of time order and lines that appear twice. It keeps the legitimate
// lines only, in date and time order, each test once, and rewrites the log
// through a temporary file, a sync and a rename.
//
// A line is legitimate when, stripped of the blanks around it, it has at least 11
// characters, begins with a character above "0" that is not "*", has at least five
// commas, and its date and time fields (the fourth and fifth, month first) read
// as a moment after 1 January 2000 00:00:00. A line that passes the first three
// tests but whose date or time does not read ends the repair with a read error and
// leaves the log as it was, so the tests of a station that writes another date
// form are not dropped as damage. Lines of one moment stand in
// the reverse of their file order; of the lines of one moment with the same last
// and first name (letter case aside) only the first of that order stays, the one
// that stood last in the file.
//
// The log is read, repaired and written out without the writers' lock, so the
// other test points log on meanwhile; the lock is taken only to add what they
// appended since the read to the end of the repaired log and to rename it into
// place, which takes moments whatever the log's size. Lines that writers without
// the lock append even then follow it too. This program's own tests wait for the
// end of the repair and are appended after it.

// What the repair shows while it works: its window, or nothing.
class LogRepairView {
public:
    virtual ~LogRepairView() = default;
    // How much of the work is done, 0 to 100; events run after each call.
    virtual void showProgress(int percent);
    // Asked as the work goes on: true stops the repair before the log is replaced,
    // and the log stays as it was.
    virtual bool cancelRequested();
    // Told once, when the log is about to be replaced: from then on the repair
    // asks no more and cannot be stopped, so a cancel has nothing to act on.
    virtual void cancelTooLate();
};

struct LogRepairOutcome {
    enum class End {
        Repaired,
        Cancelled,
        NotRepaired, // an error, too many lines, or too few: the log stays as it was
    };
    End end = End::NotRepaired;
    qint64 linesRead = 0;
    qint64 legitimateLines = 0;
    qint64 duplicatesDropped = 0;
};

// Repairs the log at LogFilePath, showing the busy pointer while it works; it
// tells its findings and failures in timed messages once the log is unlocked again.
LogRepairOutcome RepairLogFile(Program& program, LogRepairView& view);
