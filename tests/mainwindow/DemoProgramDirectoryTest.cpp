/*
 * Builds a demo program directory in a temporary TestProgram and reads the written files back
 * through the program's own readers for settings, names, help, schedule and port map. In the tests
 * that need settings, ReadSettingsFile follows the directory's making and comes before names, help
 * text or station settings are used, because these work from the loaded Program. TestProgram
 * records what the user would be shown, so a reader that complains about a demo file fails the
 * test. Two tests cover the opposite case, where files already present must keep their bytes.
 */
#include "mainwindow/DemoProgramDirectory.h"

#include "platform/SerialPort.h"
#include "reports/ReportViewer.h"
#include "scheduler/ScheduleFile.h"
#include "settings/NamesFile.h"
#include "settings/SettingsFile.h"
#include "stations/StationSettingsEditor.h"
#include "support/TestProgram.h"
#include "teststation/ReadingJudge.h"
#include "teststation/Simulator.h"

#include <gtest/gtest.h>

TEST(DemoProgramDirectory, AFirstRunGetsSimulatorSettingsPortMapAndSampleEmployees)
{
    TestProgram t;
    ASSERT_TRUE(MakeDemoProgramDirectoryIfEmpty(t.program));
    EXPECT_TRUE(t.fileExists(QStringLiteral("SerialPorts.txt")));

    ReadSettingsFile(t.program);
    EXPECT_TRUE(t.ui.nothingShown()) << "the settings file reads without complaint";
    // Set flags are stored as -1 in these settings, so this means that simulation is on.
    EXPECT_EQ(t.program.settings.Simulation, -1);
    EXPECT_EQ(t.program.settings.ComboComport, 1);
    EXPECT_EQ(t.program.settings.EmployeeSelectionType, 0);

    ASSERT_TRUE(LoadNamesFile(t.program));
    EXPECT_TRUE(t.ui.nothingShown());
    ASSERT_EQ(t.program.employees.EmployeeCount, 5);
    EXPECT_EQ(t.program.employees[0].EmployeeFullName, QStringLiteral("Berg, Anna"));
    EXPECT_EQ(t.program.employees[4].EmployeeBadge, QStringLiteral("5005"));
    // The expiry is measured from the test's clock rather than a fixed date, so the sample
    // employees do not arrive with a certification that has already run out.
    EXPECT_GT(t.program.employees[4].CertificationExpiration, t.clock.today().addDays(300));

    // The port map explains itself without mapping any port yet.
    EXPECT_EQ(SerialDeviceForPort(1, t.directoryPath()), QStringLiteral("/dev/ttyS0"));
}

TEST(DemoProgramDirectory, ADirectoryWithASettingsFileIsLeftAlone)
{
    TestProgram t;
    // The text is no usable settings file: its presence alone makes the call return false and
    // write nothing.
    t.writeFile(QStringLiteral("tolvane.ini"), "kept");
    EXPECT_FALSE(MakeDemoProgramDirectoryIfEmpty(t.program));
    EXPECT_EQ(t.readFile(QStringLiteral("tolvane.ini")), QByteArray("kept"));
    EXPECT_FALSE(t.fileExists(QStringLiteral("NAMES.TXT")));
    EXPECT_FALSE(t.fileExists(QStringLiteral("SerialPorts.txt")));
}

TEST(DemoProgramDirectory, EmployeesAndPortMapAlreadyThereAreKept)
{
    TestProgram t;
    // The spelling differs from the demo's own NAMES.TXT. The existing list has to be found
    // whatever its letter case, or a case-sensitive file system would end up with two names files,
    // which the check for NAMES.TXT below rules out.
    t.writeFile(QStringLiteral("Names.txt"), "# our own\r\n");
    t.writeFile(QStringLiteral("SerialPorts.txt"), "1 /dev/ttyUSB0\r\n");
    // Without a settings file the directory still counts as new, so the call succeeds and adds
    // what is lacking around the two kept files.
    ASSERT_TRUE(MakeDemoProgramDirectoryIfEmpty(t.program));
    EXPECT_EQ(t.readFile(QStringLiteral("Names.txt")), QByteArray("# our own\r\n"));
    EXPECT_FALSE(t.fileExists(QStringLiteral("NAMES.TXT")));
    EXPECT_EQ(t.readFile(QStringLiteral("SerialPorts.txt")), QByteArray("1 /dev/ttyUSB0\r\n"));
}

