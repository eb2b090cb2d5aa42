// Several programs appending to one LOG.TXT at once, as stations sharing a log
// directory do: this test binary started again as each of them.
#include "support/ChildJobs.h"
#include "teststation/LogFile.h"
#include "teststation/TestStation.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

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

} // namespace
