#include "teststation/LogFile.h"

#include "core/Program.h"
#include "core/RemoteDatabaseServices.h"
#include "platform/Clock.h"
#include "platform/FileReplacement.h"
#include "platform/SharedFile.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "settings/TimedMessage.h"
#include "teststation/ReadingJudge.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

constexpr int AppendAttempts = 13;
constexpr int AttemptPauseMilliseconds = 250;
// The trim's scratch file, beside the log.
constexpr QLatin1StringView LogTrimScratchName("LogTemp.txt");

const QString commFailureStatus = QStringLiteral("ComFail");
const QString exitStatus = QStringLiteral("Out");

ResultsRecord RecordOf(const EmployeeRecord& employee, const QDateTime& at)
{
    ResultsRecord record;
    record.date = FormatLogDate(at.date());
    record.time = FormatLogTime(at.time());
    record.id = employee.EmployeeId;
    record.lastName = employee.EmployeeLastName;
    record.firstName = employee.EmployeeFirstName;
    return record;
}

// A strap that was not used and read above its range's limit has "-" for its reading.
QString ReadingText(float reading, const QString& status, const QString& notUsed, bool twoDecimal, const QString& dash)
{
    if (status == notUsed && reading > (twoDecimal ? 99.98f : 999.8f))
        return dash;
    return twoDecimal ? FormatHundredthsShort(reading) : FormatHundredths(reading);
}

bool UsesResultsBuffer(const Program& program)
{
    return program.settings.ResultsDbUsage == 3;
}

QString LogPath(const Program& program)
{
    return ResolvePath(program.settings.LogFilePath);
}

// Other stations may hold the log: up to 13 attempts, 0.25 s apart, events running.
std::optional<SharedFile> OpenLog(Program& program, const QString& path, SharedFile::Mode mode, SharedFile::Lock lock)
{
    for (int attempt = 1;; ++attempt) {
        if (std::optional<SharedFile> file = SharedFile::open(path, mode, lock))
            return file;
        if (attempt == AppendAttempts)
            return std::nullopt;
        program.platform.clock.wait(AttemptPauseMilliseconds);
    }
}

// The line of an append that failed under usage 3 still reaches the database.
void InsertInstead(Program& program, const ResultsRecord& record)
{
    if (UsesResultsBuffer(program))
        program.remoteDatabase->InsertRemoteResult(program, record);
}

qsizetype OffsetAfterLines(const QByteArray& bytes, qint32 lines)
{
    qsizetype offset = 0;
    for (qint32 line = 0; line < lines && offset < bytes.size(); ++line) {
        const qsizetype end = bytes.indexOf('\n', offset);
        offset = end < 0 ? bytes.size() : end + 1;
    }
    return offset;
}

QByteArray WithLineEnd(QByteArray bytes)
{
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += "\r\n";
    return bytes;
}

// The trim itself, on a log the caller holds locked: the whole lines after the first
// `lines` go to LogTemp.txt beside the log, which is renamed over it.
bool TrimLockedLog(Program& program, SharedFile& log, qint32 lines)
{
    UserInterface& ui = program.platform.ui;
    const QString logPath = log.path();
    const QString tempPath = QFileInfo(logPath).absolutePath() + u'/' + LogTrimScratchName;
    FileReplacement temp(logPath);
    const auto writeFailure = [&] { ShowTimedMessage(ui, QStringLiteral("Could not write to files ") + tempPath, 2); };

    const std::optional<QByteArray> content = log.readAll();
    if (!content) {
        writeFailure();
        return false;
    }
    // Under the log's lock no other trim runs: a scratch file found now is a killed trim's.
    QFile::remove(tempPath);
    if (!temp.openAs(tempPath)) {
        ShowTimedMessage(ui, QStringLiteral("Could not open file ") + tempPath, 2);
        return false;
    }
    // A half line at the end may be an unlocked writer's append under way: it follows the rename.
    const qsizetype from = OffsetAfterLines(*content, lines);
    const qsizetype copied = std::max(from, content->lastIndexOf('\n') + 1);
    if (!temp.write(QByteArrayView(*content).sliced(from, copied - from))) {
        writeFailure();
        return false;
    }
    if (!PlaceLogReplacement(temp, log, copied)) {
        ShowTimedMessage(ui, QStringLiteral("Could not copy file ") + tempPath + QStringLiteral(" to ") + logPath, 2);
        return false;
    }
    return true;
}

