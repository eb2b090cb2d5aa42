/*
 * Tests how results reach LOG.TXT and the results database, and how the log is trimmed. The first
 * test compares composed lines with fixed text. The LogWriterTest cases pass judged replies and
 * exits to the logging functions under different ResultsDbUsage values, then look at the log, the
 * rows of a SQLite table, the texts shown and the calls of a RecordingTransfer put in place of the
 * remote database. The LogTrimTest cases call TrimLogFile() directly on a log of ten numbered
 * lines. Waiting is measured on the station's settable clock.
 */
#include "teststation/LogFile.h"

#include "platform/SharedFile.h"
#include "remotedb/RemoteDatabases.h"
#include "support/FileSizeLimit.h"
#include "teststation/ReadingJudge.h"
#include "support/ResultsTable.h"
#include "teststation/TestStation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Month, day, hour, minute and second all have one digit, so the expected lines prove the zero
// padding: 03-05-2006, 08:01:02.
const QDateTime kAt(QDate(2006, 3, 5), QTime(8, 1, 2));

// Builds the record through TestResultsRecord() from an outcome, as for a judged test, so the
// cases cover that conversion as well as the composing of the line. twoDecimal chooses between the
// two forms of readings: 5.67 is written 05.67 with it, and 5.6 is written 005.60 without it.
ResultsRecord TestRecord(const char* last, const char* first, const char* id, const char* wrist, const char* left,
                         const char* right, float w, float l, float r, bool twoDecimal = true)
{
    EmployeeRecord employee;
    employee.EmployeeLastName = QString::fromUtf8(last);
    employee.EmployeeFirstName = QString::fromUtf8(first);
    employee.EmployeeId = QString::fromUtf8(id);
    TestOutcome outcome;
    outcome.employee = employee;
    outcome.commFailed = false;
    outcome.twoDecimalReadings = twoDecimal;
    outcome.wristStatus = QString::fromLatin1(wrist);
    outcome.leftFootStatus = QString::fromLatin1(left);
    outcome.rightFootStatus = QString::fromLatin1(right);
    outcome.straps.WristResistance = w;
    outcome.straps.LeftFootResistance = l;
    outcome.straps.RightFootResistance = r;
    return TestResultsRecord(outcome, kAt);
}

