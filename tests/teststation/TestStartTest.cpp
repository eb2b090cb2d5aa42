/*
 * Checks the steps around opening a test: choosing the employee, asking the password, starting the
 * batch file and emptying the tester's input. StartEmployeeTest reads the current employee and the
 * settings from the shared TestStation and opens the window through the host, which counts the
 * openings. Password answers are prepared before the call because the questions are asked within
 * it, and the recorded texts then show which ones came up.
 */
#include "teststation/TestStart.h"

#include "platform/PasswordHash.h"
#include "support/RecordingTestWindowHost.h"
#include "teststation/TestStation.h"
#include "teststation/TesterProtocol.h"
#include "teststation/TesterReception.h"

#include <gtest/gtest.h>

namespace {

const QString firstQuestion = QStringLiteral("Please enter your employee password.");
const QString againQuestion = QStringLiteral("Sorry, that is not the correct password. Please try again.");

// Starts with one employee who has no password and with asking switched on, so a test brings up
// the question just by calling givePassword.
class TestStartTest : public testing::Test {
protected:
    TestStartTest()
    {
        row = t.addEmployee();
        t.program.settings.AskPasswordEachTest = -1;
    }

    void givePassword(const QString& plain)
    {
        // The record holds a hash, never the plain word, so an answer can only be checked by
        // hashing it too.
        t.employee(row).EmployeePassword = HashPassword(plain, EmployeePasswordIterations);
    }

    TestStation t;
    RecordingTestWindowHost host;
    qint32 row = 0;
};

TEST_F(TestStartTest, ARowThatNamesNoEmployeeOpensNothing)
{
    // The one employee is in row 0, so 1 is the first row past the end, and -1 and 65535 lie far
    // outside on either side.
    for (const qint32 current : {-1, 1, 65535}) {
        t.program.employees.CurrentEmployee = current;
        StartEmployeeTest(t.program, host);
    }
    EXPECT_EQ(host.opened, 0);
    EXPECT_EQ(t.program.test.AcceptTesterInput, 0);
}

TEST_F(TestStartTest, AnEmployeeWithoutPasswordIsNeverAsked)
{
    StartEmployeeTest(t.program, host);
    EXPECT_EQ(host.opened, 1);
    // Tester input is accepted only once a test has opened; the refused rows above leave this at
    // 0.
    EXPECT_EQ(t.program.test.AcceptTesterInput, 1);
    EXPECT_TRUE(t.ui.nothingShown());
}

// The employee does have a password here, so it is the setting alone that suppresses the question.
TEST_F(TestStartTest, APasswordIsAskedOnlyWhenEachTestAsksIt)
{
    givePassword(QStringLiteral("Tulip"));
    t.program.settings.AskPasswordEachTest = 0;
    StartEmployeeTest(t.program, host);
    EXPECT_EQ(host.opened, 1);
    EXPECT_TRUE(t.ui.nothingShown());
}

// An empty answer uses up a try, and a trailing blank makes the password wrong, so answers are not
// trimmed. After the third wrong answer there is no further question, and a cancel ends the asking
// at once.
TEST_F(TestStartTest, ThePasswordHasThreeTriesAndCaseCounts)
{
    struct Case {
        const char* name;
        std::vector<std::optional<QString>> answers;
        bool opens;
        QStringList questions;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"right at once", {QStringLiteral("Tulip")}, true, {firstQuestion}},
        {"right at the third", {QStringLiteral("tulip"), QStringLiteral(""), QStringLiteral("Tulip")}, true,
         {firstQuestion, againQuestion, againQuestion}},
        {"three wrong", {QStringLiteral("tulip"), QStringLiteral("TULIP"), QStringLiteral("Tulip ")}, false,
         {firstQuestion, againQuestion, againQuestion}},
        {"cancel at the first", {std::nullopt}, false, {firstQuestion}},
        {"cancel at the second", {QStringLiteral("Rose"), std::nullopt}, false, {firstQuestion, againQuestion}},
    };
    // clang-format on
    givePassword(QStringLiteral("Tulip"));
    for (const Case& c : cases) {
        // The cases share one host and one station, so the count starts again for each. The
        // answers of a case must be used up too, or the rest would serve the next one.
        host.opened = 0;
        for (const std::optional<QString>& answer : c.answers)
            t.ui.answerPassword(answer);
        StartEmployeeTest(t.program, host);
        EXPECT_EQ(host.opened, c.opens ? 1 : 0) << c.name;
        EXPECT_EQ(t.ui.takeShownTexts(), c.questions) << c.name;
    }
}

