/*
 * Drives the password gate and the password commands with a scripted user interface, so that a
 * test plays both the user and the observer. Answers are queued first, then the command runs to
 * its end, and then the texts it showed are taken and compared as a whole list, which checks their
 * order and that nothing else appeared. Settings hold the stored passwords, while PasswordState
 * holds what was entered and whether it passed. Both belong to one TestProgram, so a call starts
 * from what the calls before it in the same test left behind. Time moves by advancing the test
 * clock, not by waiting.
 */
#include "platform/PasswordHash.h"
#include "settings/PasswordGate.h"
#include "settings/SettingsFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// Compared character for character with what is shown, so capitals and, in the next text, the two
// blanks between the sentences count.
const QString AskAdministrator = QStringLiteral("Please enter the Administrator password.");
const QString Incorrect = QStringLiteral("The password is incorrect.  Please try again.");
// In milliseconds, the unit of the timer interval checked below.
constexpr qint64 Minute = 60000;

// googletest builds a new fixture for each test, so a sign-in or a changed password does not reach
// the next test.
class PasswordGateTest : public testing::Test {
protected:
    PasswordGateTest()
    {
        // A plain value, as read from an older settings file: checked exactly, and quick to check.
        s.AdminPassword = QStringLiteral("Boss");
    }

    // The gate answered with the given passwords in turn; the prompts it showed are checked.
    bool gate(std::initializer_list<std::optional<QString>> answers)
    {
        // std::nullopt queues a Cancel and an empty text queues an OK on an empty entry, which the
        // gate tells apart. An empty list queues nothing and is used where no prompt is expected.
        for (const auto& answer : answers)
            t.ui.answerPassword(answer);
        return CheckPassWord(t.program);
    }

    // Takes the texts away as it returns them, so a bare call drops what is of no interest and the
    // next comparison sees only later texts.
    QStringList shown() { return t.ui.takeShownTexts(); }

    // Must stay above the two references: members are constructed in the order of declaration, and
    // these bind to parts of it.
    TestProgram t;
    Settings& s = t.program.settings;
    PasswordState& state = t.program.passwords;
};

TEST_F(PasswordGateTest, AsksUntilTheAdministratorPasswordIsGivenOrCancelled)
{
    // Queued ahead because the gate runs through all its prompts in one call. "boss" fails, OK on
    // the message leads back to the prompt, and "Boss" passes: three texts.
    t.ui.answerMessageBox(MessageResult::Ok);
    EXPECT_TRUE(gate({QStringLiteral("boss"), QStringLiteral("Boss")})); // case counts
    EXPECT_EQ(shown(), (QStringList{AskAdministrator, Incorrect, AskAdministrator}));
    // Passed is held as -1 and not passed as 0, so a check against 1 would fail.
    EXPECT_EQ(state.PasswordOK, -1);
    EXPECT_EQ(state.EnteredPassword, QStringLiteral("Boss"));

    // Without this the "Boss" entered above would still count and the gate would pass without a
    // prompt.
    state.forgetEnteredPassword();
    t.ui.answerMessageBox(MessageResult::Cancel);
    EXPECT_FALSE(gate({QStringLiteral(" Boss")})); // blanks are not removed
    EXPECT_EQ(shown(), (QStringList{AskAdministrator, Incorrect}));
    EXPECT_EQ(state.PasswordOK, 0);

    // Cancel at the prompt itself ends the gate without the message about an incorrect password,
    // and is remembered in the state.
    EXPECT_FALSE(gate({std::nullopt}));
    EXPECT_EQ(shown(), QStringList{AskAdministrator});
    EXPECT_TRUE(state.EnteredPasswordCancelled);
}