// The name is padded to 20 characters and the ID to 19. "Łukasz, Żółć" gets 8 spaces after its 12
// characters, so the width counts characters and not UTF-8 bytes. The reading of an unused strap
// gives way to a dash only above the range of its form: 100 does with two-decimal readings, while
// without them 150.5 is still written and 1000 is not. The stars of a failed test and of an exit
// are spaced differently, and both spacings are fixed here.
TEST(LogTxtLine, EachKindOfLineByteForByte)
{
    struct Case {
        ResultsRecord record;
        const char* line;
    };
    EmployeeRecord employee;
    employee.EmployeeLastName = QStringLiteral("Brandt");
    employee.EmployeeFirstName = QStringLiteral("Odile");
    employee.EmployeeId = QStringLiteral("SMT-1042");
    TestOutcome failed;
    failed.employee = employee;
    failed.commFailed = true;
    failed.wristStatus = QStringLiteral("Wok"); // left from an earlier test
    // clang-format off
    const Case cases[] = {
        {TestRecord("Brandt", "Odile", "SMT-1042", "Wok", "Lok", "Rok", 5.67f, 30.12f, 50.45f),
         "Brandt, Odile       , SMT-1042           , 03-05-2006, 08:01:02, Wok, Lok, Rok, 05.67, 30.12, 50.45"},
        {TestResultsRecord(failed, kAt),
         "Brandt, Odile       , SMT-1042           , 03-05-2006, 08:01:02, ComFail,  *,  *,  *,  *,  *"},
        {ExitResultsRecord(employee, kAt),
         "Brandt, Odile       , SMT-1042           , 03-05-2006, 08:01:02, Out,  *,  *,    *,    *,    *"},
        // A name longer than its column is written whole; so is a long ID.
        {TestRecord("Vandermeulenbroek", "Annemarie", "ASSEMBLY-LINE-4-000123", "Whi", "Lok", "Rlo", 12.0f, 30.0f,
                    0.5f),
         "Vandermeulenbroek, Annemarie, ASSEMBLY-LINE-4-000123, 03-05-2006, 08:01:02, Whi, Lok, Rlo, 12.00, 30.00, "
         "00.50"},
        // A right foot not used above the range ends the line with "- "; a used one is written.
        {TestRecord("Li", "Wen", "A-1", "Wok", "L- ", "R- ", 5.0f, 99.98f, 100.0f),
         "Li, Wen             , A-1                , 03-05-2006, 08:01:02, Wok, L- , R- , 05.00, 99.98, - "},
        {TestRecord("Li", "Wen", "A-1", "Whi", "Lok", "Rhi", 100.0f, 5.0f, 100.0f),
         "Li, Wen             , A-1                , 03-05-2006, 08:01:02, Whi, Lok, Rhi, 100.00, 05.00, 100.00"},
        {TestRecord("Li", "Wen", "A-1", "W- ", "Lok", "R- ", 1000.0f, 5.6f, 150.5f, false),
         "Li, Wen             , A-1                , 03-05-2006, 08:01:02, W- , Lok, R- , -, 005.60, 150.50"},
        {TestRecord("Łukasz", "Żółć", "Q-9", "Wok", "Lok", "Rok", 0, -1.0f, 1000.0f, false),
         "Łukasz, Żółć        , Q-9                , 03-05-2006, 08:01:02, Wok, Lok, Rok, 0.00, -1.00, 1000.00"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ComposeLogTxtLine(c.record), QString::fromUtf8(c.line));
}

// A transfer that "sends" the lines of LOG.TXT it finds, up to a limit, and checks it runs under the log's lock.
class RecordingTransfer final : public RemoteDatabases {
public:
    // Stands in for the real transfer: it reads the log from the front, keeps the lines in sent,
    // and asks the caller through removeLines to drop as many as it took. The log is closed before
    // that call, so the trim does not meet this function's own open file.
    qint32 TransferLogToResultsDatabase(Program& program, const std::function<bool(qint32)>& removeLines) override
    {
        ++calls;
        const QString path = program.settings.LogFilePath;
        // The log is opened for an exclusive lock as a second user would do it; a refusal means
        // the writer holds its lock. If the open succeeds, the temporary gives the lock up again
        // at the end of the statement.
        lockHeld = !SharedFile::open(path, SharedFile::Mode::Append, SharedFile::Lock::Exclusive).has_value();
        // Runs before the log is read, so a line the hook writes straight to the file is among
        // those read below.
        if (duringTransfer)
            duringTransfer();
        QFile log(path);
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> lines = log.readAll().split('\n');
        qint32 consumed = 0;
        for (const QByteArray& line : lines) {
            // The split leaves an empty piece after the last line end, which ends the loop.
            if (line.isEmpty() || consumed >= reachableLines)
                break;
            // trimmed() takes off the "\r" that the split at "\n" leaves, so sent can be compared
            // with passLine().
            sent.append(QString::fromUtf8(line).trimmed());
            ++consumed;
        }
        log.close();
        if (consumed > 0)
            removeLines(consumed);
        return consumed;
    }

    int calls = 0;
    bool lockHeld = false;
    // The number of lines one transfer can take; 0 plays a database that cannot be reached.
    qint32 reachableLines = 1000;
    QStringList sent;
    std::function<void()> duringTransfer;
};

class LogWriterTest : public testing::Test {
protected:
    LogWriterTest()
    {
        t.addEmployee();
        // The program owns the transfer; the raw pointer stays usable as long as the program keeps
        // this object.
        auto transferPtr = std::make_unique<RecordingTransfer>();
        transfer = transferPtr.get();
        t.program.remoteDatabase = std::move(transferPtr);
    }

    // Not called by the constructor, so a test without this call runs with no results database set
    // up.
    void useDatabase()
    {
        table.emplace(t.program, ResultsTable::SqliteConnect(t.path(QStringLiteral("results.db"))), false);
    }

    // Takes the reply through the real judge. A good reply is not logged until the test hands the
    // outcome to LogTestResult(), but a communication failure is logged by the judge itself.
    TestOutcome judge(const QString& reply)
    {
        t.program.test.TesterBuffer = reply;
        return JudgeMeterReading(t.program);
    }

    // The line that the reply in pass gives for the added employee at the station's starting time.
    QString passLine() const
    {
        return QStringLiteral("Brandt, Odile       , SMT-1042           , 12-15-2026, 09:00:00, Wok, Lok, Rok, 05.67, "
                              "30.12, 50.45");
    }

    TestStation t;
    RecordingTransfer* transfer = nullptr;
    // Declared after t, so the table is destroyed while the program it was made with still exists.
    std::optional<ResultsTable> table;
    const QString pass = ReplyLine("05.67", "OK", "30.12", "OK", "50.45");
};

// Usage 1 writes to both places, and the row goes in directly: the transfer is not called.
TEST_F(LogWriterTest, UsageOneInsertsTheRowAndWritesTheLine)
{
    useDatabase();
    t.program.settings.ResultsDbUsage = 1;
    LogTestResult(t.program, judge(pass));
    EXPECT_EQ(table->rows().size(), 1u);
    EXPECT_EQ(t.log(), (passLine() + QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(transfer->calls, 0);
}

TEST_F(LogWriterTest, UsageTwoInsertsTheRowInsteadOfTheLine)
{
    useDatabase();
    t.program.settings.ResultsDbUsage = 2;
    LogTestResult(t.program, judge(pass));
    LogEmployeeExit(t.program, t.employee(0));
    EXPECT_EQ(table->rows().size(), 2u);
    // With both records taken by the database, the log file is not even created.
    EXPECT_FALSE(t.fileExists(QStringLiteral("LOG.TXT")));
}

// Two ways for the database not to take a test: it is not set up, or the insert fails. Each has
// its own message, and each time the line goes to the log so that the result is not lost.
TEST_F(LogWriterTest, UsageTwoKeepsATestTheDatabaseDidNotTakeInTheLog)
{
    t.program.settings.ResultsDbUsage = 2;
    LogTestResult(t.program, judge(pass));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"The Remote Test Result data base is not set up, so the test was "
                                                 "written to the log file instead."});
    EXPECT_EQ(t.log(), (passLine() + QStringLiteral("\r\n")).toUtf8());

    useDatabase();
    t.employee(0).EmployeeLastName = QStringLiteral("Refused");
    LogTestResult(t.program, judge(pass));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Error inserting test data in the Remote Test Result data base. "});
    EXPECT_EQ(t.log().count('\n'), 2);
}

TEST_F(LogWriterTest, OtherUsagesNeverInsertARow)
{
    useDatabase();
    // Usages outside 1 to 3 only log: four values, four lines, no row and no transfer.
    for (const qint32 usage : {4, 0, 7, -1}) {
        t.program.settings.ResultsDbUsage = usage;
        LogTestResult(t.program, judge(pass));
    }
    EXPECT_TRUE(table->rows().empty());
    EXPECT_EQ(t.log().count('\n'), 4);
    EXPECT_EQ(transfer->calls, 0);
}

TEST_F(LogWriterTest, CommunicationFailureAfterAPassIsLoggedAsSuch)
{
    useDatabase();
    t.program.settings.ResultsDbUsage = 1;
    LogTestResult(t.program, judge(pass));
    // The reply is cut to 60 characters, so it can't be judged. The row must then hold stars and
    // not the readings of the pass before it.
    judge(pass.left(60)); // logs the failure itself
    const auto rows = table->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]["WRIST_STATUS"], QStringLiteral("ComFail"));
    EXPECT_EQ(rows[1]["LFOOT_STATUS"], QStringLiteral("*"));
    EXPECT_EQ(rows[1]["WRIST_RESISTANCE"], QStringLiteral("*"));
    EXPECT_TRUE(t.log().endsWith(", 09:00:00, ComFail,  *,  *,  *,  *,  *\r\n"));
}