// The first test a newcomer makes: a sample employee and the simulator's own
// readings, with the rocker switch in each position.
TEST(DemoProgramDirectory, TheSimulatorsDefaultReadingsPassForTheSampleEmployees)
{
    TestProgram t;
    ASSERT_TRUE(MakeDemoProgramDirectoryIfEmpty(t.program));
    ReadSettingsFile(t.program);
    ASSERT_TRUE(LoadNamesFile(t.program));
    const EmployeeRecord& employee = t.program.employees[0];
    for (const RockerSwitch position : {RockerSwitch::Wrist, RockerSwitch::Mid, RockerSwitch::Foot}) {
        const SimulatorEntry defaults{QStringLiteral("5.67"), QStringLiteral("30.12"), QStringLiteral("50.45"), false,
                                      position};
        // The simulator's reply goes through the same text line that JudgeReply takes apart, so
        // this covers both the format of the line and the sample employee's limits.
        const SimulatedReply reply = SimulateReply(defaults, employee);
        const TestOutcome outcome = JudgeReply(reply.line, employee, t.program.test);
        // A line that cannot be judged is reported apart from failed readings, so zero fail flags
        // alone would not prove a pass.
        EXPECT_FALSE(outcome.commFailed) << reply.line.toStdString();
        EXPECT_EQ(outcome.failFlags, 0) << reply.line.toStdString();
        EXPECT_EQ(outcome.resultState, 0) << reply.line.toStdString();
    }
}

TEST(DemoProgramDirectory, TheDemoShipsAHelpFileThatTheHelpWindowReads)
{
    TestProgram t;
    ASSERT_TRUE(MakeDemoProgramDirectoryIfEmpty(t.program));
    ReadSettingsFile(t.program);
    const QString help = ReadHelpText(t.program);
    EXPECT_TRUE(t.ui.nothingShown());
    // The line end is part of the comparison: the text must keep its carriage return and line feed
    // on the way to the window.
    EXPECT_TRUE(help.startsWith(u"Simple operation help\r\n")) << help.left(40).toStdString();
    EXPECT_TRUE(help.contains(u"simulator"));
}

// The demo's one station, not in use, passes the station settings window's OK:
// a newcomer can leave it with OK, told only what any unused station is told.
TEST(DemoProgramDirectory, TheStationSettingsWindowsOkTakesTheDemoStation)
{
    TestProgram t;
    ASSERT_TRUE(MakeDemoProgramDirectoryIfEmpty(t.program));
    ReadSettingsFile(t.program);
    Settings& s = t.program.settings;
    StationSettingsEditor editor(s);
    // Answers are queued before the click and used in the order of the boxes: Yes leaves without
    // an active station, Ok closes the notice about a single station.
    t.ui.answerMessageBox(MessageResult::Yes);
    t.ui.answerMessageBox(MessageResult::Ok);
    EXPECT_TRUE(editor.OKBut_Click(s, editor.intervalText(), t.ui));
    const QStringList shown = t.ui.takeShownTexts();
    // The count is asserted first because the next lines index both texts.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("No stations are marked as active, do you still wish to leave?"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("You have only selected one station")));
    // Its ports are neither the tester's nor the badge reader's.
    EXPECT_NE(s.StationReaderPort[1].toInt(), s.ComboComport);
    EXPECT_NE(s.StationMeterPort[1].toInt(), s.ComboComport);
    EXPECT_NE(s.StationReaderPort[1].toInt(), s.ProximityComport);
    EXPECT_NE(s.StationMeterPort[1].toInt(), s.ProximityComport);
}

// The demo's schedule is a valid, empty one: the scheduler reads it without complaint.
TEST(DemoProgramDirectory, TheDemoShipsAnEmptyScheduleTheSchedulerReads)
{
    TestProgram t;
    ASSERT_TRUE(MakeDemoProgramDirectoryIfEmpty(t.program));
    const ScheduleReading reading = ParseScheduleText(QString::fromUtf8(t.readFile(QStringLiteral("GENREPORTS.TXT"))),
                                                      t.system.locale(), t.clock.today());
    EXPECT_EQ(reading.failure, ScheduleReading::Failure::None) << reading.message.toStdString();
    // Without this check the loop below would pass on an empty list. The schedule has to yield
    // entries, none of which is a task.
    ASSERT_FALSE(reading.entries.empty());
    for (const ScheduleEntry& entry : reading.entries)
        EXPECT_FALSE(entry.isTask()) << entry.TaskComment.toStdString();
}
