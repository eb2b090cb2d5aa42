#include "admin/LogRepair.h"

#include "core/ResultsRecord.h"
#include "support/FileSizeLimit.h"
#include "support/LogWritersBeside.h"
#include "support/TestProgram.h"
#include "platform/SharedFile.h"
#include "teststation/LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray CrLfLines(std::initializer_list<const char*> lines)
{
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

QByteArray TestLine(const char* name, const char* date, const char* time)
{
    return QByteArray(name).leftJustified(20) + ", 100-1001           , " + date + ", " + time
           + ", Wok, Lok, Rok, 05.67, 30.12, 50.45";
}

// A window that does what the test tells it at each progress step.
class ScriptedView final : public LogRepairView {
public:
    void showProgress(int percent) override
    {
        shown.push_back(percent);
        if (onProgress)
            onProgress(percent);
    }
    bool cancelRequested() override
    {
        askedAfterTooLate = askedAfterTooLate || tooLate > 0;
        return cancel;
    }
    void cancelTooLate() override
    {
        ++tooLate;
        if (onTooLate)
            onTooLate();
    }

    std::vector<int> shown;
    std::function<void(int)> onProgress;
    std::function<void()> onTooLate;
    bool cancel = false;
    int tooLate = 0;
    bool askedAfterTooLate = false;
};

class LogRepairTest : public testing::Test {
protected:
    LogRepairTest() { t.program.settings.LogFilePath = t.path(QStringLiteral("LOG.TXT")); }

    LogRepairOutcome repair() { return RepairLogFile(t.program, view); }
    QByteArray log() const { return t.readFile(QStringLiteral("LOG.TXT")); }
    QString logPath() const { return t.program.settings.LogFilePath; }
    QStringList leftovers() const
    {
        QStringList names = QDir(t.directoryPath()).entryList(QDir::Files);
        names.removeAll(QStringLiteral("LOG.TXT"));
        return names;
    }

    TestProgram t;
    ScriptedView view;
};

TEST_F(LogRepairTest, DamagedLogKeepsItsLegitimateLinesInTimeOrderEachTestOnce)
{
    t.writeFile(QStringLiteral("LOG.TXT"), ReadTestData(QStringLiteral("admin/damaged-LOG.TXT")));
    const LogRepairOutcome outcome = repair();
    EXPECT_EQ(outcome.end, LogRepairOutcome::End::Repaired);
    EXPECT_EQ(outcome.linesRead, 14);
    EXPECT_EQ(outcome.legitimateLines, 8);
    EXPECT_EQ(outcome.duplicatesDropped, 2);
    // Comments, an empty line, lines beginning with "0" or (after blanks) "*", ten
    // characters and the first moment of 2000 are gone. Of
    // one moment and name the line that stood last in the file stays, also where
    // another name of that moment stood between them.
    EXPECT_EQ(log(),
              CrLfLines({
                  "Holm, Lars          , 100-1003           , 01-01-2000, 00:00:01, Wok, Lok, Rok, 05.67, 30.12, 50.45",
                  "Nyberg, Eva         , 100-1004           , 12-31-2023, 23:59:59, Out,  *,  *,    *,    *,    *",
                  "BERG, ANNA          , 100-1001           , 03-04-2024, 08:00:00, Wlo, Lok, Rok, 00.50, 30.12, 50.45",
                  "Dahl, Erik        , 100-1005           , 03-04-2024, 08:00:00, Wok, Lok, Rok, 04.10, 20.00, 21.00",
                  "Lind, Oskar         , 100-1002           , 03-04-2024, 09:00:00, Wok, Lok, Rok, 05.67, 30.12, 50.45",
                  "Holm, Lars          , 100-1003           , 03-05-2024, 07:30:00, ComFail,  *,  *,  *,  *,  *",
              }));
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{QStringLiteral("Found  6 illegitimate lines in ") + logPath(),
                                                  QStringLiteral("Found  2 duplicate lines in ") + logPath()}));
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(t.ui.busy());
    EXPECT_EQ(view.shown.back(), 100);
}

