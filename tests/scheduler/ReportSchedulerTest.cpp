/*
 * Runs the report scheduler on schedules written to GENREPORTS.TXT, with a test clock that moves
 * its one-second timer. Each pass reads the schedule file again, runs the tasks that are due,
 * mails their report or notice and writes the run date back, which keeps a task from running twice
 * in a day. SchedulerStopped is shared by the scheduler, its tasks and the mail code: 0 lets
 * passes go on and -1 ends them. The tests cover due dates and times, the ways a pass stops, the
 * individual tasks, and running with or without a window.
 */
#include "scheduler/ReportScheduler.h"

#include "mainwindow/MainScreenFocus.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/TextFile.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// 14 December 2026 is a Monday.
const QDate Monday(2026, 12, 14);

// Records what the scheduler asks of its window and of the main window, so that tests can count
// saves, stops and focus changes without any widgets.
class RecordingSchedulerWindow final : public SchedulerWindowHost,
                                       public MainScreenFocus {
public:
    QString scheduleText() const override { return text; }
    void setScheduleText(const QString& newText) override { text = newText; }
    void scheduleSaved() override { ++saves; }
    void setWindowBusy(bool isBusy) override { busy = isBusy; }
    void schedulerStopped() override { ++stops; }
    bool isEntryBoxVisible() const override { return entryBoxVisible; }
    void focusMainWindow() override { mainWindowFocused = true; }
    // Counts only when the main window was focused before, so a wrong order of the two focus calls
    // leaves the count at zero.
    void focusEntryBox() override { focusReturns += mainWindowFocused ? 1 : 0; }
    bool showLogSortWindow() override
    {
        ++logSorts;
        // Lets a test act in the middle of a running task, for example to pause the scheduler
        // before the task returns.
        if (duringLogSort)
            duringLogSort();
        return true;
    }

    QString text;
    int saves = 0;
    bool busy = false;
    int stops = 0;
    bool entryBoxVisible = false;
    bool mainWindowFocused = false;
    // The main window and then its entry box took the focus back.
    int focusReturns = 0;
    int logSorts = 0;
    std::function<void()> duringLogSort;
};

// The scheduler with its window attached, as the scheduler window attaches itself;
// the window stands in for the main window too.
struct AttachedScheduler : ReportScheduler {
    // Both roles are attached before the first pass. The scheduler keeps calling this object, so
    // it has to outlive the scheduler.
    AttachedScheduler(Program& program, RecordingSchedulerWindow& window) : ReportScheduler(program)
    {
        attachWindow(&window);
        attachMainScreen(&window);
    }
};

class Scheduler : public testing::Test {
protected:
    void SetUp() override
    {
        // Written with no changes and then read in, so each test begins with settings that came
        // from a file. Tests that need others write and read them again.
        t.writeSettings([](Settings&) {});
        ReadSettingsFile(t.program);
        // The extensions differ in case on purpose of the checks: each file is started under the
        // name it has on disk.
        t.writeFile(QStringLiteral("M1Task.bat"), "echo one\n");
        t.writeFile(QStringLiteral("M2Task.BAT"), "echo two\n");
    }

    // Starts the scheduler on a schedule, with time standing at the given moment.
    void start(const QByteArray& schedule, const QDateTime& at)
    {
        // The file and the clock must be ready before ReadAutoFile and the timer. The stop flag is
        // cleared last before the timer starts, because a pass that finds it at -1 would end the
        // run.
        t.writeFile(QStringLiteral("GENREPORTS.TXT"), schedule);
        t.clock.setNow(at);
        scheduler.ReadAutoFile();
        scheduler.DisplayVars();
        scheduler.SchedulerStopped = 0;
        scheduler.Timer1().start();
    }
    // Lets the one-second timer run for so many passes.
    void passes(int count) { t.clock.advance(count * 1000); }

