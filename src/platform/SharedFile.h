#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A file that programs on several computers write, opened for one operation
// and closed at once. Optionally under an exclusive advisory lock (flock), which
// shuts out every other writer that asks for the lock, in this program or
// another, for as long as the file is open; reading stays possible.
class SharedFile {
public:
    enum class Mode {
        Append,     // writes go to the end, whoever else appends meanwhile; a missing file is created
        ReadWrite,  // an existing file, for reading it whole
    };

    // Fails at once when the file cannot be opened or another holder has the
    // lock; error then says why. A locked file is the one that stands at the
    // path when the lock is taken, even if another writer replaced it meanwhile.
    static std::optional<SharedFile> open(const QString& path, Mode mode, bool lock, QString* error = nullptr);

    SharedFile(SharedFile&& other) noexcept;
    SharedFile& operator=(SharedFile&& other) noexcept;
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;
    ~SharedFile();

    // One write of all the bytes, so lines of several writers never mix.
    bool append(const QByteArray& bytes);
    std::optional<QByteArray> readAll();
    // Up to size bytes from offset on into buffer: the count read, 0 at the end, -1 on failure.
    qint64 readAt(qint64 offset, char* buffer, qint64 size);
    // Makes the writes so far lasting before a step that relies on them.
    bool sync();
    // Whether this is still the file that stands at path (another writer may
    // have renamed a new one into place).
    bool standsAt(const QString& path) const;
    // The file's size now, which other writers may have changed.
    qint64 size() const;
    // Releases the lock; false when the last writes could not be completed.
    bool close();

    const QString& path() const { return path_; }

private:
    SharedFile(int descriptor, QString path) : descriptor_(descriptor), path_(std::move(path)) {}
    int descriptor_ = -1;
    QString path_;
};
