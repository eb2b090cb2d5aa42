/*
 * Runs the log sort on real files in a test program's directory and compares the server's log,
 * log1.txt, the two backups and the stations' files with the bytes they must hold afterwards. A
 * test writes a log, station logs and NetList.txt, runs the sort, reads the files back and takes
 * the texts that were shown. The recording view notes the files and counts reported to it, and it
 * is also the way into a run: a test can cancel there or write to the logs in the middle of a
 * merge. Actions scheduled on the test clock stand for writers that are halfway through a line.
 * The contents of log1.txt are held against the slow merge in LogMergeSteps.h.
 */
#include "stations/LogSort.h"

#include "LogMergeSteps.h"
#include "platform/SharedFile.h"
#include "support/FileSizeLimit.h"
#include "support/LogWritersBeside.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Shown = ScriptedUserInterface::Shown;

// A log line as the log writer writes it, for a test at the given date and time.
QByteArray LogLine(const char* name, const char* date, const char* time, const char* wrist = "Wok")
{
    // The merge key is the text after the third comma. A name such as "Berg, Anna" brings the
    // first comma itself, so the key starts at the date: "03-04-2024, 08:00:00, Wok, ...". With
    // names of up to 20 characters the line is 102 bytes long, 104 with its line end, and its
    // first 30 bytes end right behind the number 100-1001. The tests of half-written lines cut
    // there.
    return (QByteArray(name).leftJustified(20) + ", " + QByteArray("100-1001").leftJustified(19) + ", " + date + ", "
            + time + ", " + wrist + ", Lok, Rok, 001.00, 002.00, 003.00");
}

