/*
 * Checks that a log keeps its lines while two child processes append to it, one through the
 * program's own logging and one with bare system calls. The children and the test talk through
 * files in a control directory: each child announces its first line, runs until a stop file
 * appears, then leaves its count. The test rebuilds every expected line from its writer and number
 * and compares the log with that.
 */
#include "support/LogWritersBeside.h"

#include "core/ResultsRecord.h"
#include "platform/TextRoutines.h"
#include "support/ChildJobs.h"
#include "support/TestProgram.h"
#include "teststation/LogFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

// Far more than a rewrite beside them takes; they stop at the stop file long before.
constexpr int MostLines = 2000000;

// Must match the program's message to the letter, since it alone marks a failed append as worth
// repeating.
const QString openFailure =
    QStringLiteral(" Error opening Log file.  It may be in use, or growing too large. Please try again.");

// The line depends on nothing but writer and n, which lets the check compose it again. For n =
// 3661 the time is 01:01:01 and the id 100-3661.
QString WriterLine(const QString& writer, int n)
{
    const QDateTime at = QDateTime(QDate(2030, 1, 1), QTime(0, 0)).addSecs(n);
    ResultsRecord record;
    record.date = FormatLogDate(at.date());
    record.time = FormatLogTime(at.time());
    record.id = QStringLiteral("100-%1").arg(n);
    record.lastName = writer;
    record.firstName = QStringLiteral("Writer");
    record.wristStatus = QStringLiteral("Wok");
    record.leftFootStatus = QStringLiteral("Lok");
    record.rightFootStatus = QStringLiteral("Rok");
    record.wristReading = 1;
    record.leftFootReading = 2;
    record.rightFootReading = 3;
    return ComposeLogTxtLine(record);
}

bool WriteCount(const QString& path, int count)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(count)) > 0 && file.flush();
}

// "<log>|<LockLogFile>|<control directory>": the copy of the program. A line whose
// append found the log busy for all its attempts (and so wrote nothing) goes again.
int LogAsACopyOfTheProgram(const QString& job)
{
    // The separator may not occur in a path: an extra part ends the child with code 2.
    const QStringList parts = job.split(u'|');
    if (parts.size() != 3)
        return 2;
    TestProgram t;
    t.program.settings.LogFilePath = parts[0];
    t.program.settings.LockLogFile = qint16(parts[1].toInt());
    const QDir control(parts[2]);
    int appended = 0;
    while (appended < MostLines && !QFileInfo::exists(control.filePath(QStringLiteral("stop")))) {
        if (!AppendLogLineOnceFree(t, WriterLine(QStringLiteral("Copy"), appended)))
            return 3;
        // Announced only after the first append succeeded, so whoever waits for this file knows a
        // line went in.
        if (++appended == 1)
            WriteCount(control.filePath(QStringLiteral("copy-started")), 1);
    }
    // Written last, as the number of lines the check will look for. Without it the child reports
    // failure.
    return WriteCount(control.filePath(QStringLiteral("copy-count")), appended) ? 0 : 4;
}

// "<log>|<control directory>": the plain program.
int AppendWithoutALock(const QString& job)
{
    const QStringList parts = job.split(u'|');
    if (parts.size() != 2)
        return 2;
    const QByteArray log = QFile::encodeName(parts[0]);
    const QDir control(parts[1]);
    int appended = 0;
    while (appended < MostLines && !QFileInfo::exists(control.filePath(QStringLiteral("stop")))) {
        const QByteArray line = WriterLine(QStringLiteral("Plain"), appended).toLatin1() + "\r\n";
        // Opened anew by name for each line, so a log replaced under that name is picked up at the
        // next line. O_APPEND puts each write at the file's current end.
        const int descriptor = ::open(log.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor < 0)
            return 3;
        // Line and line end go out in one call; a partial write counts as failure.
        const bool written = ::write(descriptor, line.constData(), size_t(line.size())) == line.size();
        if (::close(descriptor) != 0 || !written)
            return 4;
        if (++appended == 1)
            WriteCount(control.filePath(QStringLiteral("plain-started")), 1);
    }
    return WriteCount(control.filePath(QStringLiteral("plain-count")), appended) ? 0 : 5;
}

// Runs before main, so the jobs are known when the child looks for its own.
const bool writersRegistered = RegisterChildJob("log-as-a-copy-of-the-program", &LogAsACopyOfTheProgram)
                               && RegisterChildJob("append-without-a-lock", &AppendWithoutALock);

} // namespace

bool AppendLogLineOnceFree(TestProgram& t, const QString& line)
{
    for (;;) {
        // The outcome is read from what the program showed: nothing means success, the busy
        // message alone means another try, and anything else gives up. There is no limit on the
        // tries.
        AppendLogLine(t.program, line, ResultsRecord());
        const QStringList shown = t.ui.takeShownTexts();
        if (shown.isEmpty())
            return true;
        if (shown != QStringList{openFailure})
            return false;
    }
}

