#pragma once

#include <QString>

struct Program;

// The log sort collects the new lines of every test station into the server's
// log.txt (of the program directory): stations from NetList.txt, or the drives
// i: to l: (the entries "i:" to "l:" of the program directory, links to the
// mounted shares) when there is no list. Each station's Log.txt is first claimed
// (renamed to LogSortClaimed.txt in its directory), so what the station logs
// meanwhile starts a new Log.txt for the next run. The claimed logs are merged
// into log.txt one after another in one pass, each in date and time order, without
// a line that repeats the line before it; the merged log replaces log.txt through
// a temporary file, with the lines that other test points appended to log.txt
// meanwhile at its end, or, when appending the stations' lines gives the same,
// they are appended to it. log1.txt then holds the log as it was before the last
// station was merged: the log as it was, after one station; after several, the
// merge without the last, written beside log.txt in the same pass. Then each
// claimed log is appended to the station's LogHist.txt and removed. A station
// whose collection fails keeps its claimed lines for the next run, which takes
// them before its newer Log.txt.

// What a run shows while it works. The window shows it; a scheduled run may show
// nothing. Counts arrive whenever the lines written reach a multiple of 100.
class LogSortView {
public:
    virtual ~LogSortView() = default;
    virtual void showFiles(const QString& input1, const QString& input2, const QString& output);
    virtual void showCounts(const QString& input1, const QString& input2, const QString& output);
    virtual void showDuplicatesRemoved();
    // Asked between steps and while merging: true stops the run; log.txt is left as
    // it was and the claimed station logs wait for the next run.
    virtual bool cancelRequested();
};

struct LogSortOutcome {
    int stationsCollected = 0;
    qint64 linesWritten = 0;
    bool appended = false; // the merge appended to log.txt instead of rewriting it
    bool duplicatesRemoved = false;
    bool cancelled = false;
};

// One run over every station; problems are timed messages and the run goes on
// with the next station. Shows the busy pointer; events run between steps.
LogSortOutcome RunLogSort(Program& program, LogSortView& view);
