/*
 * Drives the scheduler window through its button handlers and widgets, on a TestProgram with its
 * own directory, a clock set by hand and recorded messages and launches. SetUp writes the
 * schedule; load() then writes the settings, reads them and creates the window, so a fixture test
 * must call load() before it uses the window. The results are read from the enabled buttons, the
 * text in the box, the scheduler's timer and the files. The last test stands apart and opens the
 * window on a demo directory.
 */
#include "scheduler/forms/AutoFrm.h"

#include "mainwindow/DemoProgramDirectory.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The clock starts on this day at 9:00. The fixture's Monday 8:00 task is therefore past its time,
// but its last run of 12/14/26 08:00 marks it as done for today.
const QDate Monday(2026, 12, 14);

// Filled by position both in states() and in the expected values, so a new member must take the
// same place in all of them. The last one is the edit box, not a button.
struct ButtonStates {
    bool start, pause, save, undo, clear, edit;
    bool operator==(const ButtonStates&) const = default;
};

class SchedulerWindow : public testing::Test {
protected:
    void SetUp() override
    {
        t.clock.setNow(QDateTime(Monday, QTime(9, 0)));
        t.writeFile(QStringLiteral("GENREPORTS.TXT"), schedule);
        t.writeFile(QStringLiteral("M1Task.BAT"), "true\n");
    }
    // autoStart is -1 for on and 0 for off. attachments is a sum of bits: 2 is the CSV file, and 5
    // is the body and the text file together.
    void load(qint16 autoStart = 0, qint16 attachments = 5)
    {
        t.writeSettings([&](Settings& s) {
            s.AutoStartEmailServer = autoStart;
            s.EmailAttachments = attachments;
        });
        // The window is built after this, so that Form_Load finds the settings just written.
        ReadSettingsFile(t.program);
        window = std::make_unique<AutoFrm>(t.program, scheduler);
        window->Form_Load();
    }
    ButtonStates states() const
    {
        return {window->StartBut->isEnabled(), window->PauseBut->isEnabled(), window->SaveBut->isEnabled(),
                window->UndoBut->isEnabled(),  window->ClearBut->isEnabled(), window->GenEdit->isEnabled()};
    }
    // The setting as the file holds it now.
    qint16 writtenAutoStart()
    {
        // A second program reads a copy of the file, so the value comes from what was written and
        // the settings held by t stay as they are.
        TestProgram reader;
        reader.writeFile(QStringLiteral("TOLVANE.INI"), t.readFile(QStringLiteral("TOLVANE.INI")));
        ReadSettingsFile(reader.program);
        return reader.program.settings.AutoStartEmailServer;
    }
    void type(const QString& text) { window->GenEdit->appendPlainText(text); }

    const QByteArray schedule = "; shift reports\r\nmo 8:00 m1 all no 12/14/26 08:00\r\n";
    // The order matters: the scheduler is built on t and the window on both, and they are
    // destroyed in reverse, the window first.
    TestProgram t;
    ReportScheduler scheduler{t.program};
    std::unique_ptr<AutoFrm> window;
};

TEST_F(SchedulerWindow, LoadsTheScheduleAndTheAttachmentChoices)
{
    load(0, 5);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Automatically generate and email reports"));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window->size(), QSize(588, 400));
    EXPECT_TRUE(window->AttachBodyCheck->isChecked());
    EXPECT_FALSE(window->AttachCsvFileCheck->isChecked());
    EXPECT_TRUE(window->AttachTxtFileCheck->isChecked());
    // The box shows the schedule in its fixed columns, not as the file has it, yet this rewriting
    // does not count as a change: Save and Undo stay disabled until something is typed.
    EXPECT_EQ(
        window->GenEdit->toPlainText(),
        QStringLiteral("; shift reports\nMo             08:00 M1Task      all      no            12/14/26 08:00\n"));
    EXPECT_EQ(states(), (ButtonStates{true, false, false, false, true, true}));
    EXPECT_FALSE(window->isScheduleChanged());
    EXPECT_FALSE(window->scheduler().Timer1().isEnabled());
    type(QStringLiteral("; more"));
    EXPECT_EQ(states(), (ButtonStates{true, false, true, true, true, true}));
}

TEST_F(SchedulerWindow, StartDropsUnsavedEditsAndRunsUntilPaused)
{
    load();
    type(QStringLiteral("tu 7:00 m1"));
    // The answer has to be queued before the click, which asks its question before it returns.
    t.ui.answerMessageBox(MessageResult::No);
    window->StartBut_Click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Save schedule changes?"});
    EXPECT_FALSE(window->GenEdit->toPlainText().contains(QStringLiteral("Tu ")));
    EXPECT_EQ(t.readFile(QStringLiteral("GENREPORTS.TXT")), schedule);
    EXPECT_EQ(states(), (ButtonStates{false, true, false, false, false, false}));
    EXPECT_TRUE(window->scheduler().Timer1().isEnabled());
    EXPECT_EQ(writtenAutoStart(), -1);

    window->PauseBut_Click();
    // Save and Undo are enabled although nothing was typed since the start, because the text that
    // Start put into the box counts as a change.
    EXPECT_EQ(states(), (ButtonStates{true, false, true, true, true, true}));
    EXPECT_FALSE(window->scheduler().Timer1().isEnabled());
    EXPECT_EQ(window->scheduler().SchedulerStopped, -1);
    EXPECT_EQ(writtenAutoStart(), 0);
}

