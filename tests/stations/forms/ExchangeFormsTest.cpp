/*
 * Runs the log sort and name combining windows against files in a test directory, with a clock
 * that moves only when a test advances it. The commands block while their window is open, so the
 * checks made during a run sit in a handler registered with WhenModalOpens before the command is
 * called. The handler advances the clock to start the run, reads the labels and returns; what the
 * run left on disk and in the program is checked afterwards. The fixture sets up one station
 * directory, st, and lists it in NetList.txt.
 */
#include "stations/forms/LogSortForm.h"
#include "stations/forms/NamesForm.h"

#include "support/ModalWindows.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The two records differ in name, number and time. The one at 08:00:00 belongs before the one at
// 09:00:00, which is the order the sorted log is checked for.
const QByteArray line8 = "Berg, Anna          , 100-1001           , 03-04-2024, 08:00:00, Wok, Lok, Rok, 1, 2, 3\r\n";
const QByteArray line9 = "Lind, Oskar         , 100-1002           , 03-04-2024, 09:00:00, Wok, Lok, Rok, 1, 2, 3\r\n";

class ExchangeForms : public ::testing::Test {
protected:
    ExchangeForms()
    {
        QDir(t.directoryPath()).mkpath(QStringLiteral("st"));
        t.writeFile(QStringLiteral("st/Other.txt"), "x");
        t.writeFile(QStringLiteral("NetList.txt"), t.path(QStringLiteral("st")).toUtf8() + "\r\n");
        Settings& s = t.program.settings;
        s.NamesDirectory = t.directoryPath();
        // The file name is appended with no separator between, so the directory path has to end
        // with one.
        s.NamesFilePath = s.NamesDirectory + QStringLiteral("NAMES.TXT");
    }
    TestProgram t;
};

TEST_F(ExchangeForms, TheLogSortWindowRunsHalfASecondAfterItOpensAndClosesItself)
{
    // The main log has one line and the station's has two, and line9 is in both. Three lines go
    // in, one is a duplicate, and two come out.
    t.writeFile(QStringLiteral("log.txt"), line9);
    t.writeFile(QStringLiteral("st/Log.txt"), line8 + line9);
    // Queued ahead because the command asks before it opens the window.
    t.ui.answerMessageBox(MessageResult::Yes);
    // Set inside the handler and checked at the end: if the window never opened, the expectations
    // in the handler would be skipped and the test would pass without them.
    bool ran = false;
    WhenModalOpens<LogSortForm>([&](LogSortForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Log Sort"));
        EXPECT_FALSE(form.Command1->isEnabled());
        EXPECT_TRUE(form.DuplicateLab->isHidden());
        // Stopping at 499 ms and then adding 1 pins the start to exactly half a second.
        t.clock.advance(499);
        EXPECT_TRUE(form.Label4->text().isEmpty());
        t.clock.advance(1);
        ran = true;
        EXPECT_EQ(form.Label4->text(), t.path(QStringLiteral("log1.txt")));
        EXPECT_EQ(form.Label5->text(), t.path(QStringLiteral("st/LogSortClaimed.txt")));
        EXPECT_EQ(QStringList({form.Label11->text(), form.Label12->text(), form.Label13->text()}),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2")}));
        EXPECT_FALSE(form.DuplicateLab->isHidden());
        EXPECT_FALSE(form.Command1->isEnabled());
    });
    RunLogSortCommand(t.program);
    EXPECT_TRUE(ran);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // line8 comes first although it was found only in the station's log, and line9 appears once.
    EXPECT_EQ(t.readFile(QStringLiteral("log.txt")), line8 + line9);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{QStringLiteral("Run LogSort to combine and sort all the log.txt files?")});
}