// Each line gets its own CR LF, the last one too, so comparing a file with this text also shows a
// line end that is missing or written twice.
QByteArray Lines(const QList<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

// Records what the run shows, and lets a test act in the middle of a run.
class RecordingView final : public LogSortView {
public:
    // The three paths are kept as one string with bars between them, so a test can check input 1
    // alone by comparing the start of the string up to the first bar.
    void showFiles(const QString& input1, const QString& input2, const QString& output) override
    {
        files.append(input1 + u'|' + input2 + u'|' + output);
    }
    void showCounts(const QString& input1, const QString& input2, const QString& output) override
    {
        // The count is recorded before the action runs, and the text "Processing..." that comes
        // ahead of the numbers does not set it off. The action therefore runs at "0 0 0", when the
        // merge has begun but has written nothing. The exchange empties the member before the
        // call, so later counts of the same run find nothing to do, and a test that wants the
        // action in another run must set it again.
        counts.append(input1 + u' ' + input2 + u' ' + output);
        if (duringMerge && output != QStringLiteral("Processing..."))
            std::exchange(duringMerge, nullptr)();
    }
    void showDuplicatesRemoved() override { ++duplicateNotes; }
    // A negative limit never cancels. Otherwise the answer turns to yes once more counts than the
    // limit are recorded: with 2, the "Processing..." entry and "0 0 0" pass, and the third entry,
    // at the hundredth line written, cancels.
    bool cancelRequested() override { return cancelAfterCounts >= 0 && counts.size() > cancelAfterCounts; }

    QStringList files;
    QStringList counts;
    int duplicateNotes = 0;
    qsizetype cancelAfterCounts = -1;
    // Runs once, at the first count of the merge.
    std::function<void()> duringMerge;
};

class LogSortTest : public ::testing::Test {
protected:
    // A station directory that the run can reach (it holds a file besides its log).
    QString station(const QString& name)
    {
        // The directory is made before the file is written into it, and the full path is returned
        // in the form that NetList.txt takes. No log is written here, so a station with nothing
        // more added is one that can be reached but has no log.
        QDir(t.directoryPath()).mkpath(name);
        t.writeFile(name + QStringLiteral("/Names.txt"), "names\r\n");
        return t.path(name);
    }
    // Writes the whole list anew, one station path to a line, in the order in which the stations
    // are to be collected.
    void netList(const QStringList& lines) { t.writeFile(QStringLiteral("NetList.txt"), Lines(toBytes(lines))); }
    static QList<QByteArray> toBytes(const QStringList& lines)
    {
        QList<QByteArray> bytes;
        for (const QString& line : lines)
            bytes.append(line.toUtf8());
        return bytes;
    }
    LogSortOutcome run()
    {
        // The view is shared by the runs of one test, so its files and counts go on growing from
        // one run to the next.
        const LogSortOutcome outcome = RunLogSort(program, view);
        // The busy state must be over whichever way the run ended, so this is checked here for the
        // failed and cancelled runs as well as for the complete ones.
        EXPECT_FALSE(t.ui.busy());
        return outcome;
    }
    // Taking the texts also empties the list, so a test with several runs sees only what was shown
    // since it last asked.
    QStringList shownTexts() { return t.ui.takeShownTexts(); }
    // A log with one test at 17:00, and station "one" with one at 08:00: the merge rewrites the log.
    std::pair<QByteArray, QByteArray> oneStationBeforeTheLog()
    {
        const QByteArray late = LogLine("Berg, Anna", "03-04-2024", "17:00:00");
        t.writeFile(QStringLiteral("log.txt"), Lines({late}));
        const QByteArray early = LogLine("Lind, Oskar", "03-04-2024", "08:00:00");
        netList({station(QStringLiteral("one"))});
        t.writeFile(QStringLiteral("one/Log.txt"), Lines({early}));
        return {late, early};
    }

    TestProgram t;
    Program& program = t.program;
    RecordingView view;
};

TEST_F(LogSortTest, MergeOrderAndDuplicateRules)
{
    // As text "12-31-2023" sorts behind "01-01-2024", because the month comes first. Only the
    // comparison of the years, characters 6 to 9 of the key, puts December ahead of the January
    // after it.
    const QByteArray dec31 = LogLine("Berg, Anna", "12-31-2023", "23:59:59");
    const QByteArray jan1 = LogLine("Lind, Oskar", "01-01-2024", "00:00:01");
    const QByteArray early = LogLine("Berg, Anna", "03-04-2024", "08:00:00");
    const QByteArray noon = LogLine("Lind, Oskar", "03-04-2024", "12:00:00");
    const QByteArray late = LogLine("Moe, Ida", "03-04-2024", "17:30:00");
    const QByteArray otherDay = LogLine("Moe, Ida", "03-05-2024", "07:00:00");
    // Same second, same employee, other outcome, as a second station would log it.
    const QByteArray noonFailed = LogLine("Lind, Oskar", "03-04-2024", "12:00:00", "Wlo");
    // Each case merges one station into one log. A repeat is recognised only against the line
    // written just before it. With {early, late} and {noon, early} the output goes early, noon,
    // early, late: the second early follows noon, so it stays. With {early, noon} and {noon, late}
    // the keys of the two noons are equal, the station's is written first, and the log's comes
    // directly behind it and is dropped.
    struct Case {
        const char* what;
        QList<QByteArray> log;
        QList<QByteArray> station;
        QList<QByteArray> merged;
        // True where the merged lines only had to be added behind the log. One station line that
        // goes between the log's lines, or a log line that the merge drops, means that the log is
        // rewritten instead.
        bool appended;
        bool duplicates;
    };
    // clang-format off
    const Case cases[] = {
        {"lines interleave by date and time", {early, late}, {noon, otherDay}, {early, noon, late, otherDay}, false,
         false},
        {"December goes before the next January from either input", {jan1}, {dec31}, {dec31, jan1}, false, false},
        {"December goes before the next January, log first", {dec31}, {jan1}, {dec31, jan1}, true, false},
        {"same second, other employees: the station's line first",
         {LogLine("Berg, Anna", "03-04-2024", "12:00:00")}, {noon},
         {noon, LogLine("Berg, Anna", "03-04-2024", "12:00:00")}, false, false},
        {"same second and employee, other outcome: ordered by the rest of the line", {noon}, {noonFailed},
         {noonFailed, noon}, false, false},
        {"a line in both inputs is written once", {early, noon}, {noon, late}, {early, noon, late}, false, true},
        {"repeats that are not neighbours both stay", {early, late}, {noon, early}, {early, noon, early, late},
         false, false},
        {"repeats that are not neighbours both stay when appended", {early}, {noon, late, noon},
         {early, noon, late, noon}, true, false},
        {"lines without three commas or without a date are dropped", {noon, "short, line", "a, b, c,   "}, {early},
         {early, noon}, false, false},
        {"a key that begins another goes first", {"A, b, c, 03-04-2024, 10:00:00 x"}, {"B, b, c, 03-04-2024, 10:00:00"},
         {"B, b, c, 03-04-2024, 10:00:00", "A, b, c, 03-04-2024, 10:00:00 x"}, false, false},
        {"a key of 11 characters or less is ordered by the key alone", {"A, b, c, 12-31-2023"},
         {"x, y, z, 01-01-2024"}, {"x, y, z, 01-01-2024", "A, b, c, 12-31-2023"}, false, false},
        {"years outside 1980 to 3000 are ordered by the key alone", {LogLine("A", "12-31-1979", "10:00:00")},
         {LogLine("B", "01-01-1980", "10:00:00")},
         {LogLine("B", "01-01-1980", "10:00:00"), LogLine("A", "12-31-1979", "10:00:00")}, false, false},
        {"a station line later than the log's last line but not its latest goes between",
         {LogLine("Srv, A", "03-01-2027", "10:00:00"), LogLine("Srv, B", "03-09-2027", "10:00:00"),
          LogLine("Late, Entry", "02-01-2027", "10:00:00")},
         {LogLine("Sta, C", "03-05-2027", "10:00:00")},
         {LogLine("Srv, A", "03-01-2027", "10:00:00"), LogLine("Sta, C", "03-05-2027", "10:00:00"),
          LogLine("Srv, B", "03-09-2027", "10:00:00"), LogLine("Late, Entry", "02-01-2027", "10:00:00")},
         false, false},
        {"a line of the log that the merge drops is dropped though the station's lines follow", {"stray", early},
         {noon}, {early, noon}, false, false},
        {"a log line that repeats the one before it goes though the station's lines follow", {early, early},
         {noon}, {early, noon}, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A program of its own for each case, so that no backup, history or claimed log of the
        // case before is found in the directory.
        TestProgram each;
        QDir(each.directoryPath()).mkpath(QStringLiteral("st"));
        each.writeFile(QStringLiteral("st/Names.txt"), "x");
        each.writeFile(QStringLiteral("st/Log.txt"), Lines(c.station));
        each.writeFile(QStringLiteral("NetList.txt"), each.path(QStringLiteral("st")).toUtf8() + "\r\n");
        each.writeFile(QStringLiteral("log.txt"), Lines(c.log));
        RecordingView seen;
        const LogSortOutcome outcome = RunLogSort(each.program, seen);
        EXPECT_EQ(each.readFile(QStringLiteral("log.txt")), Lines(c.merged));
        EXPECT_EQ(outcome.appended, c.appended);
        // The result of the run and the note on the view must agree, and a run without a repeat
        // must not show the note at all.
        EXPECT_EQ(outcome.duplicatesRemoved, c.duplicates);
        EXPECT_EQ(seen.duplicateNotes, c.duplicates ? 1 : 0);
        EXPECT_EQ(each.ui.takeShownTexts(), QStringList());
        // log1.txt keeps the log as it was before the station was merged, and is shown as input 1.
        EXPECT_EQ(each.readFile(QStringLiteral("log1.txt")), Lines(c.log));
        // The last entry is the one to check, since the view may be told of files more than once
        // in a run and earlier entries may name others.
        EXPECT_TRUE(seen.files.last().startsWith(each.path(QStringLiteral("log1.txt")) + u'|'))
            << seen.files.last().toStdString();
    }
}

TEST_F(LogSortTest, AppendsWhenEveryStationLineFollowsTheLog)
{
    const QByteArray first = LogLine("Berg, Anna", "03-04-2024", "08:00:00");
    t.writeFile(QStringLiteral("log.txt"), Lines({first}));
    const QString one = station(QStringLiteral("one"));
    const QString two = station(QStringLiteral("two"));
    // The log ends at 08:00 and the stations bring 09:00, 09:30 and 10:00. Station two's line goes
    // between those of station one, yet all three follow the log, so the sorted station lines can
    // still be appended in one go.
    const QByteArray a = LogLine("Lind, Oskar", "03-04-2024", "09:00:00");
    const QByteArray b = LogLine("Moe, Ida", "03-04-2024", "09:30:00");
    const QByteArray c = LogLine("Lind, Oskar", "03-04-2024", "10:00:00");
    t.writeFile(QStringLiteral("one/Log.txt"), Lines({a, c}));
    t.writeFile(QStringLiteral("two/Log.txt"), Lines({b}));
    netList({one, two});

    const LogSortOutcome outcome = run();
    EXPECT_TRUE(outcome.appended);
    EXPECT_EQ(outcome.stationsCollected, 2);
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines({first, a, b, c}));
    // Station two was the last one merged, so log1.txt holds the log with station one's lines but
    // without 09:30, although log.txt itself was only appended to.
    EXPECT_EQ(t.readFile(QStringLiteral("log1.txt")), Lines({first, a, c}));
    EXPECT_EQ(shownTexts(), QStringList());
}

// Appended to, it would take the station's first line into its last.
TEST_F(LogSortTest, ALogWhoseLastLineHasNoLineEndIsRewrittenWithIt)
{
    const QByteArray first = LogLine("Berg, Anna", "03-04-2024", "07:00:00");
    const QByteArray last = LogLine("Berg, Anna", "03-04-2024", "07:30:00");
    t.writeFile(QStringLiteral("log.txt"), Lines({first}) + last);
    // At 08:00 this line follows the log's last one at 07:30, so the order alone would allow an
    // append. Only the missing line end forces the rewrite, which also gives the 07:30 line its
    // end.
    const QByteArray later = LogLine("Lind, Oskar", "03-04-2024", "08:00:00");
    netList({station(QStringLiteral("one"))});
    t.writeFile(QStringLiteral("one/Log.txt"), Lines({later}));
    const LogSortOutcome outcome = run();
    EXPECT_EQ(outcome.stationsCollected, 1);
    EXPECT_FALSE(outcome.appended);
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines({first, last, later}));
    EXPECT_EQ(shownTexts(), QStringList());
}