namespace {

int ReadCount(const QString& path)
{
    QFile file(path);
    // A missing file gives -1, which differs from a count of 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toInt() : -1;
}

bool FinishedWell(QProcess& process)
{
    // Waits up to two minutes. The exit code means something only after a normal exit, so that is
    // asked first.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

LogWritersBeside::LogWritersBeside(const QString& logPath, qint16 lockLogFile) : logPath_(logPath)
{
    static int runs = 0;
    // Process id and run number keep apart test processes running at once and several objects in
    // one process.
    base_ =
        QDir::tempPath() + QStringLiteral("/tolvane-writers-%1-%2").arg(QCoreApplication::applicationPid()).arg(++runs);
    // Must exist before the children start, as they write their files into it.
    QDir().mkpath(base_);
    StartChildJob(copy_, "log-as-a-copy-of-the-program",
                  QStringList{logPath, QString::number(lockLogFile), base_}.join(u'|'));
    StartChildJob(plain_, "append-without-a-lock", QStringList{logPath, base_}.join(u'|'));
}

LogWritersBeside::~LogWritersBeside()
{
    // Without an earlier stopAndCheck the children still run and have to be stopped here. The
    // directory goes last because the stop file lies in it.
    if (!stopped_) {
        WriteCount(base_ + QStringLiteral("/stop"), 1);
        copy_.waitForFinished(120000);
        plain_.waitForFinished(120000);
    }
    QDir(base_).removeRecursively();
}

void LogWritersBeside::waitUntilWriting()
{
    // A writer found to have ended also stops the wait, as its file might never come.
    while ((!QFileInfo::exists(base_ + QStringLiteral("/copy-started"))
            || !QFileInfo::exists(base_ + QStringLiteral("/plain-started")))
           && !copy_.waitForFinished(0) && !plain_.waitForFinished(0)) {}
}

void LogWritersBeside::waitUntilLogHolds(qint64 bytes)
{
    // A fresh QFileInfo each round, because one object remembers the size it first read.
    while (QFileInfo(logPath_).size() < bytes && !copy_.waitForFinished(0) && !plain_.waitForFinished(0)) {}
}

testing::AssertionResult LogWritersBeside::stopAndCheck()
{
    stopped_ = true;
    WriteCount(base_ + QStringLiteral("/stop"), 1);
    // Both results are fetched before either is judged, so both writers are waited for even when
    // the first did badly.
    const bool copyWell = FinishedWell(copy_);
    const bool plainWell = FinishedWell(plain_);
    if (!copyWell || !plainWell)
        return testing::AssertionFailure() << "a writer did not end well: copy " << copyWell << ", plain " << plainWell;
    QFile file(logPath_);
    if (!file.open(QIODevice::ReadOnly))
        return testing::AssertionFailure() << "the log cannot be read";
    const QByteArray bytes = file.readAll();
    const int counts[2] = {ReadCount(base_ + QStringLiteral("/copy-count")),
                           ReadCount(base_ + QStringLiteral("/plain-count"))};
    // One tally for each line number. A count of -1 is raised to 0, since as an unsigned size it
    // would be enormous.
    std::vector<int> seen[2] = {std::vector<int>(size_t(std::max(counts[0], 0))),
                                std::vector<int>(size_t(std::max(counts[1], 0)))};
    // Only picks out writer and number, allowing for padded fields; the full comparison comes
    // below.
    static const QRegularExpression writerLine(QStringLiteral("^(Copy|Plain), Writer\\s*, 100-(\\d+)\\s*, "));
    int nextOfCopy = 0;
    int outOfOrder = 0;
    int strange = 0;
    int empty = 0;
    // The text after the final line feed is an empty piece, not an empty line, and is dropped.
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (const QByteArray& line : lines) {
        if (line.isEmpty() || line == "\r") {
            ++empty;
            continue;
        }
        const QString text = QString::fromLatin1(line);
        const QRegularExpressionMatch match = writerLine.match(text);
        if (!match.hasMatch()) {
            // Lines without the word Writer belong to neither child and are passed over; one that
            // has it but does not match is a damaged line.
            strange += text.contains(QStringLiteral("Writer")) ? 1 : 0;
            continue;
        }
        const int writer = match.captured(1) == u"Copy" ? 0 : 1;
        const int n = match.captured(2).toInt();
        // The range is tested first because n indexes the tally below. Trimming takes off the
        // carriage return before the comparison.
        if (n >= counts[writer] || text.trimmed() != WriterLine(match.captured(1), n)) {
            ++strange;
            continue;
        }
        ++seen[writer][size_t(n)];
        // The expected number advances with each of the copy's lines, so a gap shifts all that
        // follow: 0, 1, 3, 4 counts two out of order. The plain writer's order is not checked.
        if (writer == 0 && n != nextOfCopy++)
            ++outOfOrder;
    }
    const char* names[2] = {"copy", "plain writer"};
    bool failed = strange > 0 || outOfOrder > 0 || empty > 0;
    std::string problems;
    for (int writer = 0; writer < 2; ++writer) {
        int missing = 0;
        int twice = 0;
        for (const int times : seen[writer]) {
            missing += times == 0 ? 1 : 0;
            twice += times > 1 ? 1 : 0;
        }
        // A writer that appended nothing fails the check too, since its run would prove nothing.
        if (missing > 0 || twice > 0 || counts[writer] <= 0)
            failed = true;
        problems += std::string(names[writer]) + ": " + std::to_string(counts[writer]) + " appended, "
                    + std::to_string(missing) + " missing, " + std::to_string(twice) + " more than once; ";
    }
    if (!failed)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << problems << outOfOrder << " of the copy's out of order, " << strange
                                       << " broken writer lines, " << empty << " empty lines";
}
