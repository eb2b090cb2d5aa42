#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A file rewritten whole without ever being half written: the new content goes
// to a temporary file beside the target, and commit() flushes and syncs it,
// renames it over the target and syncs the directory. A crash or a full disk
// leaves the old file or the new one. Until committed, the temporary file is
// removed when the object goes, so a failed rewrite leaves nothing behind.
// Unlike RewriteFile it takes its content piece by piece, for files too large
// to build in memory.
class ReplacementFile {
public:
    // The target path as it is to be written (no case-blind lookup).
    explicit ReplacementFile(QString targetPath);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file, with the target's permissions when it exists.
    bool open(QString* error = nullptr);
    // Buffered; a failure is kept and reported by commit().
    bool write(QByteArrayView bytes);
    bool commit(QString* error = nullptr);
    // Removes the temporary file and leaves the target alone.
    void discard();

    const QString& targetPath() const { return target_; }
    const QString& temporaryPath() const { return temporary_; }

private:
    bool flushBuffer();

    QString target_;
    QString temporary_;
    int descriptor_ = -1;
    QByteArray buffer_;
    int failure_ = 0;  // errno of the first failed write
};
