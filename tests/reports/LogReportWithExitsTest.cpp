/*
 * Runs the individual and daily log reports over small logs and checks how entries are paired with
 * exits. Each test writes a log, sets the dates in the selection, runs a report and reads back the
 * text or CSV file it wrote. The expected rows follow from a queue: an entry waits there for an
 * exit of its ID number until a line a full day newer releases it, and an exit without an entry
 * waits too, to be dropped if an entry of its ID follows within 34 seconds. The last test checks
 * that a line gives the same report whether it is read from its bytes or decoded first.
 */
#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

namespace {

// The name is given as "Last, First", so this one argument supplies the first two fields of the
// line.
QString EmployeeLine(const char* name, const char* id, const char* date, const char* time, const QString& rest)
{
    return LogTestLine(QString::fromLatin1(name), QString::fromLatin1(id), QString::fromLatin1(date),
                       QString::fromLatin1(time), rest);
}

// Differs from Exit only in what follows the time: three verdicts and three readings here, "Out"
// and five stars there. The first verdict is what makes a line an exit.
QString Entry(const char* name, const char* id, const char* date, const char* time)
{
    return EmployeeLine(name, id, date, time, QStringLiteral("Wok, Lok, Rok, 01.00, 02.00, 03.00"));
}

QString Exit(const char* name, const char* id, const char* date, const char* time)
{
    return EmployeeLine(name, id, date, time, QStringLiteral("Out,  *,  *,    *,    *,    *"));
}

} // namespace

class LogReportWithExits : public ReportFixture {
protected:
    // The framework makes a new fixture for each test, so this is set before the test's body runs
    // a report.
    LogReportWithExits() { program.settings.LogExitTime = -1; }
};

TEST_F(LogReportWithExits, PairsEachExitWithTheNewestOpenEntryOfItsId)
{
    // The last exit of A-1 comes too late for its entry: the line of C-5 at 08:00:30 is 25 hours
    // and 10 seconds newer than the entry at 07:00:20 and has released it. The exit of B-4 falls
    // at second 0 of its day, the time that a row prints as "-".
    writeLog({
        // An exit with no entry before it, 20 seconds before an entry of the same ID: dropped.
        Exit("Quick, Al", "A-1", "12-01-2026", "07:00:00"),
        Entry("Quick, Al", "A-1", "12-01-2026", "07:00:20"),
        // The same 40 seconds apart: both print.
        Exit("Slow, Bo", "A-2", "12-01-2026", "07:00:00"),
        Entry("Slow, Bo", "A-2", "12-01-2026", "07:00:40"),
        // Two open entries, then two exits: the newer entry takes the first exit, the
        // older is closed without one, and the second exit prints on its own line.
        Entry("Twice, Cy", "B-3", "12-01-2026", "08:00:00"),
        Entry("Twice, Cy", "B-3", "12-01-2026", "09:00:00"),
        Exit("Twice, Cy", "B-3", "12-01-2026", "10:00:00"),
        Exit("Twice, Cy", "B-3", "12-01-2026", "11:00:00"),
        // An entry late in the day and its exit after midnight.
        Entry("Night, Di", "B-4", "12-01-2026", "23:00:00"),
        Exit("Night, Di", "B-4", "12-02-2026", "00:00:00"),
        // A line a day later releases the oldest queued record before the next exits come.
        Entry("Later, Ed", "C-5", "12-02-2026", "08:00:30"),
        Exit("Quick, Al", "A-1", "12-02-2026", "09:00:00"),
    });
    // Both ends of the range belong to it, so the lines of both days in the log are reported.
    selection.ReportStartDate = QDate(2026, 12, 1);
    selection.ReportStopDate = QDate(2026, 12, 2);
    WriteIndividualLogReport(program);
    expectGoldens(QStringLiteral("INDIV"), QStringLiteral("exits/range"));
}