TEST_F(PasswordGateTest, WithoutAnAdministratorPasswordOnlyACancelledPromptMakesItAskOnce)
{
    s.AdminPassword.clear();
    EXPECT_TRUE(gate({}));
    EXPECT_TRUE(t.ui.nothingShown());

    // A prompt cancelled elsewhere leaves a cancel behind; OK on the empty entry passes.
    t.ui.answerPassword(std::nullopt);
    PromptForPassword(t.program, QStringLiteral("Please enter employee password."));
    shown();
    EXPECT_TRUE(gate({QString()}));
    EXPECT_EQ(shown(), QStringList{AskAdministrator});
    // The pass above used up the remembered cancel, so the gate no longer asks.
    EXPECT_TRUE(gate({}));
}

TEST_F(PasswordGateTest, AGivenPasswordLastsTheMinutesAfterTheLastPass)
{
    s.PasswordMinutes = 5;
    EXPECT_TRUE(gate({QStringLiteral("Boss")}));
    EXPECT_EQ(shown(), QStringList{AskAdministrator});
    EXPECT_EQ(state.PasswordExpirationTimer->interval(), 60000);

    // The count of minutes left would be down to 2 here; the pass that follows puts it back to 5.
    t.clock.advance(3 * Minute);
    EXPECT_TRUE(gate({})); // no prompt, and the five minutes start again
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_EQ(state.PasswordMinutesLeft, 5);

    // Seven minutes after the first entry but four after the last pass: a count that had not
    // started again would have run out by now.
    t.clock.advance(4 * Minute);
    EXPECT_EQ(state.PasswordOK, -1);
    EXPECT_EQ(state.PasswordMinutesLeft, 1);
    t.clock.advance(Minute);
    EXPECT_EQ(state.PasswordOK, 0);
    EXPECT_TRUE(state.EnteredPassword.isEmpty());
    EXPECT_FALSE(state.PasswordExpirationTimer->isEnabled());

    EXPECT_TRUE(gate({QStringLiteral("Boss")}));
    EXPECT_EQ(shown(), QStringList{AskAdministrator});
}

TEST_F(PasswordGateTest, WithoutMinutesThePasswordStaysUntilForgottenOnCommand)
{
    EXPECT_TRUE(gate({QStringLiteral("Boss")}));
    shown();
    t.clock.advance(600 * Minute);
    EXPECT_TRUE(gate({}));
    EXPECT_FALSE(state.PasswordExpirationTimer->isEnabled());

    // With a password set this command only forgets the entry and shows no text, as the single
    // prompt in the next comparison proves.
    UseMainAdministratorPassword(t.program);
    EXPECT_EQ(state.PasswordOK, 0);
    EXPECT_FALSE(gate({std::nullopt}));
    EXPECT_EQ(shown(), QStringList{AskAdministrator});

    s.AdminPassword.clear();
    // The cancelled prompt above is still remembered at this point. With no password to ask for,
    // the command shows its hint, marks the gate as passed and drops that cancel.
    UseMainAdministratorPassword(t.program);
    EXPECT_EQ(shown(),
              QStringList{QStringLiteral(
                  " There is no password entered.  Please use the Change Password item to create a password.")});
    EXPECT_EQ(state.PasswordOK, -1);
    EXPECT_FALSE(state.EnteredPasswordCancelled);
}

TEST_F(PasswordGateTest, ReadingTheSettingsAgainForgetsTheEnteredPassword)
{
    s.SettingsFilePath = t.path(QStringLiteral("TOLVANE.INI"));
    // The file has to exist before it is read: a missing one would show the default values
    // message, and the check for no text would fail.
    WriteSettingsFile(t.program);
    ASSERT_TRUE(gate({QStringLiteral("Boss")}));
    shown();
    ReadSettingsFile(t.program);
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_TRUE(state.EnteredPassword.isEmpty());
    EXPECT_FALSE(gate({std::nullopt}));
    EXPECT_EQ(shown(), QStringList{AskAdministrator});
}

