#include "mainwindow/DemoProgramDirectory.h"

#include "platform/SerialPort.h"
#include "reports/ReportViewer.h"
#include "settings/NamesFile.h"
#include "settings/SettingsFile.h"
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
    EXPECT_EQ(t.program.settings.Simulation, -1);
    EXPECT_EQ(t.program.settings.ComboComport, 1);
    EXPECT_EQ(t.program.settings.EmployeeSelectionType, 0);

    ASSERT_TRUE(LoadNamesFile(t.program));
    EXPECT_TRUE(t.ui.nothingShown());
    ASSERT_EQ(t.program.employees.EmployeeCount, 5);
    EXPECT_EQ(t.program.employees[0].EmployeeFullName, QStringLiteral("Berg, Anna"));
    EXPECT_EQ(t.program.employees[4].EmployeeBadge, QStringLiteral("5005"));
    EXPECT_GT(t.program.employees[4].CertificationExpiration, t.clock.today().addDays(300));

    // The port map explains itself without mapping any port yet.
    EXPECT_EQ(SerialDeviceForPort(1, t.directoryPath()), QStringLiteral("/dev/ttyS0"));
}

TEST(DemoProgramDirectory, ADirectoryWithASettingsFileIsLeftAlone)
{
    TestProgram t;
    t.writeFile(QStringLiteral("tolvane.ini"), "kept");
    EXPECT_FALSE(MakeDemoProgramDirectoryIfEmpty(t.program));
    EXPECT_EQ(t.readFile(QStringLiteral("tolvane.ini")), QByteArray("kept"));
    EXPECT_FALSE(t.fileExists(QStringLiteral("NAMES.TXT")));
    EXPECT_FALSE(t.fileExists(QStringLiteral("SerialPorts.txt")));
}

TEST(DemoProgramDirectory, EmployeesAndPortMapAlreadyThereAreKept)
{
    TestProgram t;
    t.writeFile(QStringLiteral("Names.txt"), "# our own\r\n");
    t.writeFile(QStringLiteral("SerialPorts.txt"), "1 /dev/ttyUSB0\r\n");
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
        const SimulatedReply reply = SimulateReply(defaults, employee);
        const TestOutcome outcome = JudgeReply(reply.line, employee, t.program.test);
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
    EXPECT_TRUE(help.startsWith(u"Simple operation help\r\n")) << help.left(40).toStdString();
    EXPECT_TRUE(help.contains(u"simulator"));
}