// log1.txt holds the log as it was before the last station that was merged, as the
// stations merged one after another, two logs at a time, leave it; a station that is
// skipped does not count, and without a merge log1.txt stays as it was.
TEST_F(LogSortTest, Log1HoldsTheLogBeforeTheLastStationMerged)
{
    const QByteArray o7 = LogLine("Berg, Anna", "03-04-2024", "07:00:00");
    const QByteArray o12 = LogLine("Berg, Anna", "03-04-2024", "12:00:00");
    const QByteArray a8 = LogLine("Lind, Oskar", "03-04-2024", "08:00:00");
    const QByteArray b8 = LogLine("Moe, Ida", "03-04-2024", "08:00:00"); // the key of a8
    const QByteArray c10 = LogLine("Lind, Oskar", "03-04-2024", "10:00:00");
    const QByteArray a11 = LogLine("Lind, Oskar", "03-04-2024", "11:00:00");
    const QByteArray dec = LogLine("Berg, Anna", "12-31-2023", "23:59:59");
    const QByteArray jan = LogLine("Moe, Ida", "01-01-2025", "06:00:00");
    const QByteArray shortKey = "Ek, Per, 100-1003, 05-05-2024";
    const QByteArray before1980 = LogLine("Ek, Per", "12-31-1979", "10:00:00");
    // An unreachable station gets a directory with just a folder in it, while one without a log
    // also gets Names.txt. The lines given for either kind are never written to a file and must
    // not turn up in the result.
    enum class Kind { Collected, Unreachable, WithoutLog };
    struct StationLog {
        QList<QByteArray> lines;
        Kind kind = Kind::Collected;
    };
    struct Case {
        const char* what;
        // No value means that there is no log.txt at all before the run, in which case the first
        // station collected supplies it.
        std::optional<QList<QByteArray>> log;
        QList<StationLog> stations;
        bool appended;
    };
    // clang-format off
    const Case cases[] = {
        {"one station into the log", QList{o7, o12}, {{{a8}}}, false},
        {"one station after the log", QList{o7}, {{{a8, a11}}}, true},
        {"two stations with a line of both and equal keys", QList{o7, o12}, {{{a8, c10}}, {{b8, c10, a11}}}, false},
        {"two stations after the log", QList{o7}, {{{a8, c10}}, {{b8, c10}}}, true},
        {"three stations, the middle one unreachable", QList{o7, o12}, {{{a8}}, {{b8}, Kind::Unreachable}, {{c10}}},
         false},
        {"three stations, the middle one without a log", QList{o7, o12}, {{{a8}}, {{b8}, Kind::WithoutLog}, {{c10}}},
         false},
        {"three stations, years not used", QList{o12, shortKey},
         {{{dec, before1980}}, {{shortKey, a8, "short"}}, {{jan, before1980}}}, false},
        {"three stations after the log", QList{dec}, {{{a8}}, {{b8, a11}}, {{c10}}}, true},
        {"no log: two stations, the first one's log as it was", std::nullopt, {{{a8, a8, "short"}}, {{b8}}}, false},
        {"no log: two stations after the first", std::nullopt, {{{a8}}, {{a11}}}, true},
        {"no log: three stations", std::nullopt, {{{a8}}, {{a11}}, {{c10, jan}}}, true},
        {"no log: one station", std::nullopt, {{{a8}}}, false},
        {"no station merged", QList{o7}, {{{a8}, Kind::WithoutLog}}, false},
    };
    // clang-format on
    const QByteArray log1Before = "the log1.txt before the run\r\n";
    // log1.txt starts with a text of its own in each case, so a run that merges nothing can be
    // told from one that wrote the file anew with the same lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram each;
        if (c.log)
            each.writeFile(QStringLiteral("log.txt"), Lines(*c.log));
        each.writeFile(QStringLiteral("log1.txt"), log1Before);
        QByteArray netList;
        // Only the stations that have a log to give go in here, in list order. The expected files
        // are worked out from these alone, as if the skipped stations were not on the list.
        QList<QList<QByteArray>> collected;
        for (qsizetype i = 0; i < c.stations.size(); ++i) {
            const StationLog& station = c.stations[i];
            const QString name = QStringLiteral("st%1").arg(i);
            // The folder inside makes the directory exist and not be empty for the unreachable
            // kind too. Reaching a station takes a file in it, not merely a directory.
            QDir(each.directoryPath()).mkpath(name + QStringLiteral("/folder"));
            if (station.kind != Kind::Unreachable)
                each.writeFile(name + QStringLiteral("/Names.txt"), "x");
            if (station.kind == Kind::Collected) {
                each.writeFile(name + QStringLiteral("/Log.txt"), Lines(station.lines));
                collected.append(station.lines);
            }
            netList += each.path(name).toUtf8() + "\r\n";
        }
        each.writeFile(QStringLiteral("NetList.txt"), netList);
        RecordingView seen;
        const LogSortOutcome outcome = RunLogSort(each.program, seen);
        // The cases with a skipped station show a text about it and the others do not. The texts
        // are taken and left unchecked, as this test is about the files.
        each.ui.takeShownTexts();

        // Take the case without a log whose first station holds {a8, a8, "short"} and whose second
        // holds {b8}. The first log is taken over as it is and becomes log1.txt with the repeat
        // and the short line still in it. The merge then gives {b8, a8}: the keys are equal, so
        // the later station goes first, the second a8 is a repeat, and "short" has no key.
        const LogsBySteps expected = CollectedBySteps(c.log, collected);
        EXPECT_EQ(outcome.stationsCollected, collected.size());
        EXPECT_EQ(outcome.appended, c.appended);
        EXPECT_EQ(each.readFile(QStringLiteral("log.txt")), expected.log ? Lines(*expected.log) : QByteArray());
        // Without an expected log1.txt nothing was merged into a log, and the text from before the
        // run must still stand there.
        EXPECT_EQ(each.readFile(QStringLiteral("log1.txt")), expected.log1 ? Lines(*expected.log1) : log1Before);
        EXPECT_TRUE(seen.files.last().startsWith(each.path(QStringLiteral("log1.txt")) + u'|'))
            << seen.files.last().toStdString();
        // The files written on the way to replacing a log must be gone at the end, whether the
        // case appended, rewrote or merged nothing.
        EXPECT_EQ(each.replacementTemporaries(), QStringList());
    }
}