TEST_F(LogWriterTest, UsageThreeTransfersAndTrimsAfterEachAppend)
{
    t.program.settings.ResultsDbUsage = 3;
    LogTestResult(t.program, judge(pass));
    EXPECT_EQ(transfer->calls, 1);
    EXPECT_TRUE(transfer->lockHeld);
    EXPECT_EQ(transfer->sent, QStringList{passLine()});
    // The line was appended, sent and trimmed within one call, so the log ends up empty.
    EXPECT_EQ(t.log(), QByteArray());

    // While the database is unreachable the lines gather; the next successful transfer sends and removes them all.
    transfer->reachableLines = 0;
    LogTestResult(t.program, judge(pass));
    LogEmployeeExit(t.program, t.employee(0));
    EXPECT_EQ(t.log().count('\n'), 2);
    transfer->reachableLines = 1000;
    LogTestResult(t.program, judge(pass));
    // The first transfer sent one line, the last one the two that had gathered and the new one: 1
    // + 3 = 4.
    EXPECT_EQ(transfer->sent.size(), 4);
    EXPECT_EQ(t.log(), QByteArray());
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(LogWriterTest, UsageThreeTrimsOnlyWhatWasSentAndKeepsLinesAddedMeanwhile)
{
    t.program.settings.ResultsDbUsage = 3;
    // The transfer finds two lines and takes one, so only the first may be cut. A trim that
    // emptied the file would lose the other station's line.
    transfer->reachableLines = 1;
    // Another station that does not lock the log appends while the transfer runs.
    transfer->duringTransfer = [&] {
        QFile log(t.path(QStringLiteral("LOG.TXT")));
        ASSERT_TRUE(log.open(QIODevice::Append));
        log.write("line of another station\r\n");
    };
    LogTestResult(t.program, judge(pass));
    EXPECT_EQ(t.log(), QByteArray("line of another station\r\n"));
}

TEST_F(LogWriterTest, UsageThreeLinesLoggedDuringATransferFollowIt)
{
    t.program.settings.ResultsDbUsage = 3;
    // An event during the transfer's notice logs an exit; it must neither wait on this program's own lock nor be lost.
    transfer->duringTransfer = [&] {
        transfer->duringTransfer = nullptr;
        LogEmployeeExit(t.program, t.employee(0));
    };
    LogTestResult(t.program, judge(pass));
    // The first transfer sends the test; the exit logged meanwhile is sent by a second one, so the
    // order of the records is kept.
    EXPECT_EQ(transfer->calls, 2);
    ASSERT_EQ(transfer->sent.size(), 2);
    EXPECT_EQ(transfer->sent[0], passLine());
    EXPECT_TRUE(transfer->sent[1].endsWith(QStringLiteral("09:00:00, Out,  *,  *,    *,    *,    *")));
    EXPECT_EQ(t.log(), QByteArray());
    // Had the exit tried to open the log against the program's own lock, the retries would have
    // moved the clock.
    EXPECT_EQ(t.clock.elapsed(), 0);
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(LogWriterTest, BusyLogIsRetriedAQuarterSecondApartWhileEventsRun)
{
    t.program.settings.LockLogFile = -1;
    // The log is created first so that there is a file to lock.
    t.writeFile(QStringLiteral("LOG.TXT"), "");
    std::optional<SharedFile> held =
        SharedFile::open(t.path(QStringLiteral("LOG.TXT")), SharedFile::Mode::Read, SharedFile::Lock::Exclusive);
    ASSERT_TRUE(held);
    // With tries 250 ms apart, those at 0, 250, 500 and 750 ms fail and the one at 1000 ms
    // succeeds, which gives the elapsed time checked below.
    t.clock.schedule(1000, [&] { held.reset(); });
    LogTestResult(t.program, judge(pass));
    EXPECT_EQ(t.clock.elapsed(), 1000);
    // The line still says 09:00:00 although it was written a second later: the record carries the
    // time of the test, not of the write.
    EXPECT_EQ(t.log(), (passLine() + QStringLiteral("\r\n")).toUtf8());
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(LogWriterTest, ThirteenFailedOpensUnderUsageThreeInsertTheRecordDirectly)
{
    useDatabase();
    t.program.settings.ResultsDbUsage = 3;
    t.writeFile(QStringLiteral("LOG.TXT"), "");
    std::optional<SharedFile> held =
        SharedFile::open(t.path(QStringLiteral("LOG.TXT")), SharedFile::Mode::Read, SharedFile::Lock::Exclusive);
    ASSERT_TRUE(held);
    LogTestResult(t.program, judge(pass));
    // Thirteen tries have twelve waits between them: 12 * 250 = 3000 ms.
    EXPECT_EQ(t.clock.elapsed(), 12 * 250);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{" Error opening Log file.  It may be in use, or growing too large. Please try again."});
    // The exit that fails next inserts an exit row, not the test before it.
    LogEmployeeExit(t.program, t.employee(0));
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList({QStringLiteral(
                  " Error opening Log file.  It may be in use, or growing too large. Please try again.")}));
    const auto rows = table->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["WRIST_STATUS"], QStringLiteral("Pass"));
    EXPECT_EQ(rows[1]["WRIST_STATUS"], QStringLiteral("Exit"));
    EXPECT_EQ(rows[1]["RFOOT_RESISTANCE"], QStringLiteral("*"));
    // A transfer follows a successful append only; here nothing was appended.
    EXPECT_EQ(transfer->calls, 0);
}

