#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// How long a message of the names merge about a station stays, in seconds.
inline constexpr int NamesMergeMessageSeconds = 3;

// What the merge's table tells while it works.
class NamesMergeEvents {
public:
    // The status line of the run.
    virtual void showStatus(const QString& text) = 0;
    // A timed message: a repeat removed, a record refused.
    virtual void message(const QString& text, int seconds) = 0;
    // The lines of the station's file taken so far.
    virtual void showInputLines(int lines) = 0;
    // Events run; true when the run is to stop.
    virtual bool cancelled() = 0;

protected:
    ~NamesMergeEvents() = default;
};

// The names merge without its files: the server's records read from the bytes of
// its NAMES.TXT, repeated names and IDs removed, the records of each station's
// Names.txt merged in from its bytes, and the merged file's text, sorted by name.
// The run of the merge (NamesMerge.h) reads and writes the files around it; tests
// run it on strings.
class NamesMergeTable {
public:
    // capacity: the rows the table may hold.
    NamesMergeTable(size_t capacity, NamesMergeEvents& events);
    ~NamesMergeTable();
    NamesMergeTable(const NamesMergeTable&) = delete;
    NamesMergeTable& operator=(const NamesMergeTable&) = delete;

    // The server's file; false when it holds more records than the table may.
    bool readServerNames(const QByteArray& bytes);
    qint32 rowCount() const;

    // Later rows that repeat an earlier row's names go, then those that repeat its
    // ID; a message for each, in the order of the rows kept.
    void removeRepeats();

    // Before the first station's file.
    void indexRows();

    enum class StationEnd { Merged, TableFull, Cancelled };
    // A station's file: a record new to the table joins it, one the station changed
    // replaces the row of the same names or, failing that, of the same ID; a damaged
    // one is refused. The records merged before the table filled or the run stopped stay.
    StationEnd mergeStationNames(const QByteArray& bytes, const QString& path, const QDate& today);
    // The sound records of the last station's file that a full table left out: new
    // to the table or changed at the station.
    qint32 leftOut() const;
    // Each station record refused for a damaged field: name, ID, file and the fault.
    const QStringList& refused() const;

    // The merged file's text, its header first, the rows sorted by name with every
    // update flag 0, in pieces of about a megabyte; false when a piece could not be written.
    bool writeSortedNames(const std::function<bool(const QString& piece)>& writePiece) const;

private:
    class Rows;
    std::unique_ptr<Rows> rows_;
};