TEST_F(LogSortTest, ThreeStationsAreCollectedAndAnUnreachableOneIsReported)
{
    const QByteArray old = LogLine("Berg, Anna", "03-04-2024", "07:00:00");
    t.writeFile(QStringLiteral("log.txt"), Lines({old}));
    t.writeFile(QStringLiteral("logbak1.txt"), "the backup before\r\n");
    const QString one = station(QStringLiteral("one"));
    const QString two = station(QStringLiteral("two"));
    const QString three = station(QStringLiteral("three"));
    // A folder and no file, as a mount point looks while nothing is mounted on it: the path exists
    // but counts as one that cannot be reached.
    QDir(t.directoryPath()).mkpath(QStringLiteral("unmounted/folder"));
    const QByteArray a1 = LogLine("Lind, Oskar", "03-04-2024", "08:00:00");
    const QByteArray a2 = LogLine("Lind, Oskar", "03-04-2024", "11:00:00");
    // One minute before the only line of the log at 07:00, so the lines cannot just be appended
    // and the log has to be rewritten.
    const QByteArray b1 = LogLine("Moe, Ida", "03-04-2024", "06:59:00");
    const QByteArray b2 = LogLine("Moe, Ida", "03-04-2024", "09:00:00");
    const QByteArray c1 = LogLine("Berg, Anna", "03-04-2024", "10:00:00");
    t.writeFile(QStringLiteral("one/Log.txt"), Lines({a1, a2}));
    // The name is in capitals here, and the station must be collected all the same. On a file
    // system that tells case apart, this needs a search for the name without regard to case.
    t.writeFile(QStringLiteral("two/LOG.TXT"), Lines({b1, "short", b2}));
    t.writeFile(QStringLiteral("two/LogHist.txt"), "history\r\n");
    t.writeFile(QStringLiteral("three/Log.txt"), c1); // no line end
    // The blank belongs to the path as it is read, so this entry does not lead to station three.
    // It is reported with its blank, and the proper entry after it is collected.
    const QString padded = QStringLiteral(" ") + three;
    // Seven entries: three stations with a log, an empty line that is passed over without a text,
    // two paths that cannot be reached, and a station that has no log. The last directory is made
    // while the list is being built.
    netList({one, QString(), t.path(QStringLiteral("unmounted")), two, padded, three, station("quiet")});

    const LogSortOutcome outcome = run();
    EXPECT_EQ(outcome.stationsCollected, 3);
    EXPECT_FALSE(outcome.appended);
    // In order of time: 06:59, 07:00, 08:00, 09:00, 10:00 and 11:00. The line "short" has no third
    // comma and is left out.
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines({b1, old, a1, b2, c1, a2}));
    EXPECT_EQ(t.readFile(QStringLiteral("logbak1.txt")), Lines({old}));
    EXPECT_EQ(t.readFile(QStringLiteral("logbak2.txt")), "the backup before\r\n");
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogHist.txt")), Lines({a1, a2}));
    // The history takes the station's log as it was written, behind what it already held. The line
    // that the merge drops is kept here, so nothing a station wrote is lost with its log.
    EXPECT_EQ(t.readFile(QStringLiteral("two/LogHist.txt")), "history\r\n" + Lines({b1, "short", b2}));
    EXPECT_EQ(t.readFile(QStringLiteral("three/LogHist.txt")), Lines({c1}));
    for (const char* gone : {"one/Log.txt", "two/LOG.TXT", "three/Log.txt", "one/LogSortClaimed.txt"})
        EXPECT_FALSE(t.fileExists(QLatin1String(gone))) << gone;

    const std::vector<Shown> shown = t.ui.takeShown();
    // The checks below index into the list, so the test must stop here if there are fewer than
    // three texts.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, t.path(QStringLiteral("unmounted"))
                                 + QStringLiteral(" can not be accessed for logsort.  Please check the network "
                                                  "connections"));
    EXPECT_EQ(shown[0].ticks, 4);
    EXPECT_EQ(shown[1].text, padded
                                 + QStringLiteral(" can not be accessed for logsort.  Please check the network "
                                                  "connections"));
    EXPECT_EQ(shown[2].text, t.path(QStringLiteral("quiet/Log.txt")) + QStringLiteral(" can not be found."));
    EXPECT_EQ(shown[2].ticks, 8);

    // A second run finds nothing new: every station log is missing and the log stays.
    const QByteArray merged = t.readFile(QStringLiteral("log.txt"));
    // Nothing is collected this time, yet the backups move on: logbak2.txt takes over {old} from
    // logbak1.txt, which takes the merged log.
    run();
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), merged);
    EXPECT_EQ(t.readFile(QStringLiteral("logbak2.txt")), Lines({old}));
    EXPECT_EQ(t.readFile(QStringLiteral("logbak1.txt")), merged);
    // The unreachable paths show their texts again, so only those about a missing log are counted:
    // stations one, two and three, whose logs the first run took, and the quiet one.
    QStringList notFound;
    for (const QString& text : shownTexts())
        if (text.endsWith(QStringLiteral(" can not be found.")))
            notFound.append(text);
    EXPECT_EQ(notFound.size(), 4);
}