TEST_F(PasswordGateTest, ThePromptRefusesACommaAndTakesAnEmptyEntryAsEmpty)
{
    EXPECT_EQ(ConfirmTypedPassword(t.ui, QStringLiteral("a,b")), std::nullopt);
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
                           "Sorry, commas are not allowed in the password string, please enter another password")});
    EXPECT_EQ(ConfirmTypedPassword(t.ui, QString()), std::optional<QString>(QString()));
    // Looks like a marker for a cancel but is an ordinary entry and comes back unchanged; a cancel
    // is told by std::nullopt, not by a text.
    EXPECT_EQ(ConfirmTypedPassword(t.ui, QStringLiteral("!CaNcEl!")), std::optional<QString>("!CaNcEl!"));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(PasswordGateTest, ChangingTheAdministratorPassword)
{
    s.SettingsFilePath = t.path(QStringLiteral("TOLVANE.INI"));
    const QString setMessage =
        QStringLiteral("The password has been set.  To use it now, click Tools, UseMainAdministratorPassword.");
    const QString askNew = QStringLiteral("Enter the new administrator password.");
    const QString confirmNew = QStringLiteral("Confirm the new administrator password.");

    // The old password is asked when it is not entered; a wrong one ends the command.
    t.ui.answerPassword(QStringLiteral("guess"));
    ChangeAdministratorPassword(t.program);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Enter the old administrator password."),
                                    QStringLiteral("Old password is incorrect")}));

    // A confirmation that differs asks for the new password again, without a message;
    // a cancel at the confirmation changes nothing and says nothing.
    for (const char* answer : {"Boss", "first", "frist", "second"})
        t.ui.answerPassword(QString::fromLatin1(answer));
    // The five answers meet five prompts: "Boss" as the old password, "first" and "frist" as a
    // pair that differs, "second" as the next new password, then the cancel at its confirmation.
    t.ui.answerPassword(std::nullopt);
    ChangeAdministratorPassword(t.program);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Enter the old administrator password."), askNew, confirmNew, askNew,
                                    confirmNew}));
    EXPECT_EQ(s.AdminPassword, QStringLiteral("Boss"));
    EXPECT_FALSE(t.fileExists(QStringLiteral("TOLVANE.INI")));

    // Signed in: no old password asked; the new one is stored hashed and the administrator stays signed in.
    ASSERT_TRUE(gate({QStringLiteral("Boss")}));
    shown();
    for (const char* answer : {"New One", "New One"})
        t.ui.answerPassword(QString::fromLatin1(answer));
    ChangeAdministratorPassword(t.program);
    EXPECT_EQ(shown(), (QStringList{askNew, confirmNew, setMessage}));
    // The command puts the hash into memory at once, so the typed text can only be compared
    // through VerifyPassword.
    EXPECT_TRUE(IsHashedPassword(s.AdminPassword));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("New One"), s.AdminPassword));
    EXPECT_EQ(state.PasswordOK, -1);
    EXPECT_TRUE(t.readFile(QStringLiteral("TOLVANE.INI")).contains(s.AdminPassword.toUtf8()));
    EXPECT_TRUE(gate({}));

    // An empty new password removes it, without the message.
    for (int i = 0; i < 2; ++i)
        t.ui.answerPassword(QString());
    // The empty entry must be given twice as well, since the confirmation is asked for it too.
    ChangeAdministratorPassword(t.program);
    EXPECT_EQ(shown(), (QStringList{askNew, confirmNew}));
    EXPECT_TRUE(s.AdminPassword.isEmpty());
}