    int batchStarts(const QString& name) const
    {
        // The launched program is the shell and the script is its first argument. Asking for
        // value(0) gives an empty string for a launch without arguments, which does not count.
        int count = 0;
        for (const auto& launch : t.processes.launches())
            count += launch.arguments.value(0).endsWith(name) ? 1 : 0;
        return count;
    }
    QStringList subjects() const
    {
        // Subjects are kept in sending order, so comparing the list also checks the order in which
        // the tasks ran.
        QStringList list;
        for (const MailMessage& message : t.mail.sent())
            list << message.subject;
        return list;
    }

    TestProgram t;
    // Declared before the scheduler so that it is built first and destroyed last; the scheduler
    // holds pointers to it.
    RecordingSchedulerWindow window;
    AttachedScheduler scheduler{t.program, window};
};

TEST_F(Scheduler, RunsATaskInTheFirstPassAfterItsTimeAndOnceThatDay)
{
    // The clock starts one second before the task time. The first pass falls on 07:30:00, which
    // does not yet count as later, and the second on 07:30:01, when the task runs.
    start("mo 7:30 m1 all a@x.org\r\n", QDateTime(Monday, QTime(7, 29, 59)));
    passes(1); // 07:30:00
    EXPECT_EQ(batchStarts(QStringLiteral("M1Task.bat")), 0);
    passes(1); // 07:30:01
    EXPECT_EQ(batchStarts(QStringLiteral("M1Task.bat")), 1);
    EXPECT_EQ(t.processes.launches()[0].program, QStringLiteral("/bin/sh"));
    EXPECT_EQ(subjects(), QStringList{"M1Task was run on 12/14/26"});
    // A further hour of passes, in each of which the time is past but the last run date is already
    // today.
    passes(3600);
    EXPECT_EQ(batchStarts(QStringLiteral("M1Task.bat")), 1);
    // Its run is written back into the file, in fixed columns.
    EXPECT_EQ(t.readFile(QStringLiteral("GENREPORTS.TXT")),
              "Mo             07:30 M1Task      all      a@x.org       12/14/26 07:30\r\n\r\n");
    EXPECT_GE(window.saves, 1);
    EXPECT_TRUE(scheduler.Timer1().isEnabled());

    // Not on Tuesday; again on the next Monday.
    t.clock.setNow(QDateTime(Monday.addDays(1), QTime(12, 0)));
    // Setting the clock only moves the time; the passes that look at the new day come from
    // advancing it.
    passes(2);
    EXPECT_EQ(batchStarts(QStringLiteral("M1Task.bat")), 1);
    // A week later the recorded date, 12/14/26, lies before the current Monday, so the task is due
    // again.
    t.clock.setNow(QDateTime(Monday.addDays(7), QTime(7, 30, 5)));
    passes(1);
    EXPECT_EQ(batchStarts(QStringLiteral("M1Task.bat")), 2);
}

TEST(SchedulerDays, FirstAndLastDayOfTheMonthFollowTheCalendar)
{
    // With both bits set a day is due if either one matches. 28 February is the last day in 2027
    // but not in the leap year 2028, where the 29th is.
    const qint16 fiLa = ScheduleDay::FirstOfMonth | ScheduleDay::LastOfMonth;
    // clang-format off
    const std::pair<QDate, bool> days[] = {
        {QDate(2027, 2, 27), false}, {QDate(2027, 2, 28), true}, {QDate(2028, 2, 28), false},
        {QDate(2028, 2, 29), true},  {QDate(2028, 3, 1), true},  {QDate(2026, 12, 31), true},
        {QDate(2026, 12, 30), false}, {QDate(2027, 1, 1), true},
    };
    // clang-format on
    for (const auto& [day, due] : days)
        EXPECT_EQ(IsTaskDueOn(fiLa, day), due) << day.toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(IsTaskDueOn(ScheduleDay::Sunday, QDate(2026, 12, 20)));
    EXPECT_FALSE(IsTaskDueOn(ScheduleDay::Sunday, QDate(2026, 12, 21)));
    // The first of a month, but no day bit is set, so the task is not due.
    EXPECT_FALSE(IsTaskDueOn(0, QDate(2026, 12, 1)));
}

