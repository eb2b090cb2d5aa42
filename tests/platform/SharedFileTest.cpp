#include "platform/SharedFile.h"
#include "support/ChildJobs.h"
#include "support/FileSizeLimit.h"
#include "support/ManualClock.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SharedFileAppend, LineAfterAHalfLineStartsOnALineOfItsOwn)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/LOG.TXT");
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
        int watched; // milliseconds
    };
    const Case cases[] = {
        {"empty file", "", "next\r\n", 0},
        {"whole lines", "a\r\n", "a\r\nnext\r\n", 0},
        {"lines ended by LF alone", "a\n", "a\nnext\r\n", 0},
        {"half line", "a\r\nhal", "a\r\nhal\r\nnext\r\n", SharedFile::CutLineWatchMilliseconds},
    };
    for (const SharedFile::Lock lock : {SharedFile::Lock::Shared, SharedFile::Lock::Exclusive}) {
        for (const Case& c : cases) {
            Write(path, c.before);
            ManualClock clock;
            std::optional<SharedFile> file = SharedFile::open(path, SharedFile::Mode::Append, lock);
            ASSERT_TRUE(file) << c.name;
            EXPECT_TRUE(file->appendLine("next\r\n", clock)) << c.name;
            EXPECT_TRUE(file->close());
            EXPECT_EQ(Read(path), c.after) << c.name;
            EXPECT_EQ(clock.elapsed(), c.watched) << c.name;
        }
    }
}

// Another test point appends without the lock, and its line is seen half written
// at the moment the guard looks: it is no cut line, and a line end of ours before
// the next line would leave an empty line once the other one ends its own. Only a
// half line that stays as it is for the whole watch is ended.
TEST(SharedFileAppend, AHalfLineCompletedWithinTheWatchGetsNoLineEndOfOurs)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/LOG.TXT");
    const int watch = SharedFile::CutLineWatchMilliseconds;
    struct Case {
        const char* name;
        int completedAt; // milliseconds after the look; -1: never
        QByteArray after;
    };
    const Case cases[] = {
        {"completed at once", 0, "a\r\nhalf line\r\nnext\r\n"},
        {"completed at the end of the watch", watch, "a\r\nhalf line\r\nnext\r\n"},
        {"completed after the watch", watch + 1, "a\r\nhal\r\nnext\r\nf line\r\n"},
        {"cut for good", -1, "a\r\nhal\r\nnext\r\n"},
    };
    for (const SharedFile::Lock lock : {SharedFile::Lock::Shared, SharedFile::Lock::Exclusive}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Write(path, "a\r\nhal");
            ManualClock clock;
            if (c.completedAt >= 0)
                clock.schedule(c.completedAt, [&] {
                    const int plain = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
                    ASSERT_GE(plain, 0);
                    EXPECT_EQ(::write(plain, "f line\r\n", 8), 8);
                    ::close(plain);
                });
            std::optional<SharedFile> file = SharedFile::open(path, SharedFile::Mode::Append, lock);
            ASSERT_TRUE(file);
            EXPECT_TRUE(file->appendLine("next\r\n", clock));
            EXPECT_TRUE(file->close());
            clock.advance(2 * watch);
            EXPECT_EQ(Read(path), c.after);
        }
    }
}

TEST(SharedFileAppend, AppendCutByAFileSizeLimitTakesItsHalfLineBack)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/LOG.TXT");
    const QByteArray before = "first line\r\n";
    for (const SharedFile::Lock lock : {SharedFile::Lock::Shared, SharedFile::Lock::Exclusive}) {
        Write(path, before);
        const int result = RunWithFileSizeLimit(before.size() + 10, [&] {
            std::optional<SharedFile> file = SharedFile::open(path, SharedFile::Mode::Append, lock);
            ManualClock clock;
            return file && !file->appendLine(QByteArray(100, 'x') + "\r\n", clock) ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << "the cut append reports its failure";
        EXPECT_EQ(Read(path), before) << "no half line stays";
    }
}

namespace {

constexpr int kRewrites = 3000;

// A rewriter as the log trim is one: under the exclusive lock of the file that
// stands at the path, a copy is renamed into place. "<path>|<stop file>".
int RewriteInALoop(const QString& job)
{
    const QStringList parts = job.split(u'|');
    if (parts.size() != 2)
        return 2;
    const QByteArray path = QFile::encodeName(parts[0]);
    const QByteArray copy = path + ".copy";
    for (int done = 0; done < kRewrites && !QFile::exists(parts[1]);) {
        const int old = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (old < 0)
            return 3;
        if (::flock(old, LOCK_EX | LOCK_NB) != 0) {
            ::close(old);
            continue;
        }
        QFile source;
        QFile target(QString::fromLocal8Bit(copy));
        if (!source.open(old, QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || target.write(source.readAll()) < 0 || !target.flush())
            return 4;
        target.close();
        if (::rename(copy.constData(), path.constData()) != 0)
            return 5;
        source.close();
        ::close(old);
        ++done;
    }
    return 0;
}

const bool rewriterRegistered = RegisterChildJob("rewrite-shared-file-in-a-loop", &RewriteInALoop);

} // namespace

// A lock is won on the file opened a moment before; when a rewrite renamed a copy
// over it meanwhile, a line appended there would be lost with the old file.
TEST(SharedFileAppend, ALockWonOnAFileReplacedMeanwhileIsTakenAgainOnTheNewOne)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/LOG.TXT");
    const QString stop = dir.path() + QStringLiteral("/stop");
    Write(path, "");
    QProcess rewriter;
    StartChildJob(rewriter, "rewrite-shared-file-in-a-loop", path + u'|' + stop);
    ASSERT_TRUE(rewriter.waitForStarted());
    constexpr int kLines = 3000;
    int refused = 0;
    ManualClock clock;
    for (int n = 0; n < kLines; ++n) {
        // Shut out while a rewrite holds the file: try again, as a writer does.
        for (;;) {
            std::optional<SharedFile> file = SharedFile::open(path, SharedFile::Mode::Append, SharedFile::Lock::Shared);
            if (!file) {
                ++refused;
                continue;
            }
            ASSERT_TRUE(file->appendLine("line " + QByteArray::number(n) + "\r\n", clock));
            ASSERT_TRUE(file->close());
            break;
        }
    }
    Write(stop, "");
    ASSERT_TRUE(rewriter.waitForFinished(120000));
    EXPECT_EQ(rewriter.exitCode(), 0);

    const QList<QByteArray> lines = Read(path).split('\n');
    ASSERT_FALSE(lines.isEmpty());
    int next = 0;
    for (const QByteArray& line : lines.first(lines.size() - 1)) {
        if (line != "line " + QByteArray::number(next) + '\r')
            break;
        ++next;
    }
    EXPECT_EQ(next, kLines) << "lost from line " << next << " on, with " << refused << " opens refused by a rewrite";
    EXPECT_TRUE(lines.last().isEmpty());
}
