/*
 * Runs the log reset command against a scripted user interface and checks the dialogs it shows
 * together with the files it leaves behind. The fixture prepares a settings file with a hashed
 * administrator password, a two-line log and a names file. Answers are queued before the command
 * starts, and the shown texts are taken afterwards, so each check covers the run just made. The
 * expected order is password, backup name, a replace question if the file exists, then the reset
 * question; an early refusal ends the sequence there.
 */
#include "admin/LogReset.h"

#include "platform/PasswordHash.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The lines end in CR LF and are compared byte for byte, so a copy that changed line ends or
// padding would fail.
const QByteArray logLines =
    "Berg, Anna          , 100-1001           , 03-04-2024, 08:00:00, Wok, Lok, Rok, 1, 2, 3\r\n"
    "Lind, Oskar         , 100-1002           , 03-04-2024, 09:00:00, Wok, Lok, Rok, 1, 2, 3\r\n";
const QString password = QStringLiteral("Please enter the Administrator password.");
const QString inputPrompt = QStringLiteral("Name of file to copy Log.txt to: ");
const QString resetQuestion = QStringLiteral("Reset the logging file Log.txt?");
const QString chooseAnother = QStringLiteral("Please choose another name.");

class LogResetTest : public testing::Test {
protected:
    LogResetTest()
    {
        // The hash goes into the settings file and is read back from it, so the program knows the
        // password before a test runs the command.
        t.writeSettings([](Settings& s) { s.AdminPassword = HashPassword(QStringLiteral("boss"), 1000); });
        ReadSettingsFile(t.program);
        t.writeFile(QStringLiteral("LOG.TXT"), logLines);
        t.writeFile(QStringLiteral("NAMES.TXT"), ReadTestData(QStringLiteral("admin/NAMES.TXT")));
    }

    // The command with the password given and the backup name answered.
    void run(const std::optional<QString>& backupName)
    {
        // A test may run the command several times. Dropping the password entered earlier makes
        // the prompt come again, which the expected texts rely on and which uses up the answer
        // queued next.
        t.program.passwords.forgetEnteredPassword();
        t.ui.answerPassword(QStringLiteral("boss"));
        t.ui.answerInput(backupName);
        ResetLogFileCommand(t.program);
    }

    // Lists plain files only, sorted by name, so the subdirectory a test creates does not appear
    // and two lists can be compared directly.
    QStringList files() const { return QDir(t.directoryPath()).entryList(QDir::Files, QDir::Name); }

    TestProgram t;
};

TEST_F(LogResetTest, TheProposedNameTakesACopyAndYesDeletesTheLog)
{
    t.ui.answerPassword(QStringLiteral("boss"));
    t.ui.answerInputWithDefault();
    t.ui.answerMessageBox(MessageResult::Yes);
    ResetLogFileCommand(t.program);
    const std::vector<ScriptedUserInterface::Shown> shown = t.ui.takeShown();
    // Entry 0 is the password prompt, so the name prompt is entry 1 and the reset question entry
    // 2. The assertion stops the test before a shorter list is indexed.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, inputPrompt);
    EXPECT_EQ(shown[1].caption, QStringLiteral("Name of Log.txt backup file"));
    EXPECT_EQ(shown[1].defaultText, QStringLiteral("LOG2.TXT"));
    EXPECT_EQ(shown[2].text, resetQuestion);
    EXPECT_EQ(t.readFile(QStringLiteral("LOG2.TXT")), logLines);
    EXPECT_FALSE(t.fileExists(QStringLiteral("LOG.TXT")));
}

TEST_F(LogResetTest, NoKeepsTheLogBesideItsCopyInCapitals)
{
    t.ui.answerMessageBox(MessageResult::No);
    run(QStringLiteral("before-reset.txt"));
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{password, inputPrompt, resetQuestion}));
    // The name was typed in small letters, but a new backup file is created in capitals.
    EXPECT_EQ(t.readFile(QStringLiteral("BEFORE-RESET.TXT")), logLines);
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), logLines);
}