TEST(SchedulerTimes, TheTaskTimeItselfIsNotYetLaterAndMinutesCarry)
{
    // Task times are hours times 100 plus minutes, compared in whole seconds, so 999 milliseconds
    // past 7:30:00 is not later yet. Minutes above 59 carry over: 775 is 7 hours and 75 minutes,
    // which is 8:15. 2399 becomes 24:39, which no time of the day can pass.
    EXPECT_FALSE(IsAfterTaskTime(730, QTime(7, 30, 0, 999)));
    EXPECT_TRUE(IsAfterTaskTime(730, QTime(7, 30, 1)));
    EXPECT_FALSE(IsAfterTaskTime(0, QTime(0, 0)));
    EXPECT_TRUE(IsAfterTaskTime(0, QTime(0, 0, 1)));
    EXPECT_FALSE(IsAfterTaskTime(775, QTime(8, 15, 0)));
    EXPECT_TRUE(IsAfterTaskTime(775, QTime(8, 15, 1)));
    EXPECT_FALSE(IsAfterTaskTime(2399, QTime(23, 59, 59)));

    // The arguments are the last run and today. No date or an earlier one allows a run; today or a
    // later date does not.
    EXPECT_TRUE(IsFirstRunToday(QDate(), Monday));
    EXPECT_TRUE(IsFirstRunToday(Monday.addDays(-1), Monday));
    EXPECT_FALSE(IsFirstRunToday(Monday, Monday));
    EXPECT_FALSE(IsFirstRunToday(Monday.addDays(3), Monday));
}

TEST_F(Scheduler, AMidnightTaskReportsThePreviousDayOfEveryWorkGroup)
{
    // The clock starts at midnight, so the first pass at 00:00:01 is after task time 0 but well
    // before the second task at 6:00.
    start("mo 0:00 m1 ALL\r\nmo 6:00 m2 PROD;QA\r\n", QDateTime(Monday, QTime(0, 0, 0)));
    passes(1);
    EXPECT_EQ(batchStarts(QStringLiteral("M1Task.bat")), 1);
    // A task at 0:00 reports on the day that has just ended, here Sunday the 13th. The 6:00 task
    // below reports on Monday itself.
    EXPECT_EQ(t.program.reportSelection.ReportDate, Monday.addDays(-1));
    EXPECT_EQ(t.program.reportSelection.ReportMonth, 12);
    EXPECT_EQ(t.program.reportSelection.ReportWorkGroup, QString());
    EXPECT_EQ(t.program.reportSelection.ReportEmployeeIndex, -1);
    EXPECT_TRUE(t.mail.sent().empty()); // "no " addresses

    t.clock.setNow(QDateTime(Monday, QTime(6, 0, 1)));
    passes(1);
    EXPECT_EQ(batchStarts(QStringLiteral("M2Task.BAT")), 1);
    EXPECT_EQ(t.program.reportSelection.ReportDate, Monday);
    EXPECT_EQ(t.program.reportSelection.ReportWorkGroup, QStringLiteral("PROD;QA"));
}

TEST_F(Scheduler, ALastRunTodayOrLaterKeepsTheTaskBackEvenWhenItsTimeMoves)
{
    // Both times have passed by 9:00, so the last run dates alone keep the tasks back: the first
    // is today and the second is six days ahead.
    start("mo 7:30 m1 all no 12/14/26 07:31\r\n"
          "mo 7:30 m2 all no 12/20/26 07:31\r\n",
          QDateTime(Monday, QTime(9, 0)));
    passes(1);
    // The file changes: the first task now at a later hour.
    t.writeFile(QStringLiteral("GENREPORTS.TXT"), "mo 8:45 m1 all no 12/14/26 07:31\r\n");
    passes(1);
    EXPECT_TRUE(t.processes.launches().empty());
    // One entry in place of two shows that the pass read the changed file. Its new time, 8:45, is
    // also past, yet the run recorded for today still holds.
    ASSERT_EQ(scheduler.entries().size(), 1u);
    EXPECT_EQ(scheduler.entries()[0].TaskTime, 845);
    EXPECT_TRUE(window.text.startsWith(QStringLiteral("Mo             08:45 M1Task")));
}

