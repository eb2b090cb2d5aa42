/*
 * Gathers content in memory, writes it to a temporary file in blocks of about 1 MiB and swaps that
 * file in for the target with one rename. Calls run open, any number of writes, then commit. The
 * first write error stays in failure_, which stops later writes and makes commit fail. Reopening,
 * destruction and a commit that fails midway all go through discard, which reads from descriptor_
 * and temporary_ what is left to clean up.
 */
#include "platform/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype BufferBytes = 1 << 20;

QString ErrnoText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

bool Fail(QString* error, int number)
{
    if (error)
        *error = ErrnoText(number);
    return false;
}

bool SyncDirectory(const QString& directory)
{
    const int descriptor = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace

ReplacementFile::ReplacementFile(QString targetPath) : target_(std::move(targetPath)) {}

ReplacementFile::~ReplacementFile()
{
    discard();
}

bool ReplacementFile::open(QString* error)
{
    discard();
    // Beside the target, so that the later rename stays within one directory; 4 is the length of
    // ".tmp", which follows the six characters mkstemps fills in.
    QByteArray pattern = QFile::encodeName(target_ + QStringLiteral(".XXXXXX.tmp"));
    const int descriptor = ::mkstemps(pattern.data(), 4);
    if (descriptor < 0)
        return Fail(error, errno);
    ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    // mkstemps makes the file private; the new file keeps the old one's permissions,
    // or gets those of a newly created file.
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target_).constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        // umask() tells the mask only while setting a new one, so it is put back at once; a mask
        // of 022 gives 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(descriptor, mode);
    descriptor_ = descriptor;
    temporary_ = QFile::decodeName(pattern);
    failure_ = 0;
    buffer_.clear();
    buffer_.reserve(BufferBytes);
    return true;
}

bool ReplacementFile::flushBuffer()
{
    const char* data = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0 && failure_ == 0) {
        const ssize_t written = ::write(descriptor_, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so ENOSPC stands for it and failure_ cannot
            // stay 0.
            failure_ = written < 0 ? errno : ENOSPC;
            break;
        }
        data += written;
        left -= written;
    }
    buffer_.clear();
    return failure_ == 0;
}

bool ReplacementFile::write(QByteArrayView bytes)
{
    if (descriptor_ < 0 || failure_ != 0)
        return false;
    if (buffer_.size() + bytes.size() > BufferBytes && !flushBuffer())
        return false;
    // Nothing is pending here: with even one byte waiting, a piece this large passes the limit
    // above and has forced a flush, so the assignment loses nothing.
    if (bytes.size() >= BufferBytes) {
        buffer_ = bytes.toByteArray();
        return flushBuffer();
    }
    buffer_.append(bytes);
    return true;
}

bool ReplacementFile::commit(QString* error)
{
    if (descriptor_ < 0)
        return Fail(error, EBADF);
    if (!flushBuffer() || ::fsync(descriptor_) != 0) {
        // Taken before discard, whose close and unlink may change errno.
        const int number = failure_ != 0 ? failure_ : errno;
        discard();
        return Fail(error, number);
    }
    const int closed = ::close(descriptor_);
    // Cleared even when close failed, so that discard does not close the same number again.
    descriptor_ = -1;
    if (closed != 0) {
        const int number = errno;
        discard();
        return Fail(error, number);
    }
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0) {
        const int number = errno;
        discard();
        return Fail(error, number);
    }
    temporary_.clear();
    SyncDirectory(QFileInfo(target_).absolutePath());
    return true;
}

void ReplacementFile::discard()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
    buffer_.clear();
}