TEST_F(LogRepairTest, OrderedUniqueLogIsStillRewrittenStrippedWithoutAMessage)
{
    t.writeFile(QStringLiteral("LOG.TXT"), "  " + TestLine("Berg, Anna", "03-04-2024", "08:00:00") + "  \n"
                                               + TestLine("Berg, Anna", "03-04-2024", "08:00:01"));
    EXPECT_EQ(repair().end, LogRepairOutcome::End::Repaired);
    EXPECT_EQ(log(), TestLine("Berg, Anna", "03-04-2024", "08:00:00") + "\r\n"
                         + TestLine("Berg, Anna", "03-04-2024", "08:00:01") + "\r\n");
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(LogRepairTest, LogsThatCannotBeRepairedAreLeftAsTheyWere)
{
    // 50 lines of 36 bytes: room for 22.5 lines, which rounds to the even 22.
    QByteArray shortLines;
    for (int second = 10; second < 60; ++second)
        shortLines += "Abc, D, 1, 03-04-2024, 08:00:" + QByteArray::number(second) + ", x\r\n";
    ASSERT_EQ(shortLines.size(), 1800);
    struct Case {
        const char* what;
        QByteArray log;
        QString message;
    };
    const QString readError =
        QStringLiteral(" Error reading ") + logPath() + QStringLiteral(" while trying to repair it");
    // A station that writes its dates day first: its tests are not dropped as damage.
    const QByteArray dayFirst = TestLine("Berg, Anna", "03-04-2024", "08:00:00") + "\r\n"
                                + TestLine("Holm, Lars", "13-45-2027", "08:00:00") + "\r\n"
                                + TestLine("Berg, Anna", "03-04-2024", "09:00:00") + "\r\n";
    const Case cases[] = {
        {"one line", TestLine("Berg, Anna", "03-04-2024", "08:00:00") + "\r\n",
         QStringLiteral("Only one legitimate line found in ") + logPath()},
        {"comments only", "* nothing, but, comments, here, and, there\r\n\r\n",
         QStringLiteral("Error - no legitamate data found in ") + logPath()},
        {"more lines than 80 bytes each hold", shortLines, QStringLiteral("Error - More than  22 in ") + logPath()},
        {"a date that does not read", dayFirst, readError},
        {"a time that does not read",
         TestLine("Berg, Anna", "03-04-2024", "08:00:00") + "\r\n" + TestLine("Holm, Lars", "03-04-2024", "08:61:00"),
         readError},
    };
    for (const Case& c : cases) {
        t.writeFile(QStringLiteral("LOG.TXT"), c.log);
        EXPECT_EQ(repair().end, LogRepairOutcome::End::NotRepaired) << c.what;
        EXPECT_EQ(log(), c.log) << c.what;
        EXPECT_EQ(t.ui.takeShownTexts(), QStringList{c.message}) << c.what;
        EXPECT_TRUE(leftovers().isEmpty()) << c.what;
    }
}

TEST_F(LogRepairTest, AMissingLogIsReported)
{
    EXPECT_EQ(repair().end, LogRepairOutcome::End::NotRepaired);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{QStringLiteral(" Error opening ") + logPath() + QStringLiteral(" while trying to repair it")});
    EXPECT_FALSE(t.fileExists(QStringLiteral("LOG.TXT")));
}