TEST_F(Scheduler, ATaskWithoutAReportStopsTheSchedulerWithoutSavingItsRun)
{
    const QByteArray schedule = "mo 7:30\r\nmo 0:01 m1\r\n";
    // The pass comes at 00:00:31, before either time written in the schedule, and still stops at
    // the line that names no report.
    start(schedule, QDateTime(Monday, QTime(0, 0, 30)));
    passes(1);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"No such case of report"});
    EXPECT_FALSE(scheduler.Timer1().isEnabled());
    EXPECT_EQ(window.stops, 1);
    EXPECT_FALSE(window.busy);
    // Compared with the exact bytes that were written: the file has neither a run date nor the
    // fixed columns that a save would give it.
    EXPECT_EQ(t.readFile(QStringLiteral("GENREPORTS.TXT")), schedule);
    passes(5);
    EXPECT_TRUE(t.processes.launches().empty());
}

TEST_F(Scheduler, AScheduleThatNoLongerReadsStopsItOnceWithOneMessage)
{
    // At 6:00 nothing is due yet, so whatever stops the scheduler comes from reading the schedule.
    start("mo 7:30 m1\r\n", QDateTime(Monday, QTime(6, 0)));
    passes(1);
    t.writeFile(QStringLiteral("GENREPORTS.TXT"), "mo 7:30 m1\r\nsometimes 7:30 m1\r\n");
    // Ten seconds pass, but the first failed reading stops the timer, which is why there is one
    // message and one stop. The message counts lines from 1.
    passes(10);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Did not find a legitimate day in line  2"});
    EXPECT_FALSE(scheduler.Timer1().isEnabled());
    EXPECT_EQ(window.stops, 1);

    // A last date typed wrong stops it the same way, and so does an empty schedule that fails.
    scheduler.SchedulerStopped = 0;
    t.writeFile(QStringLiteral("GENREPORTS.TXT"), "mo 7:30 m1 all no 31.31.31 07:00\r\n");
    scheduler.Timer1().start();
    passes(10);
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    // A date that cannot be read is reported with the wording for a file that failed to open,
    // followed by the path of the schedule file.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(" Error opening to read the file ") + t.program.settings.AutoGenFile
                                    + QStringLiteral("  ")));
    EXPECT_EQ(window.stops, 2);
}