// Under usage 1 the row is inserted apart from the log, so a failed append must not insert it a
// second time: one row, not two.
TEST_F(LogWriterTest, ThirteenFailedOpensUnderUsageOneInsertNothingMore)
{
    useDatabase();
    t.program.settings.ResultsDbUsage = 1;
    t.program.settings.LockLogFile = -1;
    t.writeFile(QStringLiteral("LOG.TXT"), "");
    std::optional<SharedFile> held =
        SharedFile::open(t.path(QStringLiteral("LOG.TXT")), SharedFile::Mode::Read, SharedFile::Lock::Exclusive);
    LogTestResult(t.program, judge(pass));
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{" Error opening Log file.  It may be in use, or growing too large. Please try again."});
    EXPECT_EQ(table->rows().size(), 1u);
    EXPECT_EQ(t.log(), QByteArray());
}

TEST_F(LogWriterTest, FailedWriteIsReportedAndUnderUsageThreeInsertedDirectly)
{
    useDatabase();
    t.program.settings.ResultsDbUsage = 3;
    // On Linux /dev/full can be opened but refuses every write for lack of space, so this reaches
    // the write error and not the retries of a busy log.
    t.program.settings.LogFilePath = QStringLiteral("/dev/full");
    LogTestResult(t.program, judge(pass));
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{" Error writing to Log file.  It may be in use, or growing too large. Please try again."});
    EXPECT_EQ(table->rows().size(), 1u);
}