TEST_F(LogReportWithExits, DailyReportReadsOnForExitsButPrintsOnlyItsDay)
{
    // Once the day's records have left the queue, later lines are not read: the
    // damaged one of 4 December does not stop the report.
    writeLog({Entry("Night, Di", "B-4", "12-01-2026", "23:00:00"), Exit("Night, Di", "B-4", "12-02-2026", "01:00:00"),
              Entry("Night, Di", "B-4", "12-02-2026", "07:00:00"), Entry("Night, Di", "B-4", "12-03-2026", "07:00:00"),
              Entry("Night, Di", "B-4", "12-04-2026", "7 o'clock")});
    // The entry of 1 December at 23:00 waits until a line a day newer comes. The one of 3 December
    // at 07:00 is 32 hours newer and releases it, which ends the reading before the damaged line.
    selection.ReportDate = QDate(2026, 12, 1);
    selection.ReportEmployeeName = QStringLiteral("Someone, Else");
    WriteDailyLogReport(program);
    // The daily report changes the shared selection: it clears the employee name and sets both
    // ends of the range to the report's day. Code that runs another report afterwards finds these
    // values there.
    EXPECT_EQ(selection.ReportEmployeeName, QString());
    EXPECT_EQ(selection.ReportStartDate, QDate(2026, 12, 1));
    EXPECT_EQ(selection.ReportStopDate, QDate(2026, 12, 1));
    const QStringList lines = fileLines(QStringLiteral("DAILY.TXT"));
    // The exit of 2 December prints in the row of its entry, although its own date is outside the
    // day. The entry of 2 December gets no row.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("    12/2/26, 01:00:00"))) << lines[0].toStdString();
}

TEST_F(LogReportWithExits, AnExitWhoseEntryIsBeforeTheRangePrintsOnItsOwn)
{
    writeLog(
        {Entry("Early, Fay", "D-6", "11-30-2026", "22:00:00"), Exit("Early, Fay", "D-6", "12-01-2026", "06:00:00")});
    // The entry of 30 November is outside the range and so is not there to be paired, although its
    // exit comes only 8 hours later.
    selection.ReportStartDate = QDate(2026, 12, 1);
    selection.ReportStopDate = QDate(2026, 12, 1);
    WriteIndividualLogReport(program);
    const QStringList lines = fileLines(QStringLiteral("INDIV.TXT"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].mid(70, 4), u"Out,");
}

TEST_F(LogReportWithExits, MatchesByIdNumberAcrossWorkGroupsAndFiltersByWorkGroup)
{
    // Gray's entry takes Hunt's exit, since both IDs have the number 7, although the names and
    // work groups differ. That exit then has no row of its own, which leaves two rows for three
    // lines. Ito's entry comes after the exit and stays open.
    const QStringList log{Entry("Gray, Gus", "X-7", "12-01-2026", "08:00:00"),
                          Exit("Hunt, Hal", "Y-7", "12-01-2026", "09:00:00"),
                          Entry("Ito, Ivy", "7", "12-01-2026", "10:00:00")};
    writeLog(log);
    selection.ReportDate = QDate(2026, 12, 1);
    WriteDailyLogReport(program);
    QStringList lines = fileLines(QStringLiteral("DAILY.TXT"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"Gray"));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("    12/1/26, 09:00:00")));
    EXPECT_TRUE(lines[1].startsWith(u"Ito"));

    // With a work group asked, a line without one is not read at all.
    selection.ReportWorkGroup = QStringLiteral("X;Y");
    // Several work groups are asked for with a semicolon between them. Y has to be among them
    // here, as Hunt's line is the exit that Gray's entry takes.
    WriteDailyLogReport(program);
    lines = fileLines(QStringLiteral("DAILY.TXT"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(u"Gray"));
}

TEST_F(LogReportWithExits, ARangeWithoutLinesGivesOneBlankLine)
{
    writeLog({Entry("Gray, Gus", "X-7", "12-01-2026", "08:00:00")});
    selection.ReportDate = QDate(2026, 12, 5);
    WriteDailyLogReport(program);
    // A report with no rows still writes a blank and a line end to both files, so counting line
    // ends cannot tell an empty report from one with a single row.
    EXPECT_EQ(test.readFile(QStringLiteral("DAILY.TXT")), QByteArray(" \r\n"));
    EXPECT_EQ(test.readFile(QStringLiteral("DAILY.CSV")), QByteArray(" \r\n"));
}

