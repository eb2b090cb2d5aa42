/*
 * Runs settings menu commands through their password gate, with a lambda in place of the window
 * and a recording host in place of the main window. The fixture puts a settings file and an
 * employee file in the program directory. A test then queues the gate's answer, runs a command and
 * checks the file, the settings in memory, the host calls and the texts shown. Answers must be
 * queued before the call that asks for them, and taking the shown texts empties the record for the
 * next check.
 */
#include "admin/SettingsCommands.h"

#include "admin/PolicySettings.h"
#include "mainwindow/BadgeReaderPort.h"
#include "platform/PasswordHash.h"
#include "settings/PasswordGate.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

const QString PasswordQuestion = QStringLiteral("Please enter the Administrator password.");

// Implements both interfaces the command runner takes, so one list keeps the order of calls across
// the two.
class RecordingHost final : public SettingsCommandHost,
                            public ProxComPortOpener {
public:
    void ArrangeMainScreen() override { calls.append(QStringLiteral("ArrangeMainScreen")); }
    void OpenProxComPort() override { calls.append(QStringLiteral("OpenProxComPort")); }

    QStringList calls;
};

class SettingsCommandsTest : public testing::Test {
protected:
    TestProgram t;
    Settings& s = t.program.settings;
    RecordingHost host;

    SettingsCommandsTest()
    {
        t.writeSettings([](Settings& settings) { settings.AdminPassword = HashPassword(QStringLiteral("boss"), 1000); });
        ReadSettingsFile(t.program);
        // Written after the settings were read and not loaded here, so an employee count found
        // later comes from the command under test.
        t.writeFile(QStringLiteral("NAMES.TXT"), ReadTestData(QStringLiteral("admin/NAMES.TXT")));
    }

    // The command with the administrator password typed at its gate; the window
    // changes the company name, as a person would with its OK.
    void run(const char* control, qint16 readerType = 0)
    {
        const SettingsCommand* command = FindSettingsCommand(QString::fromLatin1(control));
        // A failed ASSERT returns from run only; the calling test goes on.
        ASSERT_NE(command, nullptr) << control;
        t.ui.answerPassword(QStringLiteral("boss"));
        bool shown = false;
        RunSettingsCommand(t.program, host, host, *command, [&] {
            shown = true;
            s.CompanyName = QStringLiteral("Harrow Works");
            // Set before the window returns, because the steps after it depend on the reader type:
            // under mnuConfig, 4 opens the port and 6 does not.
            s.BarCodeFlag = readerType;
        });
        EXPECT_TRUE(shown) << control;
        EXPECT_EQ(t.ui.takeShownTexts(), QStringList{PasswordQuestion}) << control;
    }

    bool fileHoldsCompanyName() const
    {
        // The leading line break ties the name to the start of its line, so a longer value that
        // merely ends in it does not match.
        return t.readFile(QStringLiteral("TOLVANE.INI")).contains("\r\nHarrow Works, Company Name");
    }
};

TEST_F(SettingsCommandsTest, EachCommandRunsItsOwnStepsAfterTheWindow)
{
    struct Case {
        const char* control;
        qint16 readerType;
        bool written;
        QStringList hostCalls;
    };
    const Case cases[] = {
        {"mnuCertExp", 0, true, {}},
        {"mnuChangeAllLimits", 0, false, {}},
        {"mnuDirectories", 0, false, {}},
        {"mnuConfig", 0, true, {"ArrangeMainScreen"}},
        {"mnuConfig", 4, true, {"ArrangeMainScreen", "OpenProxComPort"}},
        {"mnuConfig", 6, true, {"ArrangeMainScreen"}},
        {"mnuSelConfig", 1, true, {"ArrangeMainScreen"}},
        {"mnuSelConfig", 2, true, {"ArrangeMainScreen", "OpenProxComPort"}},
        {"mnuSelConfig", 5, true, {"ArrangeMainScreen", "OpenProxComPort"}},
        {"mnuUnknownID", 3, true, {"ArrangeMainScreen"}},
        {"mnuRemoteDataBase", 0, true, {}},
        {"mnuDbLog", 0, true, {}},
    };
    for (const Case& c : cases) {
        // Starts each row from a fresh file: mnuCertExp leaves the new name in it, and
        // mnuChangeAllLimits must then find it absent. The rereading also makes the gate ask again
        // after a command that keeps the password.
        t.writeSettings([](Settings& settings) { settings.AdminPassword = HashPassword(QStringLiteral("boss"), 1000); });
        ReadSettingsFile(t.program);
        host.calls.clear();
        run(c.control, c.readerType);
        EXPECT_EQ(fileHoldsCompanyName(), c.written) << c.control;
        EXPECT_EQ(host.calls, c.hostCalls) << c.control << " " << c.readerType;
    }
}

TEST_F(SettingsCommandsTest, GeneralConfigurationReadsTheSettingsBackKeepsThePasswordAndLoadsTheEmployees)
{
    run("mnuConfig");
    // The reader's own limits applied to what the window stored.
    EXPECT_EQ(s.SecondsToRetest, 10);
    EXPECT_EQ(t.program.employees.EmployeeCount, 3);
    // No answer is queued, so this holds only if the gate remembers the password typed for the
    // command.
    EXPECT_TRUE(CheckPassWord(t.program));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(SettingsCommandsTest, TheDatabaseCommandsReadTheSettingsBackAndForgetThePassword)
{
    for (const char* control : {"mnuRemoteDataBase", "mnuDbLog"}) {
        run(control);
        EXPECT_TRUE(fileHoldsCompanyName()) << control;
        EXPECT_EQ(s.CompanyName, QStringLiteral("Harrow Works")) << control;
        // An empty answer cancels the gate. A remembered password would return true without
        // asking, so false together with the question shows it was forgotten.
        t.ui.answerPassword(std::nullopt);
        EXPECT_FALSE(CheckPassWord(t.program)) << control;
        EXPECT_EQ(t.ui.takeShownTexts(), QStringList{PasswordQuestion}) << control;
    }
}

TEST_F(SettingsCommandsTest, TheDirectoriesWindowsReadingForgetsThePassword)
{
    const SettingsCommand* command = FindSettingsCommand(u"mnuDirectories");
    t.ui.answerPassword(QStringLiteral("boss"));
    // Stores the directories just as loaded, so the password is forgotten through the storing
    // itself and not because a value changed.
    RunSettingsCommand(t.program, host, host, *command,
                       [&] { StoreDirectoryConfiguration(t.program, LoadDirectoryConfiguration(s)); });
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{PasswordQuestion});
    t.ui.answerPassword(std::nullopt);
    EXPECT_FALSE(CheckPassWord(t.program));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{PasswordQuestion});
}

TEST_F(SettingsCommandsTest, ACancelledGateOpensNoWindowAndChangesNothing)
{
    const QByteArray before = t.readFile(QStringLiteral("TOLVANE.INI"));
    t.ui.answerPassword(std::nullopt);
    RunSettingsCommand(t.program, host, host, *FindSettingsCommand(u"mnuConfig"),
                       [] { ADD_FAILURE() << "window opened past a cancelled gate"; });
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{PasswordQuestion});
    EXPECT_EQ(t.readFile(QStringLiteral("TOLVANE.INI")), before);
    EXPECT_TRUE(host.calls.isEmpty());
}

} // namespace
