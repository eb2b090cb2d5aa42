// Several programs appending to one LOG.TXT at once, as stations sharing a log
// directory do: this test binary started again as each of them.
#include "support/ChildJobs.h"
#include "support/LogWritersBeside.h"
#include "teststation/LogFile.h"
#include "teststation/TestStation.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kWriters = 4;
constexpr int kLinesEach = 400;

// One writer: "<log path>|<writer number>".
int AppendLines(const QString& job)
{
    const QStringList parts = job.split(u'|');
    if (parts.size() != 2)
        return 2;
    TestStation t;
    t.program.settings.LogFilePath = parts[0];
    const QString writer = parts[1];
    // Long lines, so that a line written in pieces would show.
    const QString padding(300, u'x');
    for (int n = 0; n < kLinesEach; ++n)
        AppendLogLine(t.program, QStringLiteral("writer %1 line %2 ").arg(writer).arg(n) + padding, ResultsRecord());
    return 0;
}

const bool appendLinesRegistered = RegisterChildJob("append-log-lines", &AppendLines);

TEST(LogAppendProcesses, LoseAndMixNoLine)
{
    TestStation t;
    const QString log = t.path(QStringLiteral("LOG.TXT"));
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        auto process = std::make_unique<QProcess>();
        StartChildJob(*process, "append-log-lines", log + u'|' + QString::number(w));
        writers.push_back(std::move(process));
    }
    for (const auto& process : writers) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }

    const QList<QByteArray> lines = t.log().split('\n');
    ASSERT_EQ(lines.size(), kWriters * kLinesEach + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    static const QRegularExpression whole(QStringLiteral("^writer (\\d) line (\\d+) x{300}\\r$"));
    std::vector<int> next(kWriters, 0);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QRegularExpressionMatch match = whole.match(QString::fromLatin1(lines[i]));
        ASSERT_TRUE(match.hasMatch()) << "line " << i << ": " << lines[i].left(60).toStdString();
        const int w = match.captured(1).toInt();
        ASSERT_LT(w, kWriters);
        // Each writer's lines stand in the order it wrote them.
        EXPECT_EQ(match.captured(2).toInt(), next[size_t(w)]++);
    }
    EXPECT_EQ(next, std::vector<int>(kWriters, kLinesEach));
}

// The program's writer beside a plain program that appends without the lock, the
// two alone on one log: the plain writer's line is now and then seen half written,
// which is no cut line, so no empty line may stand between the two writers' lines.
TEST(LogAppendProcesses, BesideAWriterWithoutTheLockNoEmptyLineIsWritten)
{
    constexpr qint64 kLogBytes = 2 << 20;
    for (const qint16 lock : {qint16(0), qint16(-1)}) {
        SCOPED_TRACE(lock);
        TestStation t;
        LogWritersBeside writers(t.path(QStringLiteral("LOG.TXT")), lock);
        writers.waitUntilWriting();
        writers.waitUntilLogHolds(kLogBytes);
        EXPECT_TRUE(writers.stopAndCheck());
    }
}

// ---- Trims beside appending writers -------------------------------------------

constexpr int kTrimWriters = 4;
constexpr int kTrimLinesEach = 10000;

// A writer of kTrimLinesEach lines: "<log path>|<writer number>|<LockLogFile>". A line
// whose append could not open the busy log (and so wrote nothing) is appended again.
int AppendLinesBesideTrims(const QString& job)
{
    const QStringList parts = job.split(u'|');
    if (parts.size() != 3)
        return 2;
    TestStation t;
    t.program.settings.LogFilePath = parts[0];
    t.program.settings.LockLogFile = qint16(parts[2].toInt());
    for (int n = 0; n < kTrimLinesEach; ++n)
        if (!AppendLogLineOnceFree(t, QStringLiteral("writer %1 line %2 ").arg(parts[1]).arg(n) + QString(60, u'x')))
            return 3;
    return 0;
}