// logbak2.txt takes logbak1.txt's file and logbak1.txt a copy of the log, at every
// run. When the copy fails, both hold what logbak1.txt held, as two copies would.
TEST_F(LogSortTest, TheTwoBackupsAtEveryRunAndWhenTheCopyOfTheLogFails)
{
    const QString one = station(QStringLiteral("one"));
    netList({one});
    // Gives the station a new log with a single test. The run before took the old log away, so
    // each call stands for one more test since then.
    const auto stationLogs = [&](const char* time) {
        const QByteArray line = LogLine("Lind, Oskar", "03-04-2024", time);
        t.writeFile(QStringLiteral("one/Log.txt"), Lines({line}));
        return line;
    };
    // Looking at the backups also checks that no temporary file was left behind, so this holds
    // after the failed run as well as after the others.
    const auto backups = [&] {
        EXPECT_EQ(t.replacementTemporaries(), QStringList());
        return std::pair{t.readFile(QStringLiteral("logbak1.txt")), t.readFile(QStringLiteral("logbak2.txt"))};
    };
    const QByteArray a = LogLine("Berg, Anna", "03-04-2024", "08:00:00");
    t.writeFile(QStringLiteral("log.txt"), Lines({a}));
    t.writeFile(QStringLiteral("logbak1.txt"), "first backup\r\n");
    t.writeFile(QStringLiteral("logbak2.txt"), "second backup\r\n");

    const QByteArray b = stationLogs("09:00:00");
    run();
    // The old logbak2.txt is gone, its place taken by the old logbak1.txt. The copy in logbak1.txt
    // was made before the station was merged, so it has a but not b.
    EXPECT_EQ(backups(), std::pair(Lines({a}), QByteArray("first backup\r\n")));
    const QByteArray c = stationLogs("10:00:00");
    run();
    EXPECT_EQ(backups(), std::pair(Lines({a, b}), Lines({a})));
    EXPECT_EQ(shownTexts(), QStringList());

    // The log is larger than the limit: its copies fail (log1.txt takes one in place
    // of the missing backup), and so does the merge.
    const QByteArray log = t.readFile(QStringLiteral("log.txt"));
    const QByteArray log1 = t.readFile(QStringLiteral("log1.txt"));
    const QByteArray d = stationLogs("11:00:00");
    const int result = RunWithFileSizeLimit(log.size() - 10, [&] {
        // The texts are compared inside the limited call, and only the answer comes out of it, as
        // 0 for a match and 1 for anything else.
        RunLogSort(program, view);
        return shownTexts()
                       == QStringList{QStringLiteral("Could not copy ") + t.path(QStringLiteral("log.txt"))
                                          + QStringLiteral(" to ") + t.path(QStringLiteral("logbak1.txt")),
                                      QStringLiteral("Could not write to ") + t.path(QStringLiteral("log1.txt")),
                                      QStringLiteral(" The sort did not produce a log.txt file, so will revert to "
                                                     "old one.")}
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), log);
    // log1.txt must not be left half written or emptied by the write that failed. It still holds
    // the log from before the last merge that succeeded.
    EXPECT_EQ(t.readFile(QStringLiteral("log1.txt")), log1);
    EXPECT_EQ(backups(), std::pair(Lines({a, b}), Lines({a, b})));

    // Without a log there is no copy of it: the two stay one file, and the station's
    // claimed line becomes the log.
    ASSERT_TRUE(QFile::remove(t.path(QStringLiteral("log.txt"))));
    run();
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines({d}));
    EXPECT_EQ(backups(), std::pair(Lines({a, b}), Lines({a, b})));
    stationLogs("12:00:00");
    // With a log there again the backups move as before: {a, b} goes on to logbak2.txt and
    // logbak1.txt takes the log that held only d.
    run();
    EXPECT_EQ(backups(), std::pair(Lines({d}), Lines({a, b})));
    EXPECT_EQ(shownTexts(), QStringList());
}

TEST_F(LogSortTest, WithoutAStationListTheDrivesIToLAreTried)
{
    // A directory named "j:" inside the test's own directory stands for the drive. Its Log.txt is
    // the only file in it and is enough to make it count as reached.
    QDir(t.directoryPath()).mkpath(QStringLiteral("j:"));
    t.writeFile(QStringLiteral("j:/Log.txt"), Lines({LogLine("Berg, Anna", "03-04-2024", "08:00:00")}));
    run();
    const QString unreachable =
        QStringLiteral(" can not be accessed for logsort.  Please check the network connections");
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("i:\\") + unreachable, QStringLiteral("k:\\") + unreachable,
                                         QStringLiteral("l:\\") + unreachable}));
    // There was no log before, so the log of the one drive that could be reached becomes the
    // server's.
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines({LogLine("Berg, Anna", "03-04-2024", "08:00:00")}));
    EXPECT_FALSE(t.fileExists(QStringLiteral("j:/Log.txt")));
}

TEST_F(LogSortTest, WithoutAServerLogTheFirstStationLogBecomesItUnchanged)
{
    const QString one = station(QStringLiteral("one"));
    const QString two = station(QStringLiteral("two"));
    const QByteArray a = LogLine("Berg, Anna", "03-04-2024", "10:00:00");
    const QByteArray b = LogLine("Lind, Oskar", "03-04-2024", "09:00:00");
    // A repeat, a line without a key and a last line without its end: three things that a merge
    // would change and a plain copy leaves alone.
    const QByteArray firstLog = Lines({a, a, "short"}) + "no line end";
    t.writeFile(QStringLiteral("one/Log.txt"), firstLog);
    t.writeFile(QStringLiteral("two/Log.txt"), Lines({b}));
    netList({one, two});

    const LogSortOutcome outcome = run();
    EXPECT_EQ(outcome.stationsCollected, 2);
    // The copy is the first station's bytes; the merge with the second then cleans it.
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogHist.txt")), firstLog + "\r\n");
    // Station two's 09:00 goes ahead of 10:00, the second copy of a is dropped as a repeat, and
    // the two lines without three commas disappear.
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines({b, a}));
    // The backup belongs to the start of a run, and at that point there was no log to copy.
    EXPECT_FALSE(t.fileExists(QStringLiteral("logbak1.txt")));
}

TEST_F(LogSortTest, AStationWhoseHistoryCannotBeWrittenKeepsItsLog)
{
    const QString one = station(QStringLiteral("one"));
    // A directory under the name of the history file makes opening it for writing fail on any
    // system, without a change of permissions.
    QDir(one).mkpath(QStringLiteral("LogHist.txt"));
    const QByteArray line = LogLine("Berg, Anna", "03-04-2024", "10:00:00");
    t.writeFile(QStringLiteral("one/Log.txt"), Lines({line}));
    netList({one});
    const LogSortOutcome outcome = run();
    EXPECT_EQ(outcome.stationsCollected, 0);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Could not open ") + one + QStringLiteral("/LogHist.txt")});
    // The log is back under its own name, not the claimed one, and no log.txt was started from it.
    // The station's line is still in one place only and can be collected once the history can be
    // written.
    EXPECT_EQ(t.readFile(QStringLiteral("one/Log.txt")), Lines({line}));
    EXPECT_FALSE(t.fileExists(QStringLiteral("log.txt")));
}