TEST_F(LogReportWithExits, AnEntryLeavesTheQueueAtOneDayAndAnUnmatchedExitGoesWithin34Seconds)
{
    // The CSV rows have no column padding. The two empty fields are the station and the GMT
    // difference; the exit date and time that follow are added by each case.
    const QString able = QStringLiteral("Able, Ann, A-1, 12/1/26, 08:00:00, Wok, Lok, Rok, 01.00, 02.00, 03.00, , , ");
    const QString ableExit =
        QStringLiteral("Able, Ann, A-1, 12/2/26, 09:00:00, Out, *, *, *, *, *, , , 12/2/26, 09:00:00");
    const QString baker = QStringLiteral("Baker, Ben, B-2, 12/2/26, %1, Wok, Lok, Rok, 01.00, 02.00, 03.00, , , -, -");
    const QString dunn = QStringLiteral("Dunn, Dee, D-4, 12/1/26, %1, Wok, Lok, Rok, 01.00, 02.00, 03.00, , , -, -");
    const QString dunnExit =
        QStringLiteral("Dunn, Dee, D-4, 12/1/26, 07:00:00, Out, *, *, *, *, *, , , 12/1/26, 07:00:00");
    struct Case {
        const char* name;
        QStringList log;
        QStringList csv;
    };
    // The first two cases lie either side of one day: 08:00:00 to 08:00:00 is 86400 seconds and
    // releases the entry, while 07:59:59 makes it 86399 and the entry stays. In the second case
    // the exit itself comes 25 hours after the entry and is still paired, so an exit must look for
    // its entry before its own time releases anything.
    const Case cases[] = {
        {"a line one day newer releases the entry before its exit comes",
         {Entry("Able, Ann", "A-1", "12-01-2026", "08:00:00"), Entry("Baker, Ben", "B-2", "12-02-2026", "08:00:00"),
          Exit("Able, Ann", "A-1", "12-02-2026", "09:00:00")},
         {able + QStringLiteral("-, -"), baker.arg(QStringLiteral("08:00:00")), ableExit}},
        {"a line a second less than a day newer keeps the entry for its exit",
         {Entry("Able, Ann", "A-1", "12-01-2026", "08:00:00"), Entry("Baker, Ben", "B-2", "12-02-2026", "07:59:59"),
          Exit("Able, Ann", "A-1", "12-02-2026", "09:00:00")},
         {able + QStringLiteral("12/2/26, 09:00:00"), baker.arg(QStringLiteral("07:59:59"))}},
        {"an entry 34 seconds after an unmatched exit drops it",
         {Exit("Dunn, Dee", "D-4", "12-01-2026", "07:00:00"), Entry("Dunn, Dee", "D-4", "12-01-2026", "07:00:34")},
         {dunn.arg(QStringLiteral("07:00:34"))}},
        {"an entry 35 seconds after it does not",
         {Exit("Dunn, Dee", "D-4", "12-01-2026", "07:00:00"), Entry("Dunn, Dee", "D-4", "12-01-2026", "07:00:35")},
         {dunnExit, dunn.arg(QStringLiteral("07:00:35"))}},
        {"an exit after one that left the queue is dropped alike",
         {Exit("Dunn, Dee", "D-4", "12-01-2026", "07:00:00"), Entry("Baker, Ben", "B-2", "12-02-2026", "07:00:00"),
          Exit("Dunn, Dee", "D-4", "12-02-2026", "08:00:00"), Entry("Dunn, Dee", "D-4", "12-02-2026", "08:00:20")},
         {dunnExit, baker.arg(QStringLiteral("07:00:00")),
          QStringLiteral("Dunn, Dee, D-4, 12/2/26, 08:00:20, Wok, Lok, Rok, 01.00, 02.00, 03.00, , , -, -")}},
    };
    // The range covers both days of all the cases, so what prints is decided by the queue alone.
    selection.ReportStartDate = QDate(2026, 12, 1);
    selection.ReportStopDate = QDate(2026, 12, 2);
    for (const Case& c : cases) {
        writeLog(c.log);
        WriteIndividualLogReport(program);
        EXPECT_EQ(fileLines(QStringLiteral("INDIV.CSV")), c.csv) << c.name;
    }
}

