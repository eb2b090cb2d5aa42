#pragma once

#include <QString>
#include <QStringList>

struct Program;

// The names merge combines the employee files (Names.txt) of the test stations
// listed in NetList.txt into the server's NAMES.TXT: a station record that is new
// to the server is added, one the station changed (update flag set) replaces the
// server's record of the same name or, failing that, of the same ID. Repeated
// names and IDs are removed, later rows giving way to earlier ones, and the
// result is written sorted by name, with every update flag 0. Only the first
// three fields and the update flag are looked at; the rest of a record travels
// as it is, after a check of each of its fields. The employee table in memory is
// not touched: a caller reloads NAMES.TXT to see the result.

// What a run shows while it works; the window shows it, a scheduled run may show nothing.
class NamesMergeView {
public:
    virtual ~NamesMergeView() = default;
    virtual void showStatus(const QString& text);
    virtual void showInputFile(const QString& path);
    virtual void showInputLines(const QString& count);
    virtual void showOutputFile(const QString& path);
    virtual void showOutputLines(const QString& count);
    // Asked between steps and while reading: true stops the run before anything is written.
    virtual bool cancelRequested();
};

struct NamesMergeOutcome {
    bool written = false;
    qint32 rows = 0;
    int stationFilesMerged = 0;
    // Each station record refused for a damaged field: name, ID, file and the fault.
    QStringList refused;
    bool cancelled = false;
};

// One run; problems are timed messages, as are the repeats removed and the refused records.
NamesMergeOutcome RunNamesMerge(Program& program, NamesMergeView& view);