TEST_F(LogSortTest, CountsAreShownEveryHundredLinesWritten)
{
    QList<QByteArray> log;
    QList<QByteArray> stationLines;
    // Even seconds go to the station and odd ones to the log, 125 lines each. The merge therefore
    // takes a line from either side in turn, beginning with the station.
    for (int i = 0; i < 250; ++i)
        (i % 2 ? log : stationLines)
            .append(LogLine("Berg, Anna", "03-04-2024",
                            QTime(8, 0).addSecs(i).toString("hh:mm:ss").toLatin1().constData()));
    t.writeFile(QStringLiteral("log.txt"), Lines(log));
    const QString one = station(QStringLiteral("one"));
    t.writeFile(QStringLiteral("one/Log.txt"), Lines(stationLines));
    netList({one});
    run();
    // The counts are lines read from the log, lines read from the station and lines written. At
    // 100 written, both have given 50 lines, but the station's next one is already read and
    // waiting, which makes 51. The last entry gives the totals and comes although 250 is no
    // multiple of a hundred.
    EXPECT_EQ(view.counts,
              (QStringList{QStringLiteral("Processing... Processing... Processing..."), QStringLiteral("0 0 0"),
                           QStringLiteral("50 51 100"), QStringLiteral("100 101 200"), QStringLiteral("125 125 250")}));
    // The station's log is renamed before it is read, so input 2 is shown under the claimed name
    // and not as Log.txt.
    const QString claim = one + QStringLiteral("/LogSortClaimed.txt");
    EXPECT_EQ(view.files.last(),
              t.path(QStringLiteral("log1.txt")) + u'|' + claim + u'|' + t.path(QStringLiteral("log.txt")));
}

TEST_F(LogSortTest, LinesLoggedDuringTheMergeAreKept)
{
    const auto [late, early] = oneStationBeforeTheLog();
    // A writer that opened the station's log before it was claimed still writes into it.
    QFile stationWriter(t.path(QStringLiteral("one/Log.txt")));
    // It is opened before the run and stays open. A rename does not detach an open file, so what
    // is written here later goes into the claimed log and not into a new Log.txt.
    ASSERT_TRUE(stationWriter.open(QIODevice::Append));
    const QByteArray serverTest = LogLine("Moe, Ida", "03-04-2024", "18:00:00");
    const QByteArray lateStationTest = LogLine("Lind, Oskar", "03-04-2024", "09:00:00");
    const QByteArray newStationTest = LogLine("Lind, Oskar", "03-04-2024", "09:05:00");
    // Three writes while the merge is under way: one to the server's log, one through the old
    // handle into the claimed log, and one to a Log.txt that does not exist at this moment and is
    // created by being opened for appending.
    view.duringMerge = [&] {
        QFile serverLog(t.path(QStringLiteral("log.txt")));
        ASSERT_TRUE(serverLog.open(QIODevice::Append));
        serverLog.write(serverTest + "\r\n");
        stationWriter.write(lateStationTest + "\r\n");
        stationWriter.flush();
        QFile newLog(t.path(QStringLiteral("one/Log.txt")));
        ASSERT_TRUE(newLog.open(QIODevice::Append));
        newLog.write(newStationTest + "\r\n");
    };
    const LogSortOutcome outcome = run();
    EXPECT_FALSE(outcome.appended);
    // The server's new line stands last because it was added after the log had been read. It is
    // carried over behind the merged lines and not sorted in among them.
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines({early, late, serverTest}));
    // Only the line that was merged has moved to the history. The late one stays in the claimed
    // log, so it is neither lost nor recorded as collected too early.
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogHist.txt")), Lines({early}));
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogSortClaimed.txt")), Lines({lateStationTest}));
    EXPECT_EQ(t.readFile(QStringLiteral("one/Log.txt")), Lines({newStationTest}));
    EXPECT_EQ(shownTexts(), QStringList());

    // The next run takes the claimed rest first; the newer log waits one more run.
    run();
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines({early, lateStationTest, late, serverTest}));
    EXPECT_FALSE(t.fileExists(QStringLiteral("one/LogSortClaimed.txt")));
    run();
    // By the third run the station's lines have come in at their times, 09:00 and then 09:05, both
    // ahead of the log's 17:00.
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines({early, lateStationTest, newStationTest, late, serverTest}));
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogHist.txt")), Lines({early, lateStationTest, newStationTest}));
}

// The log ends in half a line at the moment the sort reads it: a test point that
// appends without the lock is writing it, and it grows while the sort looks. That
// line belongs to what follows the read: it comes whole after the merged lines, and
// the station is collected all the same. A test point that locks finds the line
// still unended, and adds no line end of its own before its line. The stations'
// lines are not appended to a log that ends without a line end, even where they
// all follow it.
TEST_F(LogSortTest, ALineBeingWrittenWhenTheLogIsReadFollowsTheMergedLinesWhole)
{
    const QByteArray logTest = LogLine("Berg, Anna", "03-04-2024", "12:00:00");
    // Earlier than every other, but not yet a line when the log is read.
    const QByteArray writing = LogLine("Moe, Ida", "03-04-2024", "07:00:00") + "\r\n";
    // Appends a stretch of the unfinished line through a plain open without a lock, so the line
    // can arrive in three parts: bytes 0 to 30, 30 to 50, and the rest with the line end.
    const auto writeOn = [&](qsizetype from, qsizetype to) {
        QFile other(t.path(QStringLiteral("log.txt")));
        ASSERT_TRUE(other.open(QIODevice::Append));
        other.write(writing.sliced(from, to - from));
    };
    netList({station(QStringLiteral("one"))});
    // At 08:00 the station's line goes before the log's 12:00 and needs a rewrite in any case. At
    // 17:00 it follows the log, and the half line is the only reason not to append.
    for (const char* stationTime : {"08:00:00", "17:00:00"}) {
        for (const qint16 lock : {qint16(0), qint16(-1)}) {
            SCOPED_TRACE(std::string(stationTime) + " lock " + std::to_string(lock));
            program.settings.LockLogFile = lock;
            const QByteArray stationTest = LogLine("Lind, Oskar", "03-04-2024", stationTime);
            t.writeFile(QStringLiteral("log.txt"), Lines({logTest}) + writing.first(30));
            t.writeFile(QStringLiteral("one/Log.txt"), Lines({stationTest}));
            // The line grows while the sort is waiting to see whether it is finished, but still
            // has no end after that. It must not be taken for a last line that simply lacks one.
            t.clock.schedule(10, [&] { writeOn(30, 50); });
            // Set again in each round, because the view lets go of the action when it runs. The
            // rest of the line is scheduled before the append below, which is handed the same
            // clock and so can wait for the line end to come.
            view.duringMerge = [&] {
                t.clock.schedule(10, [&] { writeOn(50, writing.size()); });
                std::optional<SharedFile> locking =
                    SharedFile::open(t.path(QStringLiteral("log.txt")), SharedFile::Mode::Append,
                                     lock != 0 ? SharedFile::Lock::Exclusive : SharedFile::Lock::Shared);
                ASSERT_TRUE(locking);
                EXPECT_TRUE(locking->appendLine("line of a station that locks\r\n", t.clock));
            };
            const LogSortOutcome outcome = run();
            EXPECT_EQ(outcome.stationsCollected, 1);
            EXPECT_FALSE(outcome.appended);
            // The times compare as text, and "08:00:00" is less than "12:00:00". The unfinished
            // line is in neither list, although its own time of 07:00 would put it first.
            const QList<QByteArray> merged = QByteArray(stationTime) < "12:00:00"
                                                 ? QList<QByteArray>{stationTest, logTest}
                                                 : QList<QByteArray>{logTest, stationTest};
            // The line comes out in one piece behind the merged ones, followed by the line of the
            // station that locks. An extra line end or a broken line would show here as a
            // difference in bytes.
            EXPECT_EQ(t.readFile(QStringLiteral("log.txt")),
                      Lines(merged) + writing + "line of a station that locks\r\n");
            EXPECT_EQ(shownTexts(), QStringList());
            EXPECT_FALSE(t.fileExists(QStringLiteral("one/LogSortClaimed.txt")));
        }
    }
}

