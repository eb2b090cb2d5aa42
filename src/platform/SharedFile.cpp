#include "platform/SharedFile.h"

#include "platform/Clock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <utility>

namespace {

std::optional<SharedFile> Failure(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

QString ErrnoText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

bool SameFile(int descriptor, const QByteArray& path)
{
    struct stat held {};
    struct stat standing {};
    return ::fstat(descriptor, &held) == 0 && ::stat(path.constData(), &standing) == 0 && held.st_dev == standing.st_dev
           && held.st_ino == standing.st_ino;
}

// A holder keeps the lock for moments (a line, a rename): it is asked for again
// for a few milliseconds before the file counts as locked.
bool TakeLock(int descriptor, int operation)
{
    constexpr int Tries = 50;
    constexpr struct timespec pause {
        0, 100000
    };
    for (int tried = 1;; ++tried) {
        if (::flock(descriptor, operation | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK || tried == Tries)
            return false;
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace

std::optional<SharedFile> SharedFile::open(const QString& path, Mode mode, Lock lock, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    const int flags = (mode == Mode::Append ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY) | O_CLOEXEC;
    // A writer that rewrites the file renames a new one into place; a lock won on
    // the old one guards nothing, so open again what now stands at the path.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int descriptor = ::open(native.constData(), flags, 0666);
        if (descriptor < 0)
            return Failure(error, ErrnoText(errno));
        if (lock == Lock::None)
            return SharedFile(descriptor, path, lock, flags);
        if (!TakeLock(descriptor, lock == Lock::Shared ? LOCK_SH : LOCK_EX)) {
            const int number = errno;
            ::close(descriptor);
            return Failure(error, number == EWOULDBLOCK ? QStringLiteral("The file is locked by another writer.")
                                                        : ErrnoText(number));
        }
        if (SameFile(descriptor, native))
            return SharedFile(descriptor, path, lock, flags);
        ::close(descriptor);
    }
    return Failure(error, QStringLiteral("The file keeps being replaced."));
}

SharedFile::SharedFile(SharedFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      lock_(other.lock_),
      flags_(other.flags_)
{}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept
{
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
        lock_ = other.lock_;
        flags_ = other.flags_;
    }
    return *this;
}

SharedFile::~SharedFile()
{
    close();
}

qsizetype SharedFile::writeAll(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor_, data + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += written;
    }
    return done;
}

bool SharedFile::append(const QByteArray& bytes)
{
    return writeAll(bytes) == bytes.size();
}

void SharedFile::takeBack(qint64 start, qint64 end)
{
    // Only a lock tells that no other writer is appending at this moment; a shared
    // one becomes exclusive for it (or the bytes stay, and the next line starts anew).
    if (lock_ == Lock::None)
        return;
    if (lock_ == Lock::Shared) {
        if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0 || !SameFile(descriptor_, QFile::encodeName(path_)))
            return;
        lock_ = Lock::Exclusive;
    }
    if (size() == end)
        ::ftruncate(descriptor_, off_t(start));
}

bool SharedFile::endsWithLineEnd(qint64 length) const
{
    char last = '\n';
    return length <= 0 || ::pread(descriptor_, &last, 1, off_t(length - 1)) != 1 || last == '\n';
}

bool SharedFile::holdAlone()
{
    if (lock_ == Lock::Exclusive)
        return true;
    const QByteArray native = QFile::encodeName(path_);
    // A shared lock becomes exclusive by being let go first, so a rewrite may have
    // put a new file in place meanwhile: then that one is taken.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (::flock(descriptor_, LOCK_EX) != 0)
            return false;
        if (SameFile(descriptor_, native)) {
            lock_ = Lock::Exclusive;
            return true;
        }
        ::close(descriptor_);
        descriptor_ = ::open(native.constData(), flags_, 0666);
        if (descriptor_ < 0)
            return false;
    }
    return false;
}

void SharedFile::waitForWriteUnderWay() const
{
    // A write of no bytes takes the file's inode lock on the local file systems
    // (ext4, xfs, btrfs, tmpfs), which a write holds until all its bytes are in;
    // elsewhere it returns at once. It changes nothing, not even the file's time.
    if ((flags_ & O_ACCMODE) != O_RDONLY) {
        [[maybe_unused]] const ssize_t none = ::write(descriptor_, "", 0);
        return;
    }
    // The file held, even where another one stands at its path by now.
    const QByteArray held = "/proc/self/fd/" + QByteArray::number(descriptor_);
    const int writer = ::open(held.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (writer < 0)
        return;
    [[maybe_unused]] const ssize_t none = ::write(writer, "", 0);
    ::close(writer);
}

bool SharedFile::endStaysStill(qint64 length, Clock& clock) const
{
    waitForWriteUnderWay();
    if (size() != length)
        return false;
    // A writer that writes a line in pieces, or one on another computer, is seen on the clock.
    constexpr int LookMilliseconds = 10;
    for (int watched = 0; watched < CutLineWatchMilliseconds; watched += LookMilliseconds) {
        clock.sleep(LookMilliseconds);
        if (size() != length)
            return false;
    }
    return true;
}

bool SharedFile::appendLine(const QByteArray& line, Clock& clock)
{
    QByteArray bytes;
    // Another shared writer's line being copied in is done once they are shut out;
    // one of a writer without the lock is watched.
    if (lock_ != Lock::None && !endsWithLineEnd(size()) && holdAlone()) {
        const qint64 length = size();
        if (!endsWithLineEnd(length) && endStaysStill(length, clock))
            bytes = "\r\n";
    }
    bytes += line;
    const qsizetype written = writeAll(bytes);
    if (written == bytes.size())
        return true;
    if (written > 0) {
        const qint64 end = qint64(::lseek(descriptor_, 0, SEEK_CUR));
        if (end >= written)
            takeBack(end - written, end);
    }
    return false;
}

std::optional<QByteArray> SharedFile::readFrom(qint64 offset)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(std::max<qint64>(size() - offset, 0)));
    char buffer[65536];
    for (off_t at = off_t(offset);;) {
        const ssize_t got = ::pread(descriptor_, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(buffer, qsizetype(got));
        at += got;
    }
}

qint64 SharedFile::readAt(qint64 offset, char* buffer, qint64 size)
{
    for (;;) {
        const ssize_t got = ::pread(descriptor_, buffer, size_t(size), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

qint64 SharedFile::wholeLinesIn(qint64 size)
{
    char buffer[4096];
    for (qint64 end = size; end > 0;) {
        const qint64 from = std::max<qint64>(end - qint64(sizeof buffer), 0);
        const qint64 got = readAt(from, buffer, end - from);
        if (got < 0)
            return -1;
        if (const void* lineEnd = ::memrchr(buffer, '\n', size_t(got)))
            return from + (static_cast<const char*>(lineEnd) - buffer) + 1;
        end = from;
    }
    return 0;
}

qint64 SharedFile::linesSize(Clock& clock)
{
    const qint64 length = size();
    if (length < 0)
        return -1;
    if (endsWithLineEnd(length) || endStaysStill(length, clock))
        return length;
    return wholeLinesIn(length);
}

bool SharedFile::sync()
{
    return ::fsync(descriptor_) == 0;
}

void SharedFile::startWritingOut()
{
    ::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool SharedFile::standsAt(const QString& path) const
{
    return SameFile(descriptor_, QFile::encodeName(path));
}

qint64 SharedFile::size() const
{
    struct stat status {};
    return ::fstat(descriptor_, &status) == 0 ? qint64(status.st_size) : -1;
}

bool SharedFile::close()
{
    if (descriptor_ < 0)
        return true;
    return ::close(std::exchange(descriptor_, -1)) == 0;
}

std::optional<QByteArray> SharedFile::readLateAppends(qint64 offset)
{
    // A writer that opened the file before it went still finds no lock here.
    if (lock_ != Lock::None) {
        ::flock(descriptor_, LOCK_UN);
        lock_ = Lock::None;
    }
    // A read lease is granted only while no one holds the file open for writing;
    // it is given back at once, having told what was asked.
    constexpr int LeaseAttempts = 200;
    constexpr struct timespec pause {
        0, 1000000
    };
    if ((flags_ & O_ACCMODE) == O_RDONLY) {
        for (int attempt = 0; attempt < LeaseAttempts; ++attempt) {
            if (::fcntl(descriptor_, F_SETLEASE, F_RDLCK) == 0) {
                ::fcntl(descriptor_, F_SETLEASE, F_UNLCK);
                break;
            }
            if (errno != EAGAIN)
                break;
            ::nanosleep(&pause, nullptr);
        }
    }
    // A writer still at it after that is at least let finish the write it is in.
    waitForWriteUnderWay();
    return readFrom(offset);
}
