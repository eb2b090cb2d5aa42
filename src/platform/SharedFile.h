#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Clock;

// A file that programs on several computers write, opened for one operation
// and closed at once, under an advisory lock (flock) for as long as it is open.
// Shared holders write alongside each other; an exclusive holder shuts out every
// other holder, in this program or another. Reading stays possible.
class SharedFile {
public:
    enum class Lock {
        None,
        Shared,    // writers that append side by side: a rewrite waits for them
        Exclusive, // one writer alone, or a rewrite
    };
    enum class Mode {
        Append, // writes go to the end, whoever else appends meanwhile; a missing file is created
        Read,   // an existing file, for reading: a holder of the lock that writes nothing
    };

    // Fails when the file cannot be opened, at once, or when a holder keeps a lock
    // that conflicts for more than a few milliseconds; error then says why. A locked
    // file is the one that stands at the path when the lock is taken, even if
    // another writer replaced it meanwhile.
    static std::optional<SharedFile> open(const QString& path, Mode mode, Lock lock, QString* error = nullptr);

    SharedFile(SharedFile&& other) noexcept;
    SharedFile& operator=(SharedFile&& other) noexcept;
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;
    ~SharedFile();

    // One write of all the bytes, so lines of several writers never mix.
    bool append(const QByteArray& bytes);
    // A file that ends without a line end may end in a line that another writer is
    // writing at this moment (a reader sees a line grow in pieces), or in one that
    // was cut for good (a crash, a full disk) or never ended. A write under way on
    // this computer is waited for (a write of no bytes waits for it where the file
    // system serialises writes); then the end is watched on the clock for this
    // long, for writers that write a line in pieces or from another computer. Only
    // an end that stays as it is all the while is a last line of the file.
    static constexpr int CutLineWatchMilliseconds = 500;

    // Appends a line with its line end, on a line of its own: when a locked file
    // ends in a line cut for good, CR LF goes first, so the two never read as one;
    // a line that a writer without the lock is still writing ends with its own line
    // end. A write that fails part-way takes its bytes back when the lock shows
    // that nothing was appended after them.
    bool appendLine(const QByteArray& line, Clock& clock);
    std::optional<QByteArray> readAll() { return readFrom(0); }
    // The bytes from offset to the end.
    std::optional<QByteArray> readFrom(qint64 offset);
    // Up to size bytes from offset on into buffer: the count read, 0 at the end, -1 on failure.
    qint64 readAt(qint64 offset, char* buffer, qint64 size);
    // How many of the first size bytes end with the last line end among them (0
    // when none has one); -1 on failure.
    qint64 wholeLinesIn(qint64 size);
    // How many bytes a reader of the file's lines takes: all of them, or, when the
    // file ends in a line that another writer is still writing, those up to the
    // line end before it (that line then follows whole, after what the reader did
    // with the rest); -1 on failure.
    qint64 linesSize(Clock& clock);
    // Makes the writes so far lasting before a step that relies on them.
    bool sync();
    // Starts the disk on the writes so far, so that a later sync waits for less.
    void startWritingOut();
    // Whether this is still the file that stands at path (another writer may
    // have renamed a new one into place).
    bool standsAt(const QString& path) const;
    // The file's size now, which other writers may have changed.
    qint64 size() const;
    // Releases the lock; false when the last writes could not be completed.
    bool close();

    // For a file that has been renamed away or removed: releases the lock, waits
    // until no program of this computer holds the file open for writing (a writer
    // that opened it before it went may still be appending; that takes moments)
    // (and for a write under way) and then reads the bytes from offset to the end.
    // It waits a fraction of a second at most, and not at all where the file system
    // cannot tell (a network share: a writer on another computer is not seen).
    // Only for a file opened to be read; this program must hold it open for
    // writing nowhere else.
    std::optional<QByteArray> readLateAppends(qint64 offset);

    const QString& path() const { return path_; }

private:
    SharedFile(int descriptor, QString path, Lock lock, int flags)
        : descriptor_(descriptor), path_(std::move(path)), lock_(lock), flags_(flags)
    {}
    // Whether the first length bytes end with a line end (or are none).
    bool endsWithLineEnd(qint64 length) const;
    // Returns once a write to the file that is under way on this computer has ended.
    void waitForWriteUnderWay() const;
    // Whether the size stays length after a write under way and for CutLineWatchMilliseconds.
    bool endStaysStill(qint64 length, Clock& clock) const;
    // Takes the lock alone (it may have to open the file anew); false when it cannot.
    bool holdAlone();
    // How many of the bytes one write loop got out before it failed.
    qsizetype writeAll(const QByteArray& bytes);
    void takeBack(qint64 start, qint64 end);

    int descriptor_ = -1;
    QString path_;
    Lock lock_ = Lock::None;
    int flags_ = 0; // of the opening, for opening again
};