TEST_F(SchedulerWindow, ClearedTimesSavedAtStartLetTodaysTasksRunAgain)
{
    load();
    t.ui.answerMessageBox(MessageResult::Yes);
    window->ClearBut_Click();
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"Are you sure you want to clear all the Last executed times to rerun all of todays tasks?"});
    EXPECT_FALSE(window->GenEdit->toPlainText().contains(QStringLiteral("12/14/26")));
    // Clearing changes only the box. The file keeps the old times until the save that Start offers
    // below.
    EXPECT_EQ(t.readFile(QStringLiteral("GENREPORTS.TXT")), schedule);
    t.ui.answerMessageBox(MessageResult::Yes);
    window->StartBut_Click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Save schedule changes?"});
    t.clock.advance(1000);
    ASSERT_EQ(t.processes.launches().size(), 1u);
    // The new time is that of the run, 09:00, not the 8:00 the task was set for.
    EXPECT_TRUE(t.readFile(QStringLiteral("GENREPORTS.TXT")).contains("12/14/26 09:00"));
}

TEST_F(SchedulerWindow, UndoStepsBackOneTextAtATimeAtMost62Times)
{
    load();
    const QString loaded = window->GenEdit->toPlainText();
    // More edits than can be undone, so that the limit is reached: 70 against 62.
    for (int edit = 1; edit <= 70; ++edit)
        window->setScheduleText(loaded + QStringLiteral("; edit %1").arg(edit));
    int steps = 0;
    // The bound on the presses ends the loop even if Undo were never disabled.
    for (int press = 0; press < 200 && window->UndoBut->isEnabled(); ++press) {
        const QString before = window->GenEdit->toPlainText();
        window->UndoBut_Click();
        // A press that leaves the text as it was is not counted as a step. The first step shows
        // edit 69 and the 62nd edit 8, so the loaded text is not reached again.
        if (window->GenEdit->toPlainText() != before) {
            ++steps;
            EXPECT_EQ(window->GenEdit->toPlainText(), loaded + QStringLiteral("; edit %1").arg(70 - steps));
        }
    }
    EXPECT_EQ(steps, 62);
    EXPECT_FALSE(window->UndoBut->isEnabled());
}

TEST_F(SchedulerWindow, EachAttachmentCheckBoxIsWrittenAtOnce)
{
    load(0, 7);
    window->AttachBodyCheck->click();
    window->AttachCsvFileCheck->click();
    window->AttachTxtFileCheck->click();
    EXPECT_EQ(t.program.settings.EmailAttachments, 0);
    // The line break in front makes sure the whole number is 0 and not the end of a longer one.
    EXPECT_TRUE(t.readFile(QStringLiteral("TOLVANE.INI")).contains("\n0, Attachments email server"));
    window->AttachCsvFileCheck->click();
    EXPECT_EQ(t.program.settings.EmailAttachments, 2);
}

TEST_F(SchedulerWindow, StartsItselfWhenLeftRunningAndCancelEndsIt)
{
    // With the setting at -1, Form_Load starts the scheduler without a click.
    load(-1);
    EXPECT_EQ(states(), (ButtonStates{false, true, false, false, false, false}));
    EXPECT_TRUE(window->scheduler().Timer1().isEnabled());
    window->show();
    // The schedule rebuilt by Start counts as a change.
    t.ui.answerMessageBox(MessageResult::No);
    window->CancelBut_Click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Save schedule changes?"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->scheduler().Timer1().isEnabled());
    // Cancel also clears the setting, in memory and in the file, so the next load does not start
    // the scheduler by itself.
    EXPECT_EQ(t.program.settings.AutoStartEmailServer, 0);
    EXPECT_EQ(writtenAutoStart(), 0);
    // Closing it any other way is refused: it has no close box.
    window->show();
    window->close();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SchedulerWindow, HelpShowsItsFileOrSaysItIsMissing)
{
    load();
    window->HelpBut_Click();
    // SetUp writes no help file, so the click ends in the message.
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{" Error opening " + t.program.settings.AutoGenHelpFile});
}

// A first run's demo directory: the scheduler window opens on its schedule and
// Cancel closes it, neither complaining of a missing file.
TEST(SchedulerWindowInTheDemo, OpensAndCancelsWithoutAnError)
{
    TestProgram t;
    // Must come before the settings are read, since it puts the files of the demo in place.
    ASSERT_TRUE(MakeDemoProgramDirectoryIfEmpty(t.program));
    ReadSettingsFile(t.program);
    ReportScheduler scheduler(t.program);
    AutoFrm window(t.program, scheduler);
    window.Form_Load();
    // Checked here and again after Cancel, so that a message can be traced to the opening or to
    // the closing.
    EXPECT_TRUE(t.ui.nothingShown()) << t.ui.takeShownTexts().join(u'|').toStdString();
    EXPECT_TRUE(window.GenEdit->toPlainText().startsWith(u';'));
    window.CancelBut_Click();
    EXPECT_TRUE(t.ui.nothingShown()) << t.ui.takeShownTexts().join(u'|').toStdString();
}

} // namespace