// A station's log ends in half a line when the sort claims it: its writer opened
// the log before the rename and is still writing. That line waits in the claimed
// log for the next run, whole; a last line without its end that stays as it is
// is the station's line and is collected with the others.
TEST_F(LogSortTest, AStationLineBeingWrittenWhenTheLogIsClaimedWaitsForTheNextRunWhole)
{
    const QByteArray early = LogLine("Lind, Oskar", "03-04-2024", "08:00:00");
    const QByteArray writing = LogLine("Lind, Oskar", "03-04-2024", "09:00:00") + "\r\n";
    t.writeFile(QStringLiteral("log.txt"), Lines({LogLine("Berg, Anna", "03-04-2024", "07:00:00")}));
    const QString one = station(QStringLiteral("one"));
    netList({one});
    t.writeFile(QStringLiteral("one/Log.txt"), Lines({early}) + writing.first(30));
    // The rest goes to the claimed name, since the sort has renamed the log by the time this runs.
    // Opening for appending finds the half line there and completes it.
    t.clock.schedule(10, [&] {
        QFile writer(one + QStringLiteral("/LogSortClaimed.txt"));
        ASSERT_TRUE(writer.open(QIODevice::Append));
        writer.write(writing.sliced(30));
    });
    EXPECT_EQ(run().stationsCollected, 1);
    EXPECT_EQ(shownTexts(), QStringList());
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogHist.txt")), Lines({early}));
    // The claimed log has lost the line that was collected and keeps the one that was finished
    // later, from its first byte to its line end.
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogSortClaimed.txt")), writing);

    // Stopped half way for good: the next run takes it as the station wrote it.
    t.writeFile(QStringLiteral("one/LogSortClaimed.txt"), writing + writing.first(30));
    EXPECT_EQ(run().stationsCollected, 1);
    EXPECT_EQ(shownTexts(), QStringList());
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogHist.txt")), Lines({early}) + writing + writing.first(30) + "\r\n");
    EXPECT_FALSE(t.fileExists(QStringLiteral("one/LogSortClaimed.txt")));
}

TEST_F(LogSortTest, ALogReplacedDuringTheMergeIsNotOverwrittenAndTheStationKeepsItsLines)
{
    const auto [late, early] = oneStationBeforeTheLog();
    view.duringMerge = [&] {
        // As the trim of a results transfer does: a new log renamed into place.
        t.writeFile(QStringLiteral("trimmed.txt"), "trimmed\r\n");
        ASSERT_TRUE(QFile::remove(t.path(QStringLiteral("log.txt"))));
        // Qt's rename does not replace an existing file, so the log is removed first. The path
        // then leads to another file than the one the merge read.
        ASSERT_TRUE(QFile::rename(t.path(QStringLiteral("trimmed.txt")), t.path(QStringLiteral("log.txt"))));
    };
    const LogSortOutcome outcome = run();
    EXPECT_EQ(outcome.stationsCollected, 0);
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral(" The sort did not produce a log.txt file, so will revert to old one.")});
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), "trimmed\r\n");
    // The merge was given up, so the station's line stays claimed and has not reached the history.
    // A later run can collect it without writing it to the history twice.
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogSortClaimed.txt")), Lines({early}));
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogHist.txt")), QByteArray());
    EXPECT_EQ(t.replacementTemporaries(), QStringList());
}

TEST_F(LogSortTest, ACancelledRunLeavesTheLogAndCollectsTheStationNextTime)
{
    QList<QByteArray> log;
    // 300 lines are enough for a count at the hundredth line written, which is where the cancel
    // below takes effect. With a shorter log the merge could finish before it is asked.
    for (int i = 0; i < 300; ++i)
        log.append(
            LogLine("Berg, Anna", "03-04-2024", QTime(9, 0).addSecs(i).toString("hh:mm:ss").toLatin1().constData()));
    t.writeFile(QStringLiteral("log.txt"), Lines(log));
    const QString one = station(QStringLiteral("one"));
    const QByteArray early = LogLine("Lind, Oskar", "03-04-2024", "08:00:00");
    t.writeFile(QStringLiteral("one/Log.txt"), Lines({early}));
    netList({one});
    view.cancelAfterCounts = 2;
    EXPECT_TRUE(run().cancelled);
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines(log));
    // The claim is not undone by the cancel. The log keeps its claimed name, and that is where the
    // next run finds it.
    EXPECT_TRUE(t.fileExists(QStringLiteral("one/LogSortClaimed.txt")));
    EXPECT_EQ(t.replacementTemporaries(), QStringList());

    view.cancelAfterCounts = -1;
    EXPECT_EQ(run().stationsCollected, 1);
    // The station's 08:00 goes ahead of a log that starts at 09:00, and none of the 300 lines is
    // missing or repeated after the merge that was broken off.
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), Lines(QList<QByteArray>{early} + log));
    EXPECT_FALSE(t.fileExists(QStringLiteral("one/LogSortClaimed.txt")));
}