TEST_F(PasswordGateTest, NewAdministratorPasswordOnAFullDiskIsNotSaidToBeSet)
{
    s.SettingsFilePath = t.path(QStringLiteral("TOLVANE.INI"));
    WriteSettingsFile(t.program);
    const QByteArray before = t.readFile(QStringLiteral("TOLVANE.INI"));
    ASSERT_TRUE(gate({QStringLiteral("Boss")}));
    shown();
    // Half the size of the present file is too little for the new one, so the write must fail. The
    // body reports by its return value, which is checked after the limited run.
    const int result = RunWithFileSizeLimit(before.size() / 2, [&] {
        for (const char* answer : {"New One", "New One"})
            t.ui.answerPassword(QString::fromLatin1(answer));
        ChangeAdministratorPassword(t.program);
        // The message that the password has been set must be absent, because the file still holds
        // the old one.
        const QStringList expected{QStringLiteral("Enter the new administrator password."),
                                   QStringLiteral("Confirm the new administrator password."),
                                   QStringLiteral("Error writing ") + s.SettingsFilePath};
        return shown() == expected ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << "the write failure alone is shown";
    EXPECT_EQ(t.readFile(QStringLiteral("TOLVANE.INI")), before) << "the old password stays in the file";
}

TEST_F(PasswordGateTest, ChangingTheEmployeePasswordKeepsTheAdministratorSignedIn)
{
    s.SettingsFilePath = t.path(QStringLiteral("TOLVANE.INI"));
    // A cancelled administrator prompt ends the command with the same message as a wrong password.
    t.ui.answerPassword(std::nullopt);
    ChangeEmployeePassword(t.program);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Enter the present main administrator password."),
                                    QStringLiteral("Administrator password is incorrect")}));

    for (const char* answer : {"Boss", "holiday", "holiday"})
        t.ui.answerPassword(QString::fromLatin1(answer));
    ChangeEmployeePassword(t.program);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Enter the present main administrator password."),
                                    QStringLiteral("Enter the new Employee password."),
                                    QStringLiteral("Confirm the new Employee password.")}));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("holiday"), s.VacationPassword));
    EXPECT_TRUE(t.fileExists(QStringLiteral("TOLVANE.INI")));
    // The administrator password typed for this command stays entered; the two employee entries do
    // not take its place.
    EXPECT_EQ(state.EnteredPassword, QStringLiteral("Boss"));

    // A cancel at the confirmation keeps the old employee password.
    const QString before = s.VacationPassword;
    t.ui.answerPassword(QStringLiteral("other"));
    t.ui.answerPassword(std::nullopt);
    ChangeEmployeePassword(t.program);
    shown();
    EXPECT_EQ(s.VacationPassword, before);
    EXPECT_EQ(state.EnteredPassword, QStringLiteral("Boss"));
}

TEST_F(PasswordGateTest, TheVacationPromptTakesOnlyTheVacationPassword)
{
    EXPECT_TRUE(CheckVacationPassWord(t.program)); // none set: no prompt
    EXPECT_TRUE(t.ui.nothingShown());

    s.VacationPassword = QStringLiteral("holiday");
    ASSERT_TRUE(gate({QStringLiteral("Boss")}));
    shown();
    const QString ask = QStringLiteral("Please enter employee password.");
    // The administrator password is refused here although it is the one entered in the gate, so
    // the prompt comes a second time for "holiday".
    t.ui.answerPassword(QStringLiteral("Boss"));
    t.ui.answerMessageBox(MessageResult::Ok);
    t.ui.answerPassword(QStringLiteral("holiday"));
    EXPECT_TRUE(CheckVacationPassWord(t.program));
    EXPECT_EQ(shown(), (QStringList{ask, Incorrect, ask}));
    EXPECT_EQ(state.EnteredPassword, QStringLiteral("Boss")); // still signed in
    EXPECT_TRUE(gate({}));

    t.ui.answerPassword(QStringLiteral("wrong"));
    t.ui.answerMessageBox(MessageResult::Cancel);
    EXPECT_FALSE(CheckVacationPassWord(t.program));
    t.ui.answerPassword(std::nullopt);
    EXPECT_FALSE(CheckVacationPassWord(t.program));
    // The first two texts come from the wrong entry and its cancelled message, the last from the
    // prompt that was cancelled directly.
    EXPECT_EQ(shown(), (QStringList{ask, Incorrect, ask}));
    EXPECT_EQ(state.EnteredPassword, QStringLiteral("Boss"));

    // Not signed in: the employee's answer stays entered.
    state.forgetEnteredPassword();
    t.ui.answerPassword(QStringLiteral("holiday"));
    EXPECT_TRUE(CheckVacationPassWord(t.program));
    shown();
    EXPECT_EQ(state.EnteredPassword, QStringLiteral("holiday"));
}

} // namespace
