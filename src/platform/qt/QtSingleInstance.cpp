#include "platform/qt/QtSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>

QtSingleInstance::QtSingleInstance(QString lockDirectory) : lockDirectory_(std::move(lockDirectory))
{
    if (lockDirectory_.isEmpty())
        lockDirectory_ = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (lockDirectory_.isEmpty() || !QDir(lockDirectory_).exists())
        lockDirectory_ = QStringLiteral("/tmp");
}

QtSingleInstance::~QtSingleInstance() = default;

QString QtSingleInstance::lockFilePath(const QString& windowTitle) const
{
    // The title may hold any character, the file name only safe ones. Titles that differ only in
    // case are one window to the search for a running copy.
    const QByteArray hash =
        QCryptographicHash::hash(windowTitle.toCaseFolded().toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(lockDirectory_)
        .filePath(QStringLiteral("tolvane-") + QString::fromLatin1(hash.left(32)) + QStringLiteral(".lock"));
}

bool QtSingleInstance::claim(const QString& windowTitle)
{
    auto lock = std::make_unique<QLockFile>(lockFilePath(windowTitle));
    // The default stale time would let a second copy take the lock of one that has run for 30
    // seconds; at 0 only a lock whose process is gone counts as stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return true;
    }
    // Only another copy holding the lock keeps this one from starting; a directory that takes no
    // lock files must not lock every copy out.
    return lock->error() != QLockFile::LockFailedError;
}
