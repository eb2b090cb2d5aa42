/*
 * Starts real shell programs through the launcher, detached or watched, and checks what it reports
 * about them. A start that fails is told at once, by false and an error text. The end of a watched
 * program reaches its callback only while the Qt event loop runs, so the tests keep calling
 * processEvents under a time limit. The last test destroys the launcher while its program still
 * waits on a FIFO.
 */
#include "platform/qt/QtProcessLauncher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

TEST(QtProcessLauncher, StartsAProgramAndReturnsAtOnceOrSaysWhyItCannot)
{
    QTemporaryDir directory;
    QtProcessLauncher launcher;
    EXPECT_TRUE(launcher.startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")},
                                       directory.path()));
    EXPECT_TRUE(launcher.errorText().isEmpty());

    EXPECT_FALSE(launcher.startDetached(directory.filePath(QStringLiteral("missing-program")), {}, directory.path()));
    EXPECT_FALSE(launcher.errorText().isEmpty());
}

// A watched program's end comes from the event loop: its exit code, or that it was killed.
TEST(QtProcessLauncher, AWatchedProgramsEndIsToldWithItsExitCodeOrItsKilling)
{
    QTemporaryDir directory;
    QtProcessLauncher launcher;
    struct Case {
        const char* script;
        int exitCode;
        bool crashed;
    };
    // The third script makes the shell kill itself, so no exit code exists: 0 is expected there
    // and crashed alone tells of the failure. failed() covers both kinds.
    const Case cases[] = {{"exit 0", 0, false}, {"exit 4", 4, false}, {"kill -9 $$", 0, true}};
    for (const Case& c : cases) {
        std::optional<ProgramEnd> end;
        ASSERT_TRUE(launcher.startWatched(QStringLiteral("/bin/sh"),
                                          {QStringLiteral("-c"), QString::fromLatin1(c.script)}, directory.path(),
                                          [&end](const ProgramEnd& e) { end = e; }))
            << c.script;
        EXPECT_FALSE(end) << c.script << ": not before the event loop runs";
        // The loop hands control to Qt until the callback fills end. After 60 seconds it gives up,
        // so a lost notice fails the test instead of hanging it.
        const QDeadlineTimer bound(60000);
        while (!end && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        ASSERT_TRUE(end) << c.script;
        EXPECT_EQ(end->exitCode, c.exitCode) << c.script;
        EXPECT_EQ(end->crashed, c.crashed) << c.script;
        EXPECT_EQ(end->failed(), c.exitCode != 0 || c.crashed) << c.script;
    }

    bool told = false;
    EXPECT_FALSE(launcher.startWatched(directory.filePath(QStringLiteral("missing-program")), {}, directory.path(),
                                       [&told](const ProgramEnd&) { told = true; }));
    EXPECT_FALSE(launcher.errorText().isEmpty());
    // One more turn of the event loop gives a wrongly queued callback its chance to run before
    // told is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

// A watched program still running when the launcher goes (a viewer the person still
// reads as the program ends) keeps running.
TEST(QtProcessLauncher, AWatchedProgramStillRunningOutlivesTheLauncher)
{
    QTemporaryDir directory;
    const QString fifo = directory.filePath(QStringLiteral("go-on"));
    const QString pidFile = directory.filePath(QStringLiteral("pid"));
    // The FIFO must exist before the program starts, because the shell opens it for its read.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    qint64 pid = 0;
    {
        QtProcessLauncher launcher;
        // The program tells its number and waits for a line from the test.
        ASSERT_TRUE(launcher.startWatched(QStringLiteral("/bin/sh"),
                                          {QStringLiteral("-c"), QStringLiteral("echo $$ > pid.tmp && mv pid.tmp pid "
                                                                                "&& read line < go-on")},
                                          directory.path(), [](const ProgramEnd&) { ADD_FAILURE() << "told an end"; }));
        const QDeadlineTimer bound(60000);
        // The shell writes its number to pid.tmp and then renames it, so once "pid" exists its
        // content is complete and can be read without a retry.
        while (!QFile::exists(pidFile) && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QFile file(pidFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        pid = file.readAll().trimmed().toLongLong();
        ASSERT_GT(pid, 0);
    }
    // Signal 0 delivers nothing; kill only reports whether the process number still exists.
    ASSERT_EQ(kill(pid_t(pid), 0), 0) << "the program was ended with the launcher";
    QFile line(fifo);
    // Opening a FIFO for writing waits for a reader, here the shell's read. The line then lets the
    // program finish, so the test leaves no process behind.
    ASSERT_TRUE(line.open(QIODevice::WriteOnly));
    line.write("end\n");
    line.close();
    // The callback given at the start records a failure, so this turn would expose an end told
    // after the launcher is gone.
    QCoreApplication::processEvents();
}
