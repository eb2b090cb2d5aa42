/*
 * Runs the administrator commands against a TestProgram, with a settable clock, queued answers to
 * its questions and a list of program launches. The fixture first fills the settings and the
 * employee table from files. A test then queues the password and further answers, calls one
 * command, and takes the shown texts to compare them with the password prompt and whatever should
 * follow it. Answers must be queued before the command runs, because it asks its questions before
 * it returns. Results are read from NAMES.TXT, the employee table, the idle timer or the launch
 * list.
 */
#include "admin/AdministrationCommands.h"

#include "platform/Clock.h"
#include "platform/PasswordHash.h"
#include "settings/NamesFile.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The gate's prompt, expected first among the texts of a command that asks for the password.
const QString password = QStringLiteral("Please enter the Administrator password.");
const QString firstQuestion = QStringLiteral("Reset all employees sick and vacation time for the rest of the year?");

class AdministrationCommandsTest : public testing::Test {
protected:
    AdministrationCommandsTest()
    {
        // The settings hold a hash, not the word itself; the word hashed here must stay the one
        // signIn() types, or the commands stop at their gate.
        t.writeSettings([](Settings& s) { s.AdminPassword = HashPassword(QStringLiteral("boss"), 1000); });
        ReadSettingsFile(t.program);
        // Every day of the year on vacation, so the reset shows where it cut.
        QByteArray names = ReadTestData(QStringLiteral("admin/NAMES.TXT"));
        // The pattern is a whole run of 372 letters, so single A's elsewhere in a line, such as a
        // status, are left alone.
        names.replace(QByteArray(372, 'A'), QByteArray(372, 'V'));
        t.writeFile(QStringLiteral("NAMES.TXT"), names);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a constructor.
        EXPECT_TRUE(LoadNamesFile(t.program));
    }

    // The password typed at the command's gate.
    void signIn()
    {
        // Without this a second command in the same test could pass on the password entered
        // earlier, and the expected prompt would be missing.
        t.program.passwords.forgetEnteredPassword();
        t.ui.answerPassword(QStringLiteral("boss"));
    }

    TestProgram t;
    // Declared after t because it refers into it. As a reference it shows what ReadSettingsFile
    // loads later in the constructor.
    const Settings& s = t.program.settings;
};

TEST_F(AdministrationCommandsTest, AllUserInformationOpensTheEditorWithTheIdleTimerPausedUnlessNamesIsReadOnly)
{
    const std::unique_ptr<Timer> idleTimer = t.clock.createTimer();
    idleTimer->setInterval(1000);
    idleTimer->start();
    bool shown = false;
    signIn();
    // The callback takes the editor's place, so the check inside it sees the timer as it is while
    // the editor would be open.
    AllUserInformationCommand(t.program, *idleTimer, [&] {
        shown = true;
        EXPECT_FALSE(idleTimer->isEnabled());
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(idleTimer->isEnabled());
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{password});

    QFile names(t.path(QStringLiteral("NAMES.TXT")));
    // Reading stays allowed and writing goes, so the file is found but cannot be changed.
    ASSERT_TRUE(names.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    signIn();
    AllUserInformationCommand(t.program, *idleTimer, [] { ADD_FAILURE() << "the editor opened on a read-only file"; });
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{password, QStringLiteral("The names.txt file is read only, so can not be modified.")}));
    // The refusal must leave the timer running too, though no editor was opened and closed.
    EXPECT_TRUE(idleTimer->isEnabled());

    // A missing file opens the editor, which starts one.
    ASSERT_TRUE(names.remove());
    // Still true from the first run; left so, the check below would pass without the editor
    // opening.
    shown = false;
    signIn();
    AllUserInformationCommand(t.program, *idleTimer, [&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{password});
}

TEST_F(AdministrationCommandsTest, TheLeaveResetKeepsTheDaysUpToTodayAndWritesTheEmployees)
{
    struct Case {
        QDate today;
        int kept;
    };
    // The kept count is the day's number in its year, today included: 1 for 1 January, 366 for the
    // last day of the leap year 2024, and 349 for 15 December 2026 (334 days to the end of
    // November plus 15).
    for (const Case& c : {Case{QDate(2026, 1, 1), 1}, Case{QDate(2024, 12, 31), 366}, Case{QDate(2026, 12, 15), 349}}) {
        t.clock.setNow(QDateTime(c.today, QTime(9, 0)));
        QByteArray names = t.readFile(QStringLiteral("NAMES.TXT"));
        // The days to be kept must be V again after the pass before. The second pass finds 1 V and
        // 371 A's, and its pattern of 6 A's fits 61 times, giving 367 V's, enough for the 366 it
        // keeps. The other two passes find no run long enough and need none.
        t.writeFile(QStringLiteral("NAMES.TXT"),
                    names.replace(QByteArray(372 - c.kept, 'A'), QByteArray(372 - c.kept, 'V')));
        ASSERT_TRUE(LoadNamesFile(t.program));
        signIn();
        t.ui.answerMessageBox(MessageResult::Yes);
        t.ui.answerMessageBox(MessageResult::Yes);
        ResetSickTimeCommand(t.program);
        // The password prompt and the two questions.
        ASSERT_EQ(t.ui.takeShownTexts().size(), 3u);
        ASSERT_EQ(t.program.employees.EmployeeCount, 3);
        const QString expected = QString(c.kept, u'V') + QString(372 - c.kept, u'A');
        for (qint32 row = 0; row < 3; ++row) {
            EXPECT_EQ(t.program.employees[row].EmployeeAttendance, expected) << c.today.toString().toStdString();
            EXPECT_TRUE(t.program.employees[row].EmployeeUpdateFlag);
        }
        // The table was checked above; this shows that the shortened leave reached the file as
        // well.
        EXPECT_TRUE(t.readFile(QStringLiteral("NAMES.TXT")).contains(expected.toLatin1()));
        EXPECT_FALSE(t.ui.busy());
    }
}

TEST_F(AdministrationCommandsTest, NoAtEitherLeaveQuestionChangesNothing)
{
    const QByteArray before = t.readFile(QStringLiteral("NAMES.TXT"));
    for (int yeses = 0; yeses < 2; ++yeses) {
        signIn();
        // The first pass answers No at once and shows two texts; the second answers Yes, then No,
        // and shows three.
        for (int answer = 0; answer < yeses; ++answer)
            t.ui.answerMessageBox(MessageResult::Yes);
        t.ui.answerMessageBox(MessageResult::No);
        ResetSickTimeCommand(t.program);
        EXPECT_EQ(t.ui.takeShownTexts().size(), size_t(2 + yeses));
    }
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), before);
    // The table in memory must be as untouched as the file, or a later write would carry the reset
    // out after all.
    EXPECT_EQ(t.program.employees[0].EmployeeAttendance, QString(372, u'V'));
}