// Usage 3: the log is a buffer. Under one hold of the lock, the transfer sends
// what it can and, after each batch the database committed, the trim removes
// the lines of that batch, so no writer that asks for the lock can add a line
// between them and a line leaves the log only once its row is stored. A busy log
// waits for the next append.
void TransferAndTrimLog(Program& program)
{
    const LogRewriteHold hold(program);
    std::optional<SharedFile> log = OpenLogForRewrite(program);
    if (!log)
        return;
    program.remoteDatabase->TransferLogToResultsDatabase(program, [&](qint32 lines) {
        if (!TrimLockedLog(program, *log, lines))
            return false;
        // The trimmed log replaced the one held: the rest of the transfer holds it.
        log = OpenLogForRewrite(program);
        return log.has_value();
    });
    log.reset();
}

void LogRecord(Program& program, const ResultsRecord& record)
{
    const qint32 usage = program.settings.ResultsDbUsage;
    if (usage == 1 || usage == 2) {
        const bool configured = program.remoteDatabase->ResultsDatabaseConfigured(program);
        if (program.remoteDatabase->InsertRemoteResult(program, record) && usage == 2)
            return;
        // Under usage 2 the log keeps a test the database did not take; a refused
        // row has been reported by the insert, a missing database is reported here.
        if (usage == 2 && !configured)
            ShowTimedMessage(program.platform.ui,
                             QStringLiteral("The Remote Test Result data base is not set up, so the test was "
                                            "written to the log file instead."),
                             2);
    }
    AppendLogLine(program, ComposeLogTxtLine(record), record);
}

} // namespace

ResultsRecord TestResultsRecord(const TestOutcome& outcome, const QDateTime& at)
{
    ResultsRecord record = RecordOf(outcome.employee, at);
    record.twoDecimalReadings = outcome.twoDecimalReadings;
    if (outcome.commFailed) {
        record.wristStatus = commFailureStatus;
        record.leftFootStatus = record.rightFootStatus = QStringLiteral("*");
        return record;
    }
    record.wristStatus = outcome.wristStatus;
    record.leftFootStatus = outcome.leftFootStatus;
    record.rightFootStatus = outcome.rightFootStatus;
    record.wristReading = outcome.straps.WristResistance;
    record.leftFootReading = outcome.straps.LeftFootResistance;
    record.rightFootReading = outcome.straps.RightFootResistance;
    return record;
}

ResultsRecord ExitResultsRecord(const EmployeeRecord& employee, const QDateTime& at)
{
    ResultsRecord record = RecordOf(employee, at);
    record.wristStatus = record.leftFootStatus = record.rightFootStatus = exitStatus;
    return record;
}

QString ComposeLogTxtLine(const ResultsRecord& record)
{
    const QString separator = QStringLiteral(", ");
    const QString head = (record.lastName + separator + record.firstName).leftJustified(20) + separator
                         + record.id.leftJustified(19) + separator + record.date + separator + record.time + separator;
    if (record.wristStatus == commFailureStatus)
        return head + QStringLiteral("ComFail,  *,  *,  *,  *,  *");
    if (record.wristStatus == exitStatus)
        return head + QStringLiteral("Out,  *,  *,    *,    *,    *");
    const bool twoDecimal = record.twoDecimalReadings;
    const QString dash = QStringLiteral("-");
    return head + record.wristStatus + separator + record.leftFootStatus + separator + record.rightFootStatus + separator
           + ReadingText(record.wristReading, record.wristStatus, StrapStatusCode::WristNotUsed, twoDecimal, dash)
           + separator
           + ReadingText(record.leftFootReading, record.leftFootStatus, StrapStatusCode::LeftFootNotUsed, twoDecimal,
                         dash)
           + separator
           + ReadingText(record.rightFootReading, record.rightFootStatus, StrapStatusCode::RightFootNotUsed, twoDecimal,
                         QStringLiteral("- "));
}