TEST_F(Scheduler, ARefusedMailStopsTheSchedulerBeforeTheNextTaskAfterRecordingItsRun)
{
    // One case refuses the notice sent after a batch task and the other refuses a mailed report,
    // because the two go through different senders with different messages. In both, a second task
    // is due at the same time.
    struct Case {
        const char* mail;
        QByteArray schedule;
        QStringList shown;
    };
    // clang-format off
    const Case cases[] = {
        {"notice", "mo 7:30 m1 all a@x.org\r\nmo 7:30 m2 all a@x.org\r\n",
         {" Error2 sending message to email address a@x.org  sendmail: server said 550"}},
        // The training report has no database here: its notice file is the report mailed.
        {"report", "mo 7:30 training all a@x.org\r\nmo 7:30 m2 all a@x.org\r\n",
         {QStringLiteral("Could not find the certification training data base file ")
              + t.program.settings.TrainingDbPath,
          " Error1 sending email to a@x.org  sendmail: server said 550"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mail);
        // A fresh window and scheduler for each case, so that one stop is counted from zero and no
        // entries are left from the case before.
        RecordingSchedulerWindow caseWindow;
        AttachedScheduler caseScheduler(t.program, caseWindow);
        t.mail.refuseWith(QStringLiteral("sendmail: server said 550"));
        // Written anew because the previous case saved a run date for today, which would hold the
        // first task back.
        t.writeFile(QStringLiteral("GENREPORTS.TXT"), c.schedule);
        t.clock.setNow(QDateTime(Monday, QTime(8, 0)));
        caseScheduler.ReadAutoFile();
        caseScheduler.Timer1().start();
        passes(1);
        EXPECT_EQ(t.ui.takeShownTexts(), c.shown);
        EXPECT_EQ(caseScheduler.SchedulerStopped, -1);
        EXPECT_EQ(batchStarts(QStringLiteral("M2Task.BAT")), 0);
        EXPECT_FALSE(caseScheduler.Timer1().isEnabled());
        EXPECT_EQ(caseWindow.stops, 1) << "Start and Clear times are offered again";
        EXPECT_FALSE(caseWindow.busy);
        // The run whose mail was refused is recorded and saved; the next task did not run.
        EXPECT_EQ(caseScheduler.entries()[0].TaskLastDate, Monday);
        EXPECT_FALSE(caseScheduler.entries()[1].TaskLastDate.isValid());
        // Exactly one run time is in the file, so the first task was saved although its mail
        // failed and the second was not marked as run.
        EXPECT_EQ(t.readFile(QStringLiteral("GENREPORTS.TXT")).count("12/14/26 08:00"), 1);
        // Stopped: no more passes, no more boxes.
        passes(5);
        EXPECT_TRUE(t.ui.nothingShown());
    }
}

TEST_F(Scheduler, APauseDuringATaskLetsItFinishAndMailThenStopsThePass)
{
    // Sets the stop flag while the first task is still running. The flag is looked at between
    // tasks, so this one is finished, mailed and recorded, and the batch task after it is not
    // started.
    window.duringLogSort = [this] { scheduler.SchedulerStopped = -1; };
    start("mo 7:30 logsort all a@x.org\r\nmo 7:30 m1 all a@x.org\r\n", QDateTime(Monday, QTime(8, 0)));
    passes(1);
    EXPECT_EQ(window.logSorts, 1);
    EXPECT_EQ(subjects(), QStringList{"LogSort was run on 12/14/26"});
    EXPECT_EQ(batchStarts(QStringLiteral("M1Task.bat")), 0);
    EXPECT_FALSE(scheduler.Timer1().isEnabled());
    EXPECT_EQ(window.stops, 1);
    EXPECT_TRUE(t.readFile(QStringLiteral("GENREPORTS.TXT")).contains("12/14/26 08:00"));
}

TEST_F(Scheduler, OtherTasksSendTheirNotices)
{
    t.writeFile(QStringLiteral("NAMES.TXT"),
                "# one\r\n# two\r\nBerg, Anna, P-1, 0, 0, 0, 0, -1, -1, A, , , 1, , , 0, , 0\r\n");
    // A station with a new employee, for the names merge; a station file of the
    // server file's time is the server's own copy, so the server file is older.
    {
        // Opened for appending so that the contents survive while the file time is changed, which
        // needs an open file. The real clock is used because file times come from the operating
        // system and not from the test clock.
        QFile server(t.path(QStringLiteral("NAMES.TXT")));
        ASSERT_TRUE(server.open(QIODevice::Append));
        ASSERT_TRUE(server.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir(t.directoryPath()).mkpath(QStringLiteral("st")));
    // Written just now, so it is newer than the server file set back by a day, and the merge takes
    // its employee as new.
    t.writeFile(QStringLiteral("st/Names.txt"),
                "# station\r\nLind, Oskar, P-2, .100, 10.00, .050, 100.00, -1, 0, A, 03/04/2024, 03/04/2024, 1, "
                "12/31/2026, "
                    + QByteArray(372, 'A') + ", 0, , 1\r\n");
    // Lists the station directory, which is how the names merge finds the file above.
    t.writeFile(QStringLiteral("NetList.txt"), t.path(QStringLiteral("st")).toUtf8() + "\r\n");
    start("mo 7:30 getnames all a@x.org\r\nmo 7:30 backupnames all a@x.org\r\nmo 7:30 m5task all a@x.org\r\n",
          QDateTime(Monday, QTime(8, 0)));
    passes(1);
    // The merged file is loaded again.
    ASSERT_EQ(t.program.employees.EmployeeCount, 2);
    // The server file had Berg alone. Lind comes second, added from the station, and is already in
    // the loaded table after the pass.
    EXPECT_EQ(t.program.employees[1].EmployeeLastName, QStringLiteral("Lind"));
    // The notices come in schedule order. The one for the backup also names the backup file and
    // the number of rotations.
    EXPECT_EQ(subjects(), QStringList({"GetNames was run on 12/14/26",
                                       "Names file was backed up through 7 rotations.  Backup file name is "
                                       "NameBakRot1.txt on 12/14/26",
                                       "M5Task was run on 12/14/26"}));
    EXPECT_TRUE(t.fileExists(QStringLiteral("NameBakRot1.txt")));
    // No M5Task.BAT: nothing is started, the notice still goes.
    EXPECT_TRUE(t.processes.launches().empty());
}

// A database of the test's own in SQLite, through its ODBC driver.
void MakeDatabase(Program& program, const QString& connect, const QStringList& statements)
{
    // A failed ASSERT returns from this helper only; the calling test goes on. The connection is
    // closed on return, before the scheduler opens the same database for its task.
    DatabaseError error;
    std::unique_ptr<DatabaseConnection> db = program.platform.database.open(connect, &error);
    ASSERT_TRUE(db) << error.description.toStdString();
    for (const QString& statement : statements)
        ASSERT_TRUE(db->execute(statement)) << statement.toStdString();
}

TEST_F(Scheduler, TrainingAndUpdateTasksWriteTheirReportsAndMailThem)
{
    // The setting for the training database receives this whole connection string in place of a
    // plain file path.
    const QString training = QStringLiteral("DRIVER=SQLite3;Database=") + t.path(QStringLiteral("Training.mdb"));
    // UserCourseInfo links users to courses by their IDs: Anna Berg, user 1, completed course 1 on
    // 1 December 2026. Lind has no record at all.
    MakeDatabase(t.program, training,
                 {QStringLiteral("CREATE TABLE Users (ID INTEGER, UserName TEXT, FirstName TEXT, LastName TEXT)"),
                  QStringLiteral("CREATE TABLE Courses (ID INTEGER, Name TEXT)"),
                  QStringLiteral("CREATE TABLE UserCourseInfo (UserID INTEGER, CourseID INTEGER, "
                                 "DateLastCompleted TEXT)"),
                  QStringLiteral("INSERT INTO Courses VALUES (1, 'ESD')"),
                  QStringLiteral("INSERT INTO Users VALUES (1, '1', 'Anna', 'Berg')"),
                  QStringLiteral("INSERT INTO UserCourseInfo VALUES (1, 1, '2026-12-01')")});
    // The remote table holds Berg alone, so the update treats Lind as an employee who is gone.
    const QString names = QStringLiteral("DRIVER=SQLite3;Database=") + t.path(QStringLiteral("remote.db"));
    MakeDatabase(t.program, names,
                 {QStringLiteral("CREATE TABLE EMP (LAST_NAME TEXT, FIRST_NAME TEXT, BADGE TEXT, DEPT TEXT, "
                                 "EMPID TEXT)"),
                  QStringLiteral("INSERT INTO EMP VALUES ('Berg', 'Anna', '', 'P', '1')")});
    // Tells the program which query to run and which column holds each part of an employee. The
    // settings go through the file, so they take effect when ReadSettingsFile runs below.
    t.writeSettings([&](Settings& s) {
        s.TrainingDbPath = training;
        s.NamesDbConnect = names;
        s.NamesDbSqlRead = QStringLiteral("SELECT * FROM EMP");
        s.NamesDbLastNameField = QStringLiteral("LAST_NAME");
        s.NamesDbFirstNameField = QStringLiteral("FIRST_NAME");
        s.NamesDbBadgeField = QStringLiteral("BADGE");
        s.NamesDbGroupField = QStringLiteral("DEPT");
        s.NamesDbIdField = QStringLiteral("EMPID");
    });
    ReadSettingsFile(t.program);
    t.writeFile(QStringLiteral("NAMES.TXT"), "# one\r\n# two\r\n"
                                             "Berg, Anna, P-1, 0, 0, 0, 0, -1, -1, A, , , 1, , , 0, , 0\r\n"
                                             "Lind, Oskar, P-2, 0, 0, 0, 0, -1, -1, A, , , 1, , , 0, , 0\r\n");
    // The training task comes first, while Lind is still in the employee table. Lind is therefore
    // missing from its report for lack of a course record, not because the update removed the
    // entry.
    start("mo 7:30 training all a@x.org\r\nmo 7:30 update all a@x.org\r\n", QDateTime(Monday, QTime(8, 0)));
    passes(1);

    ASSERT_EQ(t.mail.sent().size(), 2u);
    // The training report lists the employee who passed; the update report the one the remote table lacks.
    EXPECT_TRUE(t.mail.sent()[0].text.contains(QStringLiteral("Certification Training Report")));
    EXPECT_TRUE(t.mail.sent()[0].text.contains(QStringLiteral("Berg, Anna")));
    EXPECT_FALSE(t.mail.sent()[0].text.contains(QStringLiteral("Lind")));
    EXPECT_TRUE(t.mail.sent()[1].text.contains(QStringLiteral("have been removed")));
    EXPECT_TRUE(t.mail.sent()[1].text.contains(QStringLiteral("Lind, Oskar")));
    EXPECT_FALSE(t.mail.sent()[1].text.contains(QStringLiteral("Berg")));
    ASSERT_EQ(t.program.employees.EmployeeCount, 1);
    // The completion date from the training database, 1 December 2026, gives an expiry one year
    // later.
    EXPECT_EQ(t.program.employees[0].CertificationExpiration, QDate(2027, 12, 1));
    EXPECT_TRUE(scheduler.Timer1().isEnabled());
}

TEST_F(Scheduler, TrainingAndUpdateTasksMailTheNoticeOfADatabaseNotSetUp)
{
    // Neither database is set up here. Each task then writes a notice in place of its report, and
    // that notice is mailed in the usual way.
    start("mo 7:30 training all a@x.org\r\nmo 7:30 update all a@x.org\r\n", QDateTime(Monday, QTime(8, 0)));
    passes(1);
    // One box only: the training task shows a message as well as mailing its notice, while the
    // update task just mails.
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Could not find the certification training data "
                                                                "base file ")
                                                 + t.program.settings.TrainingDbPath});
    ASSERT_EQ(t.mail.sent().size(), 2u);
    EXPECT_TRUE(t.mail.sent()[0].text.startsWith(QStringLiteral("Could not find or read the data base file")));
    EXPECT_TRUE(t.mail.sent()[1].text.startsWith(QStringLiteral("Could not find or read the remote data base file")));
    // Both runs are recorded.
    EXPECT_EQ(scheduler.entries()[0].TaskLastDate, Monday);
    EXPECT_EQ(scheduler.entries()[1].TaskLastDate, Monday);
}