// A station that keeps testing while the server collects it: every line it
// appends is either collected or waits in its log for the next run, none twice.
TEST_F(LogSortTest, AStationAppendingFromAnotherProcessLosesNoLine)
{
    // The number goes into the time as minutes and seconds after 08:00, up to 08:33:19, so no two
    // lines are alike. A line found twice later can only have been collected twice.
    constexpr int Tests = 2000;
    const QString one = station(QStringLiteral("one"));
    netList({one});
    const QByteArray first = LogLine("Berg, Anna", "03-04-2024", "07:00:00");
    t.writeFile(QStringLiteral("one/Log.txt"), Lines({first}));
    t.writeFile(QStringLiteral("log.txt"), Lines({LogLine("Berg, Anna", "03-04-2024", "06:00:00")}));
    QProcess writer;
    writer.setWorkingDirectory(one);
    // Each line its own open, append and close, as the station's log writer does.
    writer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("i=0; while [ $i -lt ") + QString::number(Tests)
                      + QStringLiteral(" ]; do printf 'Lind, Oskar         , 100-1002           , 03-04-2024, "
                                       "08:%02d:%02d, Wok, Lok, Rok, 001.00, 002.00, 003.00\\r\\n' $((i / 60)) "
                                       "$((i % 60)) >> Log.txt; i=$((i + 1)); done")});
    ASSERT_TRUE(writer.waitForStarted());
    // Collect while it writes, then once more after it has finished.
    while (QFileInfo(one + QStringLiteral("/Log.txt")).size() < 20 * 100 && writer.state() == QProcess::Running) {}
    run();
    EXPECT_EQ(shownTexts(), QStringList());
    ASSERT_TRUE(writer.waitForFinished());
    // By the writer's pace a later run finds more lines, or no log left and says so.
    const QStringList notFound{one + QStringLiteral("/Log.txt can not be found.")};
    // Two further runs, because the first may be taken up with a rest left in the claimed log. The
    // lines in a newer Log.txt are then collected by the second.
    for (int later = 0; later < 2; ++later) {
        const LogSortOutcome outcome = run();
        EXPECT_EQ(shownTexts(), outcome.stationsCollected == 0 ? notFound : QStringList()) << later;
    }

    const QList<QByteArray> merged = t.readFile(QStringLiteral("log.txt")).split('\n');
    QSet<QByteArray> seen;
    int stationLines = 0;
    for (const QByteArray& line : merged) {
        // Leaves out the server's own line, the test at 07:00 written before the process started,
        // and the empty piece behind the last line end.
        if (!line.startsWith("Lind"))
            continue;
        ++stationLines;
        EXPECT_FALSE(seen.contains(line)) << line.constData();
        seen.insert(line);
    }
    EXPECT_EQ(stationLines, Tests);
    // The history must have each line once as well: a line put there before it was safely
    // collected would be counted again in a later run.
    EXPECT_EQ(t.readFile(QStringLiteral("one/LogHist.txt")).count("Lind"), Tests);
    EXPECT_FALSE(t.fileExists(QStringLiteral("one/LogSortClaimed.txt")));
    EXPECT_FALSE(t.fileExists(QStringLiteral("one/Log.txt")));
}

// The server's log.txt rewritten by a full merge while another copy of the program
// logs to it (with the sort's lock setting) and a plain program appends to it
// without any lock: every line either appended stands in log.txt exactly once. With
// three stations log1.txt, written in the same pass, holds the first two.
TEST(LogSortBesideWriters, AFullMergeLosesNoLineOfWritersWithOrWithoutTheLock)
{
    constexpr int Tests = 20000;
    const char* const stationNames[] = {"Lind, Oskar", "Moe, Ida", "Ek, Per"};
    for (const qint16 lock : {qint16(0), qint16(-1)}) {
        for (const int stations : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "lock " << lock << ", stations " << stations);
            TestProgram t;
            t.program.settings.LockLogFile = lock;
            // The log's and the stations' tests alternate, so the stations' go between the log's.
            QByteArray log;
            QList<QByteArray> stationLogs(stations);
            // 20000 seconds from 06:00 end at 11:33:19, so the lines stay within one day and their
            // times rise without starting over.
            const QDateTime start(QDate(2024, 3, 4), QTime(6, 0));
            for (int i = 0; i < Tests; ++i) {
                const QByteArray time = start.addSecs(i).time().toString(QStringLiteral("hh:mm:ss")).toLatin1();
                // Dividing by two numbers the pairs of a log line and a station line. With three
                // stations the odd seconds 1, 3, 5 and 7 go to stations 0, 1, 2 and 0, so each
                // station's log is in order of time by itself.
                const int station = i / 2 % stations;
                (i % 2 ? stationLogs[station] : log) +=
                    LogLine(i % 2 ? stationNames[station] : "Berg, Anna", "03-04-2024", time.constData()) + "\r\n";
            }
            t.writeFile(QStringLiteral("log.txt"), log);
            QByteArray netList;
            for (int station = 0; station < stations; ++station) {
                const QString name = QStringLiteral("st%1").arg(station);
                QDir(t.directoryPath()).mkpath(name);
                t.writeFile(name + QStringLiteral("/Names.txt"), "names\r\n");
                t.writeFile(name + QStringLiteral("/Log.txt"), stationLogs[station]);
                netList += t.path(name).toUtf8() + "\r\n";
            }
            t.writeFile(QStringLiteral("NetList.txt"), netList);

            LogWritersBeside writers(t.path(QStringLiteral("log.txt")), lock);
            // The merge must not begin before the writers do, or they might add their lines only
            // after it has ended and the test would show nothing.
            writers.waitUntilWriting();
            // The plain view records nothing and never interferes, so the run goes at its own pace
            // beside the writers.
            LogSortView quiet;
            const LogSortOutcome outcome = RunLogSort(t.program, quiet);
            EXPECT_EQ(outcome.stationsCollected, stations);
            EXPECT_FALSE(outcome.appended);
            EXPECT_EQ(t.ui.takeShownTexts(), QStringList());
            // The writers are stopped before the log is read, so the counts below are taken from a
            // file that no longer changes.
            EXPECT_TRUE(writers.stopAndCheck());
            const QByteArray merged = t.readFile(QStringLiteral("log.txt"));
            EXPECT_EQ(merged.count("Berg, Anna"), Tests / 2);
            // The number expected is counted from what was given to each station, since the lines
            // do not divide evenly: of 10000, the first of three stations gets 3334 and the others
            // 3333 each.
            for (int station = 0; station < stations; ++station)
                EXPECT_EQ(merged.count(stationNames[station]), stationLogs[station].count("\r\n")) << station;
            if (stations == 3) {
                const QByteArray log1 = t.readFile(QStringLiteral("log1.txt"));
                EXPECT_EQ(log1.count("Berg, Anna"), Tests / 2);
                EXPECT_EQ(log1.count(stationNames[0]), stationLogs[0].count("\r\n"));
                EXPECT_EQ(log1.count(stationNames[1]), stationLogs[1].count("\r\n"));
                // The last station's lines belong to log.txt alone. A single one in log1.txt would
                // mean that the two outputs of the pass were mixed.
                EXPECT_EQ(log1.count(stationNames[2]), 0);
            }
        }
    }
}

} // namespace
