/*
 * Checks the log repair through the menu command, with its password gate and question, and through
 * the window alone. The log starts with two entries in the wrong order, and the test moves the
 * clock by hand to start the work. WhenModalOpens has to be called before the window is opened,
 * because the opening call returns only once the window has closed. Afterwards the log must hold
 * either the sorted entries or exactly its first bytes.
 */
#include "admin/forms/LogRepairForm.h"

#include "platform/PasswordHash.h"
#include "support/ModalWindows.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The two entries differ in time by an hour on the same day, so their right order depends on the
// time field.
const QByteArray early = "Berg, Anna          , 100-1001           , 03-04-2024, 08:00:00, Wok, Lok, Rok, 1, 2, 3\r\n";
const QByteArray late = "Lind, Oskar         , 100-1002           , 03-04-2024, 09:00:00, Wok, Lok, Rok, 1, 2, 3\r\n";
const QString question = QStringLiteral(
    "This will repair the log.txt file.  It will place the entries in correct chronological order and remove "
    "duplicat entries.  You should back it up first.  Procede?");

class LogRepairFormTest : public testing::Test {
protected:
    LogRepairFormTest()
    {
        // Set straight in memory; no settings file is read here before the gate compares the
        // password.
        s.AdminPassword = HashPassword(QStringLiteral("boss"), 1000);
        s.LogFilePath = t.path(QStringLiteral("LOG.TXT"));
        t.writeFile(QStringLiteral("LOG.TXT"), late + early);
    }

    TestProgram t;
    Settings& s = t.program.settings;
};

TEST_F(LogRepairFormTest, TheCommandAsksThenRepairsInItsWindowWhichClosesItself)
{
    t.ui.answerPassword(QStringLiteral("boss"));
    t.ui.answerMessageBox(MessageResult::Yes);
    // Shows that the callback ran; otherwise its checks could be skipped unnoticed.
    bool ran = false;
    WhenModalOpens<LogRepairForm>([&](LogRepairForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Repair log file"));
        EXPECT_EQ(form.FileLabel->text(), s.LogFilePath);
        // The work starts at 200 on the test clock: at 199 the log is untouched, and the one step
        // more carries the repair through to 100 percent.
        t.clock.advance(199);
        EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), late + early);
        t.clock.advance(1);
        ran = true;
        EXPECT_EQ(form.ProgressBar1->value(), 100);
        EXPECT_EQ(form.PercentLabel->text(), QStringLiteral(" 100 % complete"));
    });
    RepairLogFileCommand(t.program);
    EXPECT_TRUE(ran);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), early + late);
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{QStringLiteral("Please enter the Administrator password."), question}));
}

TEST_F(LogRepairFormTest, NoAtTheQuestionOrACancelledGateLeavesTheLog)
{
    // A cancelled gate ends the command before its question, so just the password text is shown.
    t.ui.answerPassword(std::nullopt);
    RepairLogFileCommand(t.program);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Please enter the Administrator password.")});
    t.ui.answerPassword(QStringLiteral("boss"));
    t.ui.answerMessageBox(MessageResult::No);
    RepairLogFileCommand(t.program);
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{QStringLiteral("Please enter the Administrator password."), question}));
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), late + early);
}

TEST_F(LogRepairFormTest, CancelDuringTheRepairClosesTheWindowAndLeavesTheLog)
{
    WhenModalOpens<LogRepairForm>([&](LogRepairForm& form) {
        // Cancel pressed as soon as the work shows its first progress.
        QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&] { form.CancelBut->click(); });
        // The progress signals arrive within this call, so the click above cancels while the work
        // is under way.
        t.clock.advance(200);
    });
    // Opens the window directly, without the gate and the question, so no answers are queued.
    EXPECT_EQ(ShowLogRepairWindow(t.program).end, LogRepairOutcome::End::Cancelled);
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), late + early);
    EXPECT_TRUE(t.ui.nothingShown());
}

// At " 100 % complete" the log has been replaced: Cancel is no longer offered,
// and Escape then changes nothing.
TEST_F(LogRepairFormTest, AtTheEndCancelIsDisabledAndEscapeLeavesTheRepairDone)
{
    bool atTheEnd = false;
    WhenModalOpens<LogRepairForm>([&](LogRepairForm& form) {
        QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int value) {
            if (value != 100)
                return;
            atTheEnd = true;
            EXPECT_FALSE(form.CancelBut->isEnabled());
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Delivered at once from inside the progress signal, before the window has closed
            // itself.
            QApplication::sendEvent(&form, &escape);
        });
        t.clock.advance(200);
    });
    EXPECT_EQ(ShowLogRepairWindow(t.program).end, LogRepairOutcome::End::Repaired);
    // Without this the test would also pass if the progress never reached 100.
    EXPECT_TRUE(atTheEnd);
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), early + late);
}

TEST_F(LogRepairFormTest, CancelBeforeTheRepairClosesTheWindow)
{
    WhenModalOpens<LogRepairForm>([&](LogRepairForm& form) { form.CancelBut->click(); });
    EXPECT_EQ(ShowLogRepairWindow(t.program).end, LogRepairOutcome::End::Cancelled);
    // Goes well past the start at 200, to show that closing the window left no repair waiting to
    // run.
    t.clock.advance(1000);
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), late + early);
}

} // namespace
