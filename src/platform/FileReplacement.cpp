#include "platform/FileReplacement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A writer takes seconds even for the largest file; one untouched this long is dead.
constexpr qint64 StaleAfterSeconds = 5 * 60;
constexpr int NameAttempts = 100;

QString ErrnoText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

QString DirectoryOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

const QLatin1StringView TemporaryInfix(".tolvane-");

// A temporary name of the target by the one rule.
QString TemporaryNameOf(const QString& targetPath)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix(6, u'0');
    for (QChar& c : suffix)
        c = QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return targetPath + TemporaryInfix + suffix;
}

bool Failed(int number, QString* error)
{
    if (error)
        *error = ErrnoText(number);
    return false;
}

bool CloseChecked(int& descriptor)
{
    if (descriptor < 0)
        return true;
    // The descriptor is gone whatever close() says; EINTR is not retried on Linux.
    return ::close(std::exchange(descriptor, -1)) == 0;
}

} // namespace

FileReplacement::FileReplacement(const QString& targetPath) : targetPath_(targetPath) {}

FileReplacement::~FileReplacement()
{
    if (!placed_)
        discard();
}

bool FileReplacement::fail(int number)
{
    error_ = ErrnoText(number);
    return false;
}

bool FileReplacement::create(const QByteArray& nativePath)
{
    descriptor_ = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ < 0)
        return false;
    ::flock(descriptor_, LOCK_EX | LOCK_NB);
    // The other stations keep the access they had to the old file.
    struct stat target {};
    if (::stat(QFile::encodeName(targetPath_).constData(), &target) == 0)
        ::fchmod(descriptor_, target.st_mode & 07777);
    return true;
}

bool FileReplacement::open()
{
    RemoveStaleTemporaryFiles(DirectoryOf(targetPath_), TemporaryFilePattern());
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        temporaryPath_ = TemporaryNameOf(targetPath_);
        if (create(QFile::encodeName(temporaryPath_)))
            return true;
        if (errno != EEXIST)
            break;
    }
    fail(errno);
    temporaryPath_.clear();
    return false;
}

bool FileReplacement::openAs(const QString& temporaryPath)
{
    temporaryPath_ = temporaryPath;
    if (create(QFile::encodeName(temporaryPath_)))
        return true;
    fail(errno);
    temporaryPath_.clear();
    return false;
}

bool FileReplacement::write(QByteArrayView bytes)
{
    if (descriptor_ < 0)
        return false;
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor_, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail(errno);
        if (written == 0)
            return fail(ENOSPC);
        data += written;
        left -= written;
    }
    return true;
}

void FileReplacement::startWritingOut()
{
    if (descriptor_ >= 0)
        ::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool FileReplacement::sync()
{
    if (descriptor_ < 0)
        return false;
    return ::fsync(descriptor_) == 0 || fail(errno);
}

bool FileReplacement::finish()
{
    if (finished_)
        return true;
    if (descriptor_ < 0)
        return false;
    if (::fsync(descriptor_) != 0) {
        const int number = errno;
        CloseChecked(descriptor_);
        return fail(number);
    }
    if (!CloseChecked(descriptor_))
        return fail(errno);
    finished_ = true;
    return true;
}

bool FileReplacement::moveIntoPlace()
{
    if (!moveIntoPlaceUnsynced())
        return false;
    SyncDirectory(DirectoryOf(targetPath_));
    return true;
}

bool FileReplacement::moveIntoPlaceUnsynced()
{
    if (!finished_)
        return false;
    if (::rename(QFile::encodeName(temporaryPath_).constData(), QFile::encodeName(targetPath_).constData()) != 0)
        return fail(errno);
    placed_ = true;
    return true;
}

bool FileReplacement::moveIntoPlaceIfAbsent()
{
    if (!finished_)
        return false;
    const QByteArray from = QFile::encodeName(temporaryPath_);
    const QByteArray to = QFile::encodeName(targetPath_);
    int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // A file system without the flag: a second name is made only where none is.
    if (moved != 0 && errno == EINVAL) {
        moved = ::link(from.constData(), to.constData());
        if (moved == 0)
            ::unlink(from.constData());
    }
    if (moved != 0) {
        taken_ = errno == EEXIST;
        return fail(errno);
    }
    placed_ = true;
    SyncDirectory(DirectoryOf(targetPath_));
    return true;
}

void FileReplacement::discard()
{
    CloseChecked(descriptor_);
    if (!temporaryPath_.isEmpty() && !placed_)
        ::unlink(QFile::encodeName(temporaryPath_).constData());
    temporaryPath_.clear();
    finished_ = false;
}

bool FileReplacement::takeModeAndTimeOf(const QString& path)
{
    if (descriptor_ < 0)
        return false;
    struct stat source {};
    if (::stat(QFile::encodeName(path).constData(), &source) != 0 || ::fchmod(descriptor_, source.st_mode & 07777) != 0)
        return fail(errno);
    const struct timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
    return ::futimens(descriptor_, times) == 0 || fail(errno);
}

QString TemporaryFilePattern()
{
    return QStringLiteral(".+") + QRegularExpression::escape(QString(TemporaryInfix)) + QStringLiteral("[A-Za-z0-9]{6}");
}

int RemoveStaleTemporaryFiles(const QString& directory, const QString& namePattern)
{
    const QRegularExpression names(QRegularExpression::anchoredPattern(namePattern),
                                   QRegularExpression::CaseInsensitiveOption);
    const QDir dir(directory.isEmpty() ? QStringLiteral(".") : directory);
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-StaleAfterSeconds);
    int removed = 0;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!names.match(entry.fileName()).hasMatch() || entry.lastModified().toUTC() >= staleBefore)
            continue;
        const QByteArray native = QFile::encodeName(entry.absoluteFilePath());
        const int descriptor = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0)
            continue;
        // A writer still holding its file keeps it, however long it takes.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::unlink(native.constData()) == 0)
            ++removed;
        ::close(descriptor);
    }
    return removed;
}