// The writers' lock stays free while the repair reads and sorts, so the other test
// points log on as they do; their lines follow the repaired ones.
TEST_F(LogRepairTest, LinesLoggedDuringTheRepairFollowTheRepairedLog)
{
    t.program.settings.LockLogFile = -1;
    t.writeFile(QStringLiteral("LOG.TXT"), TestLine("Lind, Oskar", "03-04-2024", "09:00:00") + "\r\n"
                                               + TestLine("Berg, Anna", "03-04-2024", "08:00:00") + "\r\n");
    bool first = true;
    std::vector<int> lockedAt;
    view.onProgress = [&](int percent) {
        // Another test point that takes the lock, as this program's writer does.
        if (std::optional<SharedFile> locked =
                SharedFile::open(logPath(), SharedFile::Mode::Append, SharedFile::Lock::Exclusive)) {
            if (first) {
                EXPECT_TRUE(locked->appendLine("line of a station that locks\r\n", t.clock));
            }
        } else {
            lockedAt.push_back(percent);
        }
        if (!std::exchange(first, false))
            return;
        // A station that takes no lock, and a test of this program, which waits for the repair.
        QFile other(t.path(QStringLiteral("LOG.TXT")));
        ASSERT_TRUE(other.open(QIODevice::Append));
        other.write("line of another station");
        other.close();
        AppendLogLine(t.program, QStringLiteral("line of this station"), ResultsRecord{});
    };
    EXPECT_EQ(repair().end, LogRepairOutcome::End::Repaired);
    EXPECT_EQ(lockedAt, std::vector<int>()) << "the repair held the lock at these steps";
    EXPECT_EQ(log(), TestLine("Berg, Anna", "03-04-2024", "08:00:00") + "\r\n"
                         + TestLine("Lind, Oskar", "03-04-2024", "09:00:00") + "\r\n"
                         + "line of a station that locks\r\nline of another station\r\nline of this station\r\n");
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_EQ(t.clock.elapsed(), 0);
}