TEST_F(LogWriterTest, AnAppendCutByAFullDiskLeavesNoHalfLineAndTheNextRecordStandsAlone)
{
    const QByteArray before = passLine().toUtf8() + "\r\n";
    t.writeFile(QStringLiteral("LOG.TXT"), before);
    // The limit leaves room for ten bytes of the new line, so the append breaks off in the middle
    // of it.
    const int result = RunWithFileSizeLimit(before.size() + 10, [&] {
        LogTestResult(t.program, judge(pass));
        const QStringList expected{
            " Error writing to Log file.  It may be in use, or growing too large. Please try again."};
        // The check inside the limited run is handed out as a code, 0 for the expected text, and
        // tested after the run.
        return t.ui.takeShownTexts() == expected ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(t.log(), before) << "the cut line's bytes are taken back";

    // A half line that another writer left: the next record starts on a line of its own.
    t.writeFile(QStringLiteral("LOG.TXT"), before + "Brandt, Od");
    LogTestResult(t.program, judge(pass));
    // The half line is kept and only given a line end. The last part is the new record, since
    // before consists of just one pass line.
    EXPECT_EQ(t.log(), before + "Brandt, Od\r\n" + before);
    EXPECT_TRUE(t.ui.nothingShown());
}

// ---- The trim ---------------------------------------------------------------

class LogTrimTest : public testing::Test {
protected:
    LogTrimTest()
    {
        QByteArray log;
        for (int n = 1; n <= 10; ++n)
            log += "line " + QByteArray::number(n) + "\r\n";
        t.writeFile(QStringLiteral("LOG.TXT"), log);
    }

    // Each line keeps its "\r". The piece after the last "\n" is dropped, so an empty log gives an
    // empty list.
    QList<QByteArray> lines() const
    {
        QList<QByteArray> lines = t.log().split('\n');
        lines.removeLast();
        return lines;
    }

    TestStation t;
};

TEST_F(LogTrimTest, RemovesTheFirstLinesAndKeepsTheRestUnchanged)
{
    TrimLogFile(t.program, 3);
    EXPECT_EQ(lines().size(), 7);
    EXPECT_EQ(lines().front(), "line 4\r");
    TrimLogFile(t.program, 2);
    EXPECT_EQ(t.log(), "line 6\r\nline 7\r\nline 8\r\nline 9\r\nline 10\r\n");
    // Five lines are left, 6 to 10. A count above that empties the log and is no error.
    TrimLogFile(t.program, 10);
    EXPECT_EQ(t.log(), QByteArray());
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(LogTrimTest, LastLineWithoutItsEndGetsOne)
{
    // Three kinds of line end: the bare "\n" after b is copied as it is, and only c, which has
    // none, gets "\r\n".
    t.writeFile(QStringLiteral("LOG.TXT"), "a\r\nb\nc");
    TrimLogFile(t.program, 1);
    EXPECT_EQ(t.log(), "b\nc\r\n");
}

TEST_F(LogTrimTest, ScratchFileThatCannotBeMadeLeavesTheLog)
{
    // A directory of the same name keeps the scratch file from being created, whatever rights the
    // test runs with.
    QDir(t.directoryPath()).mkdir(QStringLiteral("LogTemp.txt"));
    const QByteArray before = t.log();
    TrimLogFile(t.program, 3);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Could not open file ") + t.path("LogTemp.txt")});
    EXPECT_EQ(t.log(), before);
}

TEST_F(LogTrimTest, TrimCutByAFullDiskKeepsEveryLineAndNoScratchFile)
{
    const QByteArray before = t.log();
    const int result = RunWithFileSizeLimit(20, [&] {
        TrimLogFile(t.program, 1);
        const QStringList expected{QStringLiteral("Could not write to files ") + t.path("LogTemp.txt")};
        return t.ui.takeShownTexts() == expected ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(t.log(), before);
    EXPECT_FALSE(t.fileExists(QStringLiteral("LogTemp.txt")));
}

TEST_F(LogTrimTest, ScratchFileOfAKilledTrimIsReplaced)
{
    // The leftover text must not turn up in the log: the scratch file is written from the start,
    // not appended to.
    t.writeFile(QStringLiteral("LogTemp.txt"), "left by a trim that was killed\r\n");
    TrimLogFile(t.program, 9);
    EXPECT_EQ(t.log(), "line 10\r\n");
    EXPECT_FALSE(t.fileExists(QStringLiteral("LogTemp.txt")));
    EXPECT_TRUE(t.ui.nothingShown());
}

// A trim must not create the log it was asked to shorten.
TEST_F(LogTrimTest, MissingLogIsReported)
{
    QFile::remove(t.path(QStringLiteral("LOG.TXT")));
    TrimLogFile(t.program, 3);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Could not open file ") + t.path("LOG.TXT")});
    EXPECT_FALSE(t.fileExists(QStringLiteral("LOG.TXT")));
}

} // namespace