TEST_F(Scheduler, HandsTheFocusBackToTheMainWindowWhenItTookIt)
{
    window.entryBoxVisible = true;
    // Marks the scheduler window as active during the task. Together with the visible entry box,
    // this makes the scheduler show its message and give the focus back.
    window.duringLogSort = [this] { scheduler.SchedulerWindowActive = -1; };
    start("mo 7:30 logsort\r\n", QDateTime(Monday, QTime(8, 0)));
    passes(1);
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("The AutoEmail task scheduler has been rehidden since the employee "
                                            "selection mode is set for badge scanning."));
    EXPECT_EQ(shown[0].ticks, 4);
    // One count means that the main window took the focus first and the entry box after it.
    EXPECT_EQ(window.focusReturns, 1);
}

} // namespace

// The scheduler with no window at all, as start-up starts it: Start writes the
// setting and runs the passes, a due task runs, mails and is written back in the
// table's own text; Pause and stop end the passes, Pause writing the setting and
// stop leaving the file as Start or Pause left it.
TEST(SchedulerWithoutWindow, StartPauseAndStopRunTheScheduleAndKeepTheSetting)
{
    TestProgram t;
    t.writeSettings([](Settings&) {});
    ReadSettingsFile(t.program);
    // Reads a copy of the settings file into a separate program, so the value on disk can be
    // compared with the one in memory without changing the program under test.
    const auto writtenAutoStart = [&t] {
        TestProgram reader;
        reader.writeFile(QStringLiteral("TOLVANE.INI"), t.readFile(QStringLiteral("TOLVANE.INI")));
        ReadSettingsFile(reader.program);
        return reader.program.settings.AutoStartEmailServer;
    };
    t.writeFile(QStringLiteral("M1Task.bat"), "echo one\n");
    t.writeFile(QStringLiteral("GENREPORTS.TXT"), "; shift\r\nmo 7:30 m1 all a@x.org\r\n");
    // Exactly the task time. The two seconds advanced below give passes at 07:30:01 and 07:30:02,
    // and the single mail shows that only the first ran the task.
    t.clock.setNow(QDateTime(Monday, QTime(7, 30)));
    ReportScheduler scheduler(t.program);

    scheduler.start();
    EXPECT_TRUE(scheduler.isRunning());
    EXPECT_EQ(t.program.settings.AutoStartEmailServer, -1);
    EXPECT_EQ(writtenAutoStart(), -1);
    t.clock.advance(2000);
    ASSERT_EQ(t.mail.sent().size(), 1u);
    EXPECT_EQ(t.mail.sent()[0].subject, QStringLiteral("M1Task was run on 12/14/26"));
    // The comment line of the schedule survives the save, while the task line is rewritten in
    // fixed columns with its run date.
    EXPECT_EQ(t.readFile(QStringLiteral("GENREPORTS.TXT")),
              "; shift\r\nMo             07:30 M1Task      all      a@x.org       12/14/26 07:30\r\n\r\n");
    EXPECT_TRUE(scheduler.Timer1().isEnabled());

    scheduler.pause();
    EXPECT_FALSE(scheduler.isRunning());
    EXPECT_FALSE(scheduler.Timer1().isEnabled());
    // Pause is remembered on disk, so reading the settings again gives a scheduler that is not to
    // start by itself.
    EXPECT_EQ(writtenAutoStart(), 0);

    scheduler.start();
    // Stop clears the setting in memory but leaves the file at -1 as start wrote it. Saving the
    // settings at this point would lose that difference.
    scheduler.stop();
    EXPECT_FALSE(scheduler.isRunning());
    EXPECT_FALSE(scheduler.Timer1().isEnabled());
    EXPECT_EQ(t.program.settings.AutoStartEmailServer, 0);
    EXPECT_EQ(writtenAutoStart(), -1) << "the program starts it again next time";
    // Five more seconds would bring five passes if the timer still ran; the mail count stays at
    // the one from the first start.
    t.clock.advance(5000);
    EXPECT_EQ(t.mail.sent().size(), 1u);
    EXPECT_TRUE(t.ui.nothingShown()) << t.ui.takeShownTexts().join(u'|').toStdString();
}