TEST_F(ExchangeForms, CancelBeforeTheRunClosesTheLogSortWindowAndLeavesEveryFile)
{
    t.writeFile(QStringLiteral("st/Log.txt"), line8);
    // The clock is never advanced here, so the click comes before the run could start.
    // ShowLogSortWindow opens the window without the question, and no answer is queued.
    WhenModalOpens<LogSortForm>([&](LogSortForm& form) { form.CancelBut->click(); });
    EXPECT_TRUE(ShowLogSortWindow(t.program).cancelled);
    EXPECT_EQ(t.readFile(QStringLiteral("st/Log.txt")), line8);
    EXPECT_FALSE(t.fileExists(QStringLiteral("log.txt")));
}

TEST_F(ExchangeForms, TheNamesWindowRunsShowsItsCountsAndClosesTwoSecondsLaterAndTheTableIsReloaded)
{
    const QString attendance(372, u'A');
    // Builds one record of the names file. Only the name, the number and the last field vary; the
    // long attendance field and the rest are the same for both people.
    const auto line = [&](const char* name, const char* id, const char* flag) {
        return (QLatin1String(name) + QStringLiteral(", ") + QLatin1String(id)
                + QStringLiteral(", .075, 10.00, .050, 100.00, -1, 0, A, 03/04/2024, 03/04/2024, 1, 12/31/2026, ")
                + attendance + QStringLiteral(", 0, , ") + QLatin1String(flag) + QStringLiteral("\r\n"))
            .toUtf8();
    };
    t.writeFile(QStringLiteral("NAMES.TXT"), "# names\r\n" + line("Berg, Anna", "1-1", "0"));
    {
        // Append mode opens the file for writing without emptying it, and setFileTime needs an
        // open file. Moving the time back a day leaves the station's file, written next, clearly
        // newer. The braces close the file before the window reads it.
        QFile server(t.path(QStringLiteral("NAMES.TXT")));
        ASSERT_TRUE(server.open(QIODevice::Append));
        ASSERT_TRUE(server.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    t.writeFile(QStringLiteral("st/Names.txt"), "# names\r\n" + line("Lind, Oskar", "1-2", "1"));
    bool closedItself = false;
    WhenModalOpens<NamesForm>([&](NamesForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Combine Name Information"));
        t.clock.advance(50);
        EXPECT_TRUE(form.finished());
        EXPECT_EQ(form.StatusLabel->text(), QStringLiteral("Done."));
        EXPECT_EQ(form.FileLabel->text(), t.path(QStringLiteral("st/Names.txt")));
        // The heading line that starts with # isn't counted: the station's file has two lines but
        // one record. The output count of 2 is that record and the one already in NAMES.TXT.
        EXPECT_EQ(form.LinesLabel->text(), QStringLiteral("1"));
        EXPECT_EQ(form.OutLinesLabel->text(), QStringLiteral("2"));
        EXPECT_TRUE(form.isVisible());
        // The window is still visible after the run, and closes only when another 2000 ms have
        // passed. The result is kept in a flag so that it can be checked once the command has
        // returned.
        t.clock.advance(2000);
        closedItself = !form.isVisible();
    });
    GetNamesCommand(t.program);
    EXPECT_TRUE(closedItself);
    EXPECT_FALSE(t.ui.busy());
    // The combined file has been read back into the program. Index 1 is the second employee, whose
    // last name is the part before the comma.
    ASSERT_EQ(t.program.employees.EmployeeCount, 2);
    EXPECT_EQ(t.program.employees[1].EmployeeLastName, QStringLiteral("Lind"));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(ExchangeForms, OkBeforeTheRunClosesTheNamesWindowAndNothingRuns)
{
    const QByteArray before = "# names\r\nBerg, Anna, 1-1\r\n";
    t.writeFile(QStringLiteral("NAMES.TXT"), before);
    // Shown without blocking, so the test can click and advance the clock itself.
    NamesForm form(t.program);
    form.show();
    form.OkBut->click();
    EXPECT_FALSE(form.isVisible());
    // The same 50 ms that start a run in the test above pass here with no effect, so closing the
    // window has also stopped the pending start.
    t.clock.advance(50);
    EXPECT_FALSE(form.finished());
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), before);
}

} // namespace
