#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A file that takes the place of another whole. It is written beside its target
// under a temporary name, synced, closed and renamed over the target, and then the
// directory is synced, so a crash, a full disk or a file-size limit leaves the old
// file or the new one, never part of one. Every write, the sync and the close are
// checked: a buffered writer can report success after its last flush failed.
// Whatever fails, the temporary file is removed and the old file stays.
// While it is written the temporary file is locked (flock), which tells a live
// writer's file from the leftover of one that was killed.
class FileReplacement {
public:
    explicit FileReplacement(const QString& targetPath);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file of the one rule, "<target>.tolvane-XXXXXX"; openAs
    // creates the one given, in the target's directory, never over an existing file.
    // The new file takes the target's permissions. The stale temporaries of every
    // writer in that directory are removed first.
    bool open();
    bool openAs(const QString& temporaryPath);

    bool write(QByteArrayView bytes);
    // Starts the disk on what is written so far, so that the sync before the rename
    // waits for less; a long writer calls it as it goes.
    void startWritingOut();
    // Makes what is written so far last and keeps the file open for more: a writer
    // syncs its bulk before a step that must be short, whose finish() then waits
    // for little.
    bool sync();
    // Syncs and closes the temporary file; keeps it for moveIntoPlace.
    bool finish();
    // Renames the finished file over the target and syncs the directory; may be
    // tried again while another computer holds the target.
    bool moveIntoPlace();
    // The same without the directory's sync, for a writer that puts several files
    // in place and then syncs their directory once (SyncDirectory).
    bool moveIntoPlaceUnsynced();
    bool commit() { return finish() && moveIntoPlace(); }
    // The same for a target that must not exist: false, and the target untouched,
    // when another writer has made it meanwhile (targetTaken() then tells so).
    bool moveIntoPlaceIfAbsent();
    bool targetTaken() const { return taken_; }
    // Removes the temporary file of a replacement that is not to happen.
    void discard();

    // Gives the new file the permissions and modification time of that file (a copy
    // keeps its source's); after the last write, which would change the time.
    bool takeModeAndTimeOf(const QString& path);

    const QString& temporaryPath() const { return temporaryPath_; }
    // The open temporary file, for a copy made by the kernel; -1 when not open.
    int descriptor() const { return descriptor_; }
    const QString& targetPath() const { return targetPath_; }
    // Why the last step failed.
    const QString& errorText() const { return error_; }

private:
    bool create(const QByteArray& nativePath);
    bool fail(int number);

    QString targetPath_;
    QString temporaryPath_;
    QString error_;
    int descriptor_ = -1;
    bool finished_ = false;
    bool placed_ = false;
    bool taken_ = false;
};

// The one rule by which every writer of this program names the temporary file of
// a target: the target's name, ".tolvane-" and six letters or digits
// ("TOLVANE.INI.tolvane-a1B2c3"), so that one pattern finds the leftovers of them
// all and no file of anyone else. As a regular expression matching a whole name.
QString TemporaryFilePattern();

// Removes from the directory the leftovers of writers that were killed: files whose
// names match the pattern (without regard to case), that no live writer holds
// locked and that have not been written for some minutes (a writer on another
// computer does not show its lock here). Returns how many went.
int RemoveStaleTemporaryFiles(const QString& directory, const QString& namePattern);

// Syncs a directory, so that a rename in it survives a power loss.
void SyncDirectory(const QString& directory);

// Copies from to to, replacing to in one step through a FileReplacement, so a reader
// sees the old copy or the new one. The copy keeps the file's modification time and
// permissions. False on failure; error then says why.
bool CopyFileReplacing(const QString& from, const QString& to, QString* error = nullptr);

// Gives to what from holds, replacing to in one step as CopyFileReplacing does, by
// a second name of the same file where the file system has them: no byte is
// copied, and the time and permissions are the file's own. Elsewhere it copies.
// Only for a file that is replaced whole and never written in place, as a backup
// is: both names would see such a write. False on failure; error then says why.
bool LinkFileReplacing(const QString& from, const QString& to, QString* error = nullptr);

// Copies from into the temporary file of copy, with its modification time and
// permissions, and starts the disk on it, for a copy whose commit() can wait until
// the work that follows it has been done. On failure the temporary file is gone and
// error says why.
bool CopyFileInto(const QString& from, FileReplacement& copy, QString* error = nullptr);