void SyncDirectory(const QString& directory)
{
    const int descriptor = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    // The rename has happened: a directory that cannot be synced has nothing to undo.
    ::fsync(descriptor);
    ::close(descriptor);
}

namespace {

// Copies the rest of source to target, in the kernel where the file systems allow it
// (no trip through this process's memory), else by reads and writes. Empty, or why not.
// The kernel copies only the bytes the source held at the start: asked for more at the
// end, it would refuse a copy that ends exactly at a file-size limit. What was appended
// meanwhile is read, and the read finds the end. The disk starts on the copy as it goes,
// so that a large one is mostly written by the time it is synced.
QString CopyDescriptor(int source, FileReplacement& target)
{
    static constexpr size_t ChunkSize = 1 << 20;
    static constexpr qint64 WriteOutEvery = 8 << 20;
    struct stat sourceStat {};
    const off_t start = ::lseek(source, 0, SEEK_CUR);
    bool inKernel = start >= 0 && ::fstat(source, &sourceStat) == 0;
    qint64 remaining = inKernel ? std::max<qint64>(qint64(sourceStat.st_size) - start, 0) : 0;
    std::vector<char> chunk(inKernel ? 0 : ChunkSize);
    qint64 copied = 0;
    const auto progressed = [&](qint64 bytes) {
        if ((copied + bytes) / WriteOutEvery != copied / WriteOutEvery)
            target.startWritingOut();
        copied += bytes;
    };
    for (;;) {
        if (inKernel && remaining == 0) {
            inKernel = false;
            chunk.resize(ChunkSize);
        }
        if (inKernel) {
            const ssize_t got = ::copy_file_range(source, nullptr, target.descriptor(), nullptr,
                                                  size_t(std::min<qint64>(remaining, ChunkSize)), 0);
            if (got > 0) {
                remaining -= got;
                progressed(got);
                continue;
            }
            if (got == 0)
                return QString();
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return ErrnoText(errno);
            inKernel = false; // the offsets stand where the kernel's copy stopped
            chunk.resize(ChunkSize);
        }
        const ssize_t got = ::read(source, chunk.data(), ChunkSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ErrnoText(errno);
        if (got == 0)
            return QString();
        if (!target.write(QByteArrayView(chunk.data(), qsizetype(got))))
            return target.errorText();
        progressed(got);
    }
}

} // namespace

bool CopyFileInto(const QString& from, FileReplacement& copy, QString* error)
{
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    QString failure = source < 0 ? ErrnoText(errno) : QString();
    if (failure.isEmpty() && !copy.open())
        failure = copy.errorText();
    if (failure.isEmpty())
        failure = CopyDescriptor(source, copy);
    if (source >= 0)
        ::close(source);
    // The time is set last: the writes would change it.
    if (failure.isEmpty() && !copy.takeModeAndTimeOf(from))
        failure = copy.errorText();
    if (!failure.isEmpty()) {
        copy.discard();
        if (error)
            *error = failure;
        return false;
    }
    copy.startWritingOut();
    return true;
}

bool CopyFileReplacing(const QString& from, const QString& to, QString* error)
{
    FileReplacement copy(to);
    if (!CopyFileInto(from, copy, error))
        return false;
    if (copy.commit())
        return true;
    if (error)
        *error = copy.errorText();
    return false;
}

namespace {

// The file systems that have no second names for a file, or not across these two.
bool WithoutLinks(int number)
{
    return number == EPERM || number == EOPNOTSUPP || number == ENOSYS || number == EXDEV || number == EMLINK;
}

// Syncs a file that is to take the place of another as it is.
bool SyncFile(const QByteArray& path, QString* error)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return Failed(errno, error);
    const bool synced = ::fsync(descriptor) == 0;
    const int number = errno;
    ::close(descriptor);
    return synced || Failed(number, error);
}

} // namespace

bool LinkFileReplacing(const QString& from, const QString& to, QString* error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const QString directory = DirectoryOf(to);
    RemoveStaleTemporaryFiles(directory, TemporaryFilePattern());
    // The old copy goes only for bytes that are on the disk; a file written and
    // synced before costs nothing here.
    if (!SyncFile(source, error))
        return false;
    // The second name is made beside the target and renamed over it, so a reader
    // sees the old file or the new one.
    QByteArray temporary;
    int number = EEXIST;
    for (int attempt = 0; attempt < NameAttempts && number == EEXIST; ++attempt) {
        temporary = QFile::encodeName(TemporaryNameOf(to));
        const int linked = ::linkat(AT_FDCWD, source.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW);
        number = linked == 0 ? 0 : errno;
    }
    if (number != 0)
        return WithoutLinks(number) ? CopyFileReplacing(from, to, error) : Failed(number, error);
    struct stat made {};
    ::lstat(temporary.constData(), &made);
    if (::rename(temporary.constData(), target.constData()) != 0) {
        number = errno;
        ::unlink(temporary.constData());
        return Failed(number, error);
    }
    // A rename between two names of one file leaves both: the target held it already.
    struct stat left {};
    if (::lstat(temporary.constData(), &left) == 0 && left.st_dev == made.st_dev && left.st_ino == made.st_ino)
        ::unlink(temporary.constData());
    SyncDirectory(directory);
    return true;
}
