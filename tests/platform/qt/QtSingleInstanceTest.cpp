/*
 * Checks that only one copy of the program can hold a window title, by way of lock files in a
 * temporary directory. Each QtSingleInstance plays one copy: claim takes the title's lock or
 * returns false, and destroying the object frees it. Most copies here share the test's process;
 * one test forks a child that dies holding its lock.
 */
#include "platform/qt/QtSingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>

TEST(QtSingleInstance, ASecondCopyWithTheSameTitleIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir locks;
    const QString title = QStringLiteral("Acme Inc. ESD PROTECTION TEST LOG");
    // Held by pointer so that this copy can be ended in mid-test with reset().
    auto first = std::make_unique<QtSingleInstance>(locks.path());
    ASSERT_TRUE(first->claim(title));

    QtSingleInstance second(locks.path());
    EXPECT_FALSE(second.claim(title));
    EXPECT_TRUE(second.claim(QStringLiteral("Acme Ltd. ESD PROTECTION TEST LOG")));
    // The desktop tells window titles apart without regard to case.
    QtSingleInstance third(locks.path());
    EXPECT_FALSE(third.claim(QStringLiteral("ACME INC. ESD PROTECTION TEST LOG")));

    first.reset();
    // An instance that was refused may try again later, and succeeds once the holder is gone.
    EXPECT_TRUE(third.claim(title));
}

TEST(QtSingleInstance, TheLockFileIsNamedByAHashInTheLockDirectory)
{
    QTemporaryDir locks;
    QtSingleInstance instance(locks.path());
    // The title carries "..", slashes, quotes and a star. The file must still lie directly in the
    // lock directory, with nothing of the title in its name.
    const QString path = instance.lockFilePath(QStringLiteral("../Acme/ \"*\" ESD"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(locks.path()).absoluteFilePath());
    EXPECT_FALSE(QFileInfo(path).fileName().contains(QStringLiteral("Acme")));
    // One trailing blank makes another title and so another lock: titles are not trimmed.
    EXPECT_NE(path, instance.lockFilePath(QStringLiteral("../Acme/ \"*\" ESD ")));
}

TEST(QtSingleInstance, ALockLeftByACopyThatDiedIsTakenOver)
{
    QTemporaryDir locks;
    const QString title = QStringLiteral(" ESD PROTECTION TEST LOG");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies holding the lock, without any clean-up.
        auto* instance = new QtSingleInstance(locks.path());
        // _exit runs no destructors, so the lock file stays behind. The exit status tells the
        // parent whether the claim had worked.
        _exit(instance->claim(title) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QtSingleInstance instance(locks.path());
    // Makes sure a lock was really left, as otherwise the claim below would prove nothing.
    ASSERT_TRUE(QFile::exists(instance.lockFilePath(title)));
    EXPECT_TRUE(instance.claim(title));
}

TEST(QtSingleInstance, ACopyThatHasRunForHoursKeepsItsLock)
{
    QTemporaryDir locks;
    const QString title = QStringLiteral("Acme ESD PROTECTION TEST LOG");
    QtSingleInstance running(locks.path());
    ASSERT_TRUE(running.claim(title));
    // A lock file last touched hours ago must not count as stale while its copy runs.
    const QByteArray path = QFile::encodeName(running.lockFilePath(title));
    const time_t hoursAgo = time(nullptr) - 5 * 3600;
    const utimbuf times{hoursAgo, hoursAgo};
    ASSERT_EQ(utime(path.constData(), &times), 0);

    // The file now looks five hours old, yet its owner is alive, so age alone must not free the
    // lock.
    QtSingleInstance second(locks.path());
    EXPECT_FALSE(second.claim(title));
}