// The entered password kept by the program belongs to another sign-in. The employee's answers,
// wrong or right, must not replace it.
TEST_F(TestStartTest, TheEmployeesTypedPasswordIsNotLeftAsTheEnteredPassword)
{
    givePassword(QStringLiteral("Tulip"));
    t.program.passwords.enter(QStringLiteral("admin-secret"));
    t.ui.answerPassword(QStringLiteral("Rose"));
    t.ui.answerPassword(QStringLiteral("Tulip"));
    StartEmployeeTest(t.program, host);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList({QStringLiteral("Please enter your employee password."),
                           QStringLiteral("Sorry, that is not the correct password. Please try again.")}));
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(t.program.passwords.entered(), std::optional<QString>(QStringLiteral("admin-secret")));
}

// Without the file nothing is launched. With it the shell gets the full path as its argument and
// the program's directory as working directory, on which relative names such as LOG.TXT in the
// batch depend.
TEST_F(TestStartTest, SynchBatchStartsWithTheShellFromTheProgramDirectoryWhenPresent)
{
    StartSynchBatch(t.program);
    EXPECT_TRUE(t.processes.launches().empty());

    t.writeFile(QStringLiteral("Synch.bat"), "cp LOG.TXT /srv/share/\n");
    StartSynchBatch(t.program);
    const CapturingProcessLauncher::Launch expected{
        QStringLiteral("/bin/sh"), {t.path(QStringLiteral("Synch.bat"))}, t.directoryPath()};
    ASSERT_EQ(t.processes.launches().size(), 1u);
    EXPECT_EQ(t.processes.launches().front(), expected);

    // A batch file that cannot be started is not reported.
    t.processes.failStarts(true);
    StartSynchBatch(t.program);
    // The failed attempt is recorded as well, so 2 shows that a start was tried and not skipped.
    EXPECT_EQ(t.processes.launches().size(), 2u);
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(TestStartTest, ClearingTheTesterInputDropsWhatCameUnlessSimulating)
{
    std::unique_ptr<SerialPort> port = t.serialPorts.createPort();
    // A plain pointer to the port that the unique_ptr owns, kept for the fake's receive and
    // inputCount. It must not be used once port is gone.
    FakeSerialPort* fake = t.serialPorts.ports().back();
    TesterReception reception(t.program, *port);
    OpenTesterPort(t.program, *port);
    // Leftovers are planted in three places, the buffer, the finished flag and the port's own
    // input, and clearing must reset them all.
    t.program.test.TesterBuffer = QStringLiteral("W=05");
    t.program.test.ReadingDone = 1;
    fake->receive("W=old");
    ClearTesterInput(t.program, *port, reception);
    EXPECT_EQ(fake->inputCount(), 0);
    EXPECT_TRUE(t.program.test.TesterBuffer.isEmpty());
    EXPECT_EQ(t.program.test.ReadingDone, 0);
    EXPECT_EQ(t.program.test.FirstChunkPending, -1);

    // When simulating, the port is left alone: the five characters of W=old are still waiting
    // afterwards.
    t.program.settings.Simulation = -1;
    fake->receive("W=old");
    ClearTesterInput(t.program, *port, reception);
    EXPECT_EQ(fake->inputCount(), 5);
}

} // namespace