TEST_F(LogResetTest, TheLogAndTheProgramsDataFilesAreRefusedAsBackupNames)
{
    QDir(t.directoryPath()).mkdir(QStringLiteral("sub"));
    // The link gives the log a second name in another directory, so comparing file names alone
    // would not recognise it as the log.
    ASSERT_TRUE(QFile::link(t.path(QStringLiteral("LOG.TXT")), t.path(QStringLiteral("sub/link.txt"))));
    const QStringList before = files();
    const QByteArray names = t.readFile(QStringLiteral("NAMES.TXT"));
    // Each answer must be refused: no name at all, the log in other capitals or by a detour
    // (sub/../Log.Txt leads back to LOG.TXT), the link, and data files, the last one written with
    // backslashes.
    const std::optional<QString> answers[] = {
        std::nullopt, // Cancel
        QString(),
        QStringLiteral("log.txt"),
        t.path(QStringLiteral("sub/../Log.Txt")),
        t.path(QStringLiteral("sub/link.txt")),
        QStringLiteral("names.txt"),
        QStringLiteral("Tolvane.ini"),
        QStringLiteral("NameBakRot3.txt"),
        QStringLiteral("genreports.txt"),
        QStringLiteral("sub\\..\\NetList.txt"),
    };
    // No message box answer is queued, because a refused name must end the command with a notice
    // and without a question.
    for (const std::optional<QString>& answer : answers) {
        run(answer);
        EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{password, inputPrompt, chooseAnother}))
            << answer.value_or(QStringLiteral("(cancel)")).toStdString();
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), logLines);
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), names);
}

TEST_F(LogResetTest, AnExistingFileIsReplacedOnlyAfterAQuestion)
{
    t.writeFile(QStringLiteral("old.txt"), "kept\r\n");
    t.ui.answerMessageBox(MessageResult::No);
    run(QStringLiteral("old.txt"));
    const QString replace = t.path(QStringLiteral("old.txt")) + QStringLiteral(" already exists.  Replace it?");
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{password, inputPrompt, replace}));
    EXPECT_EQ(t.readFile(QStringLiteral("old.txt")), "kept\r\n");

    // The first Yes answers the replace question and the second the reset question, so their order
    // matters.
    t.ui.answerMessageBox(MessageResult::Yes);
    t.ui.answerMessageBox(MessageResult::Yes);
    run(QStringLiteral("old.txt"));
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{password, inputPrompt, replace, resetQuestion}));
    EXPECT_EQ(t.readFile(QStringLiteral("old.txt")), logLines);
    EXPECT_FALSE(t.fileExists(QStringLiteral("LOG.TXT")));
    // An existing file is overwritten under its own spelling; capitals are not applied here, or
    // OLD.TXT would appear beside old.txt.
    EXPECT_FALSE(t.fileExists(QStringLiteral("OLD.TXT")));
}

// The name is still asked for, but the failed copy must stop the command before the reset question
// and leave no empty backup behind.
TEST_F(LogResetTest, AMissingLogIsNotCopiedAndNotReset)
{
    QFile::remove(t.path(QStringLiteral("LOG.TXT")));
    run(QStringLiteral("LOG2.TXT"));
    EXPECT_EQ(
        t.ui.takeShownTexts(),
        (QStringList{password, inputPrompt,
                     QStringLiteral(" The log file was not copied due to an error, so the file will not be reset.")}));
    EXPECT_FALSE(t.fileExists(QStringLiteral("LOG2.TXT")));
}

TEST_F(LogResetTest, ACancelledGateAsksNothingMore)
{
    // No value stands for Cancel. Nothing else is queued, as the command has to stop at the
    // password prompt.
    t.ui.answerPassword(std::nullopt);
    ResetLogFileCommand(t.program);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{password});
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), logLines);
}

} // namespace
