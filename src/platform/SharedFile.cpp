#include "platform/SharedFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    return ::fstat(descriptor, &held) == 0 && ::stat(path.constData(), &standing) == 0
           && held.st_dev == standing.st_dev && held.st_ino == standing.st_ino;
}

} // namespace

std::optional<SharedFile> SharedFile::open(const QString& path, Mode mode, bool lock, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    const int flags = (mode == Mode::Append ? O_WRONLY | O_APPEND | O_CREAT : O_RDWR) | O_CLOEXEC;
    // A writer that rewrites the file renames a new one into place; a lock won on
    // the old one guards nothing, so open again what now stands at the path.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int descriptor = ::open(native.constData(), flags, 0666);
        if (descriptor < 0)
            return Failure(error, ErrnoText(errno));
        if (!lock)
            return SharedFile(descriptor, path);
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int number = errno;
            ::close(descriptor);
            return Failure(error, number == EWOULDBLOCK ? QStringLiteral("The file is locked by another writer.")
                                                        : ErrnoText(number));
        }
        if (SameFile(descriptor, native))
            return SharedFile(descriptor, path);
        ::close(descriptor);
    }
    return Failure(error, QStringLiteral("The file keeps being replaced."));
}

SharedFile::SharedFile(SharedFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_))
{
}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept
{
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

SharedFile::~SharedFile()
{
    close();
}

bool SharedFile::append(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor_, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

std::optional<QByteArray> SharedFile::readAll()
{
    QByteArray bytes;
    bytes.reserve(qsizetype(std::max<qint64>(size(), 0)));
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(descriptor_, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(buffer, qsizetype(got));
        offset += got;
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

bool SharedFile::sync()
{
    return ::fsync(descriptor_) == 0;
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