TEST_F(AdministrationCommandsTest, TheUpdateCommandTellsTheVersionThenOpensThePageWithTheDesktopsOpener)
{
    signIn();
    CheckForUpdatesCommand(t.program);
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{password, QStringLiteral("This is Tolvane version 9.47.\r\n"
                                                    "Please close this Tolvane program before installing any updates.\r\n"
                                                    "If your web browser does not automatically open, then go to \r\n"
                                                    " https://www.example.com/tolvane/update")}));
    ASSERT_EQ(t.processes.launches().size(), 1u);
    EXPECT_EQ(t.processes.launches()[0].program, QStringLiteral("xdg-open"));
    // The address travels as a single argument of its own, not as part of a command line.
    EXPECT_EQ(t.processes.launches()[0].arguments, QStringList{s.MakerWebAddress});
}

TEST_F(AdministrationCommandsTest, OnlyWebAddressesThatOpenAreNotReported)
{
    struct Case {
        const char* address;
        bool failStart;
        bool launched;
        bool reported;
    };
    // An http or https scheme is needed, in either letter case. Other text is reported without a
    // launch; "--help", for one, would reach the opener as an option. A start that fails is both
    // launched and reported, since the attempt is recorded.
    const Case cases[] = {
        {"https://www.example.com/", false, true, false},
        {"HTTP://www.example.com/products", false, true, false},
        {"https://www.example.com/", true, true, true},
        {"file:///etc/passwd", false, false, true},
        {"--help", false, false, true},
        {"www.example.com", false, false, true},
        {"", false, false, true},
    };
    for (const Case& c : cases) {
        t.program.settings.MakerHomeAddress = QString::fromLatin1(c.address);
        // Set in each pass, so the failure asked for in the third case does not carry over to the
        // later ones.
        t.processes.failStarts(c.failStart);
        // The launch list grows over the cases, so a case is judged by the difference.
        const size_t launchesBefore = t.processes.launches().size();
        signIn();
        NewProductsCommand(t.program);
        QStringList expected{password};
        if (c.reported)
            expected.append(QStringLiteral("Could not open browser. Please open your web browser manually and go to ")
                            + QString::fromLatin1(c.address));
        EXPECT_EQ(t.ui.takeShownTexts(), expected) << c.address;
        EXPECT_EQ(t.processes.launches().size() - launchesBefore, c.launched ? 1u : 0u) << c.address;
    }
}

TEST_F(AdministrationCommandsTest, TheManualOpensWhenItIsThereAndIsReportedOtherwise)
{
    const QString manual = s.TesterManualPath;
    signIn();
    UserManualCommand(t.program);
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{password, QStringLiteral("Could not locate the file ") + manual}));
    // A missing manual is noticed before a launch is tried.
    EXPECT_TRUE(t.processes.launches().empty());

    // The name must match the one TesterManualPath leads to; the launch argument below confirms
    // it.
    t.writeFile(QStringLiteral("RX4410Manual.pdf"), "%PDF-1.4\n");
    signIn();
    UserManualCommand(t.program);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{password});
    ASSERT_EQ(t.processes.launches().size(), 1u);
    EXPECT_EQ(t.processes.launches()[0].arguments, QStringList{t.path(QStringLiteral("RX4410Manual.pdf"))});

    // The manual is still there, so what is reported now is the failed start, with the path to
    // open by hand.
    t.processes.failStarts(true);
    signIn();
    UserManualCommand(t.program);
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{password, QStringLiteral("Could not automaticaly open Adobe Acrobat.  Please open it "
                                                    "manually to read ")
                                         + manual}));
}

} // namespace