// The trimmer: "<log path>|<record path>|<stop path>|<LockLogFile>". It trims the
// first lines in a loop until the stop file appears, as the results transfer does,
// and records the lines each trim that succeeded removed.
int TrimInALoop(const QString& job)
{
    const QStringList parts = job.split(u'|');
    if (parts.size() != 4)
        return 2;
    TestStation t;
    t.program.settings.LogFilePath = parts[0];
    t.program.settings.LockLogFile = qint16(parts[3].toInt());
    QByteArray removed;
    int trims = 0;
    for (bool last = false; !last;) {
        last = QFile::exists(parts[2]);
        QFile log(parts[0]);
        if (!log.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = log.readAll();
        log.close();
        // Whole lines only: only they are sure to stay as they are.
        qsizetype end = 0;
        qint32 lines = 0;
        for (qsizetype at; lines < 97 && (at = bytes.indexOf('\n', end)) >= 0; end = at + 1)
            ++lines;
        if (lines == 0)
            continue;
        TrimLogFile(t.program, lines);
        const QStringList shown = t.ui.takeShownTexts();
        if (!shown.isEmpty()) {
            // A busy log is left for the next pass, as the transfer leaves it.
            if (shown.size() != 1 || !shown[0].startsWith(QStringLiteral("Could not open file ")))
                return 3;
            last = false;
            continue;
        }
        removed += bytes.left(end);
        ++trims;
    }
    QFile record(parts[1]);
    if (!record.open(QIODevice::WriteOnly) || record.write(removed) != removed.size() || !record.flush())
        return 4;
    return trims > 0 ? 0 : 5;
}

const bool trimJobsRegistered = RegisterChildJob("append-lines-beside-trims", &AppendLinesBesideTrims)
                                && RegisterChildJob("trim-log-in-a-loop", &TrimInALoop);

void ExpectFinishedWell(QProcess& process)
{
    ASSERT_TRUE(process.waitForFinished(240000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(LogTrimProcesses, TrimsBesideAppendingWritersLoseAndJoinNoLineWhateverTheLock)
{
    for (const int lockLogFile : {0, -1}) {
        SCOPED_TRACE(lockLogFile);
        TestStation t;
        const QString log = t.path(QStringLiteral("LOG.TXT"));
        const QString record = t.path(QStringLiteral("trimmed.txt"));
        const QString stop = t.path(QStringLiteral("stop"));
        const QString lock = QString::number(lockLogFile);
        QProcess trimmer;
        StartChildJob(trimmer, "trim-log-in-a-loop", QStringList{log, record, stop, lock}.join(u'|'));
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < kTrimWriters; ++w) {
            writers.push_back(std::make_unique<QProcess>());
            StartChildJob(*writers.back(), "append-lines-beside-trims",
                          QStringList{log, QString::number(w), lock}.join(u'|'));
        }
        for (const auto& process : writers)
            ExpectFinishedWell(*process);
        t.writeFile(QStringLiteral("stop"), "");
        ExpectFinishedWell(trimmer);

        const QByteArray all = t.readFile(QStringLiteral("trimmed.txt")) + t.log();
        static const QRegularExpression whole(QStringLiteral("^writer (\\d) line (\\d+) x{60}\\r$"));
        std::set<std::pair<int, int>> seen;
        const QList<QByteArray> lines = all.split('\n');
        EXPECT_TRUE(lines.last().isEmpty()) << "the log ends with a line end";
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QRegularExpressionMatch match = whole.match(QString::fromLatin1(lines[i]));
            ASSERT_TRUE(match.hasMatch()) << "line " << i << ": " << lines[i].left(80).toStdString();
            EXPECT_TRUE(seen.insert({match.captured(1).toInt(), match.captured(2).toInt()}).second)
                << "twice: " << lines[i].left(40).toStdString();
        }
        EXPECT_EQ(seen.size(), size_t(kTrimWriters * kTrimLinesEach));
    }
}

} // namespace