TEST_F(LogReportWithExits, WritesALineReadFromItsBytesAsTheSameLineDecoded)
{
    // Each log is written with a last name of ASCII, read from the line's bytes,
    // and with "Ä" in UTF-8 and in Windows-1252, decoded: the reports differ in that letter alone.
    const QByteArray longStation(70000, 'x'); // a line too long to be kept as its bytes
    // A day of entries, more bytes than the queue first has room for, each closed
    // by its exit a second less than a day later; an entry of another ID a second
    // after that releases it, so the room for the waiting lines turns over, and
    // with one more entry of a third ID it grows while it has turned.
    QList<QByteArray> twoDays;
    // Makes a line without the first letter of its last name, which the report lambda puts in
    // front. The second is counted from midnight; the highest used is 40 * 1499 + 2 = 59962, or
    // 16:39:22, so no time runs past the end of its day.
    const auto line = [](int id, const char* date, int second, const char* verdicts) {
        return "ble, Ann, A-" + QByteArray::number(id) + ", " + date + ", "
               + QTime(0, 0).addSecs(second).toString(u"hh:mm:ss").toLatin1() + ", " + verdicts;
    };
    const char* const entry = "Wok, Lok, Rok, 01.00, 02.00, 03.00";
    const char* const exit = "Out,  *,  *,    *,    *,    *";
    for (int id = 0; id < 1500; ++id)
        twoDays.append(line(id, "12-01-2026", 40 * id + 1, entry));
    // For ID 0 the entry is at 00:00:01 and the exit at 00:00:00 a day later, 86399 seconds on, so
    // they pair. The line of ID 5000 at 00:00:01 completes the day and releases the entry. The
    // next ID starts 40 seconds later, so the entries leave one by one in the order they came.
    for (int id = 0; id < 1500; ++id) {
        twoDays.append(line(id, "12-02-2026", 40 * id, exit));
        twoDays.append(line(5000 + id, "12-02-2026", 40 * id + 1, entry));
        twoDays.append(line(10000 + id, "12-02-2026", 40 * id + 2, entry));
    }
    // The rows are those expected in the text report, not the lines in the log, since an exit that
    // is paired has no row of its own.
    struct Case {
        const char* name;
        QList<QByteArray> lines; // after the last name's first letter
        int rows;
    };
    // In the two-day case 1500 paired entries and 2 * 1500 entries without an exit make 4500 rows.
    // The entry with the 70000-character station expects one row, so a line too long to be kept as
    // its bytes must still be found by its exit.
    const Case cases[] = {
        {"a test line as the log writer writes it",
         {"ble, Ann            , A-1                , 12-01-2026, 08:00:00, Wok, Lok, Rok, 05.67, 30.12, 50.45"},
         1},
        {"station and GMT fields, and a field after them",
         {"ble, Ann, A-1, 12-01-2026, 08:00:00, Wok, Lok, Rok, 01.00, 02.00, 03.00, Station 2, -5, more"},
         1},
        {"a station field alone", {"ble, Ann, A-1, 12-01-2026, 08:00:00, Wok, Lok, Rok, 01.00, 02.00, 03.00, Line 2"}, 1},
        {"an empty station field before a GMT field",
         {"ble, Ann, A-1, 12-01-2026, 08:00:00, Wok, Lok, Rok, 01.00, 02.00, 03.00, , -5"},
         1},
        {"an empty right reading before a comma",
         {"ble, Ann, A-1, 12-01-2026, 08:00:00, Wok, Lok, Rok, 1.00, 2.00, , 3"},
         1},
        {"tabs, no blanks, an ID that starts with its dash, a short time",
         {"ble,Ann,\t-7 ,12-01-2026,8:00,Whi ,Llo,Rlo,  1.00,2.00,3.00  "},
         1},
        {"a long name and ID shift the columns",
         {"bcdefghijklmnopqrstuvwxyz, Annabelle-Marie, GROUP-LONGIDENTIFIER12345, 12-01-2026, 08:00:00, Wok, Lok, Rok, "
          "1.00, 2.00, 3.00"},
         1},
        {"a communication failure and an exit of nobody",
         {"ble, Ann, A-1, 12-01-2026, 08:00:00, ComFail,  *,  *,  *,  *,  *",
          "ble, Ann, B-2, 12-01-2026, 09:00:00, OUT,  *,  *,    *,    *,    *"},
         2},
        {"two entries and an exit: the newer takes it, the older is closed without",
         {"ble, Ann, A-1, 12-01-2026, 08:00:00, Wok, Lok, Rok, 1.00, 2.00, 3.00",
          "ble, Ann, A-1, 12-01-2026, 09:00:00, Wok, Lok, Rok, 1.00, 2.00, 3.00",
          "ble, Ann, A-1, 12-01-2026, 17:00:00, Out,  *,  *,    *,    *,    *"},
         2},
        {"an entry too long to be kept as its bytes, and its exit",
         {"ble, Ann, A-1, 12-01-2026, 08:00:00, Wok, Lok, Rok, 1.00, 2.00, 3.00, " + longStation,
          "ble, Ann, A-1, 12-01-2026, 17:00:00, Out,  *,  *,    *,    *,    *"},
         1},
        {"two days of lines, more than the room first made for them", twoDays, 4500},
        {"lines missing a field are no records",
         {"ble, Ann, A-1, 12-01-2026, 08:00:00, Wok, Lok, Rok, 1.00, 2.00",
          "ble, Ann, A-1, 12-01-2026, 08:00:00, Wok, Lok, , 1.00, 2.00, 3.00", "ble, Ann, A-1, 12-01-2026"},
         0},
    };
    selection.ReportStartDate = QDate(2026, 12, 1);
    selection.ReportStopDate = QDate(2026, 12, 2);
    // Each call writes the log anew and runs the whole report, then returns the text and the CSV
    // file, so that one comparison covers both. The files are read as UTF-8 whatever the encoding
    // of the log was.
    const auto report = [&](const QList<QByteArray>& lines, const QByteArray& letter) {
        QByteArray log;
        for (const QByteArray& line : lines)
            log += letter + line + "\r\n";
        test.writeFile(QStringLiteral("LOG.TXT"), log);
        WriteIndividualLogReport(program);
        return QStringList{QString::fromUtf8(test.readFile(QStringLiteral("INDIV.TXT"))),
                           QString::fromUtf8(test.readFile(QStringLiteral("INDIV.CSV")))};
    };
    for (const Case& c : cases) {
        const QStringList fromBytes = report(c.lines, "A");
        // Never less than one line end, because a report without rows still has its blank line;
        // the next check then tells that case from a report with one real row.
        EXPECT_EQ(fromBytes[0].count(u"\r\n"), qMax(c.rows, 1)) << c.name;
        if (c.rows == 0) {
            EXPECT_EQ(fromBytes, (QStringList{QStringLiteral(" \r\n"), QStringLiteral(" \r\n")})) << c.name;
        }
        // The single byte 0xc4 is followed by "b", which cannot continue a UTF-8 sequence, so that
        // log is not valid UTF-8 and its letter has to be taken from Windows-1252.
        for (const QByteArray& letter : {QByteArray("\xc3\x84"), QByteArray("\xc4")}) {
            QStringList decoded = report(c.lines, letter);
            // "Ä" is one character just as "A" is, so the padding is the same and the files must
            // match exactly once the letter is replaced.
            for (QString& file : decoded)
                file.replace(u'Ä', u'A');
            EXPECT_EQ(decoded, fromBytes) << c.name << " with " << letter.toHex().toStdString();
        }
    }
    // Checked once after all the runs: no case, not even the one without records, may show the
    // user a message.
    EXPECT_TRUE(test.ui.nothingShown());
}