// The log ends in half a line at the moment the repair reads it: a test point that
// appends without the lock is writing it, and it grows while the repair looks. That
// line belongs to what follows the read: it comes whole after the repaired lines,
// and the repair neither counts it as illegitimate nor fails. A test point that
// locks finds the line still unended, and adds no line end of its own before its line.
TEST_F(LogRepairTest, ALineBeingWrittenWhenTheLogIsReadFollowsTheRepairedLinesWhole)
{
    const QByteArray late = TestLine("Lind, Oskar", "03-04-2024", "09:00:00") + "\r\n";
    const QByteArray early = TestLine("Berg, Anna", "03-04-2024", "08:00:00") + "\r\n";
    // Earlier than both, but not yet a line when the log is read.
    const QByteArray writing = TestLine("Moe, Ida", "03-04-2024", "07:00:00") + "\r\n";
    const auto writeOn = [&](qsizetype from, qsizetype to) {
        QFile other(logPath());
        ASSERT_TRUE(other.open(QIODevice::Append));
        other.write(writing.sliced(from, to - from));
    };
    for (const qint16 lock : {qint16(0), qint16(-1)}) {
        SCOPED_TRACE(lock);
        t.program.settings.LockLogFile = lock;
        t.writeFile(QStringLiteral("LOG.TXT"), late + early + writing.first(30));
        t.clock.schedule(10, [&] { writeOn(30, 50); });
        bool first = true;
        view.onProgress = [&](int) {
            if (!std::exchange(first, false))
                return;
            t.clock.schedule(10, [&] { writeOn(50, writing.size()); });
            std::optional<SharedFile> station =
                SharedFile::open(logPath(), SharedFile::Mode::Append,
                                 lock != 0 ? SharedFile::Lock::Exclusive : SharedFile::Lock::Shared);
            ASSERT_TRUE(station);
            EXPECT_TRUE(station->appendLine("line of a station that locks\r\n", t.clock));
        };
        EXPECT_EQ(repair().end, LogRepairOutcome::End::Repaired);
        EXPECT_EQ(log(), early + late + writing + "line of a station that locks\r\n");
        EXPECT_TRUE(t.ui.nothingShown());
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

// The log repaired while another copy of the program logs to it (with the repair's
// lock setting) and a plain program appends to it without any lock: every line
// either appended stands in the repaired log exactly once.
TEST(LogRepairBesideWriters, LosesNoLineOfWritersWithOrWithoutTheLock)
{
    constexpr int Tests = 20000;
    for (const qint16 lock : {qint16(0), qint16(-1)}) {
        SCOPED_TRACE(lock);
        TestProgram t;
        t.program.settings.LogFilePath = t.path(QStringLiteral("LOG.TXT"));
        t.program.settings.LockLogFile = lock;
        // Merged by hand: the tests stand in reverse order.
        QByteArray log;
        const QDateTime start(QDate(2024, 3, 4), QTime(6, 0));
        for (int i = Tests - 1; i >= 0; --i) {
            const QByteArray time = start.addSecs(i).time().toString(QStringLiteral("hh:mm:ss")).toLatin1();
            log += TestLine(i % 2 ? "Lind, Oskar" : "Berg, Anna", "03-04-2024", time.constData()) + "\r\n";
        }
        t.writeFile(QStringLiteral("LOG.TXT"), log);

        LogWritersBeside writers(t.program.settings.LogFilePath, lock);
        writers.waitUntilWriting();
        LogRepairView quiet;
        EXPECT_EQ(RepairLogFile(t.program, quiet).end, LogRepairOutcome::End::Repaired);
        EXPECT_EQ(t.ui.takeShownTexts(), QStringList());
        EXPECT_TRUE(writers.stopAndCheck());
        const QByteArray repaired = t.readFile(QStringLiteral("LOG.TXT"));
        EXPECT_EQ(repaired.count("Berg, Anna"), Tests / 2);
        EXPECT_EQ(repaired.count("Lind, Oskar"), Tests / 2);
        EXPECT_TRUE(repaired.startsWith(TestLine("Berg, Anna", "03-04-2024", "06:00:00")));
    }
}

TEST_F(LogRepairTest, CancelLeavesTheLogAsItWasAndShowsNothing)
{
    const QByteArray before = TestLine("Lind, Oskar", "03-04-2024", "09:00:00") + "\r\n* comment\r\n"
                              + TestLine("Berg, Anna", "03-04-2024", "08:00:00") + "\r\n";
    t.writeFile(QStringLiteral("LOG.TXT"), before);
    view.cancel = true;
    EXPECT_EQ(repair().end, LogRepairOutcome::End::Cancelled);
    EXPECT_EQ(log(), before);
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(t.ui.busy());
}

// Once the log is being replaced the window is told, once, and asked no more: a
// cancel then changes nothing, and the final " 100 % complete" comes after.
TEST_F(LogRepairTest, TheViewIsToldOnceWhenCancelComesTooLateAndTheRepairEnds)
{
    const QByteArray late = TestLine("Lind, Oskar", "03-04-2024", "09:00:00") + "\r\n";
    const QByteArray early = TestLine("Berg, Anna", "03-04-2024", "08:00:00") + "\r\n";
    t.writeFile(QStringLiteral("LOG.TXT"), late + early);
    size_t shownBefore = 0;
    view.onTooLate = [&] {
        view.cancel = true;
        shownBefore = view.shown.size();
    };
    EXPECT_EQ(repair().end, LogRepairOutcome::End::Repaired);
    EXPECT_EQ(view.tooLate, 1);
    EXPECT_FALSE(view.askedAfterTooLate);
    EXPECT_EQ(log(), early + late);
    ASSERT_GT(view.shown.size(), shownBefore);
    EXPECT_EQ(view.shown.back(), 100);
}

TEST_F(LogRepairTest, RewriteCutByAFullDiskKeepsTheOldLogAndNoTemporaryFile)
{
    QByteArray before;
    for (int second = 59; second >= 10; --second)
        before += TestLine("Berg, Anna", "03-04-2024", ("08:00:" + QByteArray::number(second)).constData()) + "\r\n";
    t.writeFile(QStringLiteral("LOG.TXT"), before);
    const int result = RunWithFileSizeLimit(before.size() / 2, [&] {
        repair();
        const QStringList expected{QStringLiteral("Error writing ") + logPath()
                                   + QStringLiteral(" while trying to repair it")};
        return t.ui.takeShownTexts() == expected ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(log(), before);
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