void LogTestResult(Program& program, const TestOutcome& outcome)
{
    LogRecord(program, TestResultsRecord(outcome, program.platform.clock.now()));
}

void LogEmployeeExit(Program& program, const EmployeeRecord& employee)
{
    LogRecord(program, ExitResultsRecord(employee, program.platform.clock.now()));
}

void AppendLogLine(Program& program, const QString& line, const ResultsRecord& record)
{
    if (program.logWriter.heldForTransfer) {
        program.logWriter.waitingLines.emplace_back(line, record);
        return;
    }
    UserInterface& ui = program.platform.ui;
    // Writers that do not lock each other out still share a lock, which a trim waits for.
    const SharedFile::Lock lock =
        program.settings.LockLogFile != 0 ? SharedFile::Lock::Exclusive : SharedFile::Lock::Shared;
    std::optional<SharedFile> file = OpenLog(program, LogPath(program), SharedFile::Mode::Append, lock);
    if (!file) {
        ui.messageBox(QStringLiteral(" Error opening Log file.  It may be in use, or growing too large. Please try "
                                     "again."),
                      MessageButtons::Ok);
        InsertInstead(program, record);
        return;
    }
    const bool written = file->appendLine(EncodeText(line + QStringLiteral("\r\n"), TextEncoding::SystemCodePage),
                                          program.platform.clock);
    if (!file->close() || !written) {
        ShowTimedMessage(ui,
                         QStringLiteral(" Error writing to Log file.  It may be in use, or growing too large. Please "
                                        "try again."),
                         2);
        InsertInstead(program, record);
        return;
    }
    if (UsesResultsBuffer(program))
        TransferAndTrimLog(program);
}

void TrimLogFile(Program& program, qint32 lines)
{
    if (lines <= 0)
        return;
    std::optional<SharedFile> log = OpenLogForRewrite(program);
    if (!log) {
        ShowTimedMessage(program.platform.ui, QStringLiteral("Could not open file ") + LogPath(program), 2);
        return;
    }
    TrimLockedLog(program, *log, lines);
}

LogRewriteHold::LogRewriteHold(Program& program) : program_(program), outerHold_(program.logWriter.heldForTransfer)
{
    program_.logWriter.heldForTransfer = true;
}

LogRewriteHold::~LogRewriteHold()
{
    if (outerHold_)
        return;
    LogWriterState& writer = program_.logWriter;
    writer.heldForTransfer = false;
    for (const auto& [line, record] : std::exchange(writer.waitingLines, {}))
        AppendLogLine(program_, line, record);
}

std::optional<SharedFile> OpenLogForRewrite(Program& program)
{
    return OpenLogForRewrite(program, LogPath(program));
}

std::optional<SharedFile> OpenLogForRewrite(Program& program, const QString& path)
{
    return OpenLog(program, path, SharedFile::Mode::Read, SharedFile::Lock::Exclusive);
}

bool PlaceLogReplacement(FileReplacement& replacement, SharedFile& heldLog, qint64 readBytes)
{
    const std::optional<QByteArray> late = heldLog.readFrom(readBytes);
    if (!late)
        return false;
    char lastRead = '\n';
    if (readBytes > 0 && !late->isEmpty() && heldLog.readAt(readBytes - 1, &lastRead, 1) != 1)
        return false;
    // The read's last line is ended in the replacement already: a writer that locks
    // put a line end after it, as a cut line, which is not copied again.
    const qsizetype from = lastRead == '\n' ? 0 : late->startsWith("\r\n") ? 2 : late->startsWith('\n') ? 1 : 0;
    // A line that a writer without the lock is still writing follows the rename whole.
    const qsizetype whole = std::max(late->lastIndexOf('\n') + 1, from);
    if (!replacement.write(QByteArrayView(*late).sliced(from, whole - from)) || !replacement.finish()
        || !replacement.moveIntoPlace())
        return false;
    const std::optional<QByteArray> later = heldLog.readLateAppends(readBytes + whole);
    if (later && !later->isEmpty())
        if (std::optional<SharedFile> now =
                SharedFile::open(replacement.targetPath(), SharedFile::Mode::Append, SharedFile::Lock::None))
            now->append(WithLineEnd(*later));
    return true;
}
