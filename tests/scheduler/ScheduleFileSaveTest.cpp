// The save of GENREPORTS.TXT as the other writers are tried: under a file-size
// limit, as on a full disk, and killed in the middle of its saves.
#include "scheduler/ReportScheduler.h"

#include "mainwindow/MainScreenFocus.h"
#include "settings/StaleTemporaryFiles.h"
#include "support/ChildJobs.h"
#include "support/FileSizeLimit.h"
#include "support/TestProgram.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The scheduler window with its box, standing in for the main window too.
class ScheduleBox final : public SchedulerWindowHost,
                          public MainScreenFocus {
public:
    QString scheduleText() const override { return text; }
    void setScheduleText(const QString& newText) override { text = newText; }
    void scheduleSaved() override { ++saves; }
    void setWindowBusy(bool) override {}
    void schedulerStopped() override {}
    bool isEntryBoxVisible() const override { return false; }
    void focusMainWindow() override {}
    void focusEntryBox() override {}
    bool showLogSortWindow() override { return false; }

    QString text;
    int saves = 0;
};

// A schedule of many tasks, one kind or the other, as the box holds it and as the file then holds it.
QString Schedule(const char* report)
{
    QString text = QStringLiteral("; schedule of %1 tasks\r\n").arg(QLatin1String(report));
    for (int task = 0; task < 1000; ++task)
        text += QStringLiteral("MoTuWeThFr     07:%1 %2 PROD%3 a@b.example\r\n")
                    .arg(task % 60, 2, 10, QLatin1Char('0'))
                    .arg(QString::fromLatin1(report).leftJustified(12))
                    .arg(task);
    return text;
}

// The file holds the box's text and one more line end.
QByteArray Saved(const QString& text)
{
    return text.toLatin1() + "\r\n";
}

// "<program directory>": saves the two schedules by turns until killed.
int SaveByTurns(const QString& directory)
{
    TestProgram t;
    t.program.settings.AutoGenFile = directory + QStringLiteral("/GENREPORTS.TXT");
    ScheduleBox box;
    ReportScheduler scheduler(t.program);
    scheduler.attachWindow(&box);
    scheduler.attachMainScreen(&box);
    for (int save = 0;; ++save) {
        box.text = Schedule(save % 2 ? "Monthly" : "Exception");
        scheduler.SaveAutoGenFile();
        if (!t.ui.takeShownTexts().isEmpty())
            return 3;
        if (save == 0)
            QFile(directory + QStringLiteral("/started")).open(QIODevice::WriteOnly);
    }
}

const bool saveRegistered = RegisterChildJob("save-schedule-by-turns", &SaveByTurns);

TEST(ScheduleFileSave, ASaveCutByAFileSizeLimitKeepsTheFileAndLeavesNoTemporary)
{
    TestProgram t;
    t.program.settings.AutoGenFile = t.path(QStringLiteral("GENREPORTS.TXT"));
    const QByteArray before = Saved(Schedule("Daily"));
    t.writeFile(QStringLiteral("GENREPORTS.TXT"), before);
    ScheduleBox box;
    ReportScheduler scheduler(t.program);
    scheduler.attachWindow(&box);
    scheduler.attachMainScreen(&box);
    box.text = Schedule("Monthly") + Schedule("Vacation");
    const int result = RunWithFileSizeLimit(before.size(), [&] {
        scheduler.SaveAutoGenFile();
        const std::vector<ScriptedUserInterface::Shown> shown = t.ui.takeShown();
        if (box.saves != 0)
            return 1;
        return shown.size() == 1 && shown[0].kind == ScriptedUserInterface::Shown::Kind::MessageBox
                       && shown[0].text.startsWith(QStringLiteral(" Error saving ") + t.program.settings.AutoGenFile
                                                   + QStringLiteral("  "))
                   ? 0
                   : 2;
    });
    EXPECT_EQ(result, 0) << "1: told the box it was saved, 2: not the message of a failed save";
    EXPECT_EQ(t.readFile(QStringLiteral("GENREPORTS.TXT")), before);
    EXPECT_EQ(t.replacementTemporaries(), QStringList());

    // Within the limit it is saved as the box shows it.
    box.text = Schedule("Monthly");
    EXPECT_EQ(RunWithFileSizeLimit(before.size() + 100,
                                   [&] {
                                       scheduler.SaveAutoGenFile();
                                       return t.ui.takeShownTexts().isEmpty() ? 0 : 1;
                                   }),
              0);
    EXPECT_EQ(t.readFile(QStringLiteral("GENREPORTS.TXT")), Saved(Schedule("Monthly")));
}

// Killed at any moment of its saves, the writer leaves one schedule or the other,
// whole; a temporary file it left goes at the next start.
TEST(ScheduleFileSave, AKilledSaveLeavesOneScheduleWholeAndItsLeftoverGoesAtTheNextStart)
{
    const QByteArray one = Saved(Schedule("Exception"));
    const QByteArray other = Saved(Schedule("Monthly"));
    for (int kill = 0; kill < 8; ++kill) {
        SCOPED_TRACE(kill);
        TestProgram t;
        QProcess writer;
        StartChildJob(writer, "save-schedule-by-turns", t.directoryPath());
        while (!t.fileExists(QStringLiteral("started")) && !writer.waitForFinished(0)) {}
        // A few more saves, then the kill at a moment of no relation to them.
        for (int look = QRandomGenerator::global()->bounded(20000); look > 0 && !writer.waitForFinished(0); --look)
            QFileInfo(t.path(QStringLiteral("GENREPORTS.TXT"))).lastModified();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished());
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "the writer ended by itself";

        const QByteArray saved = t.readFile(QStringLiteral("GENREPORTS.TXT"));
        EXPECT_TRUE(saved == one || saved == other) << saved.left(80).toStdString();
        for (const QString& name : t.replacementTemporaries()) {
            QFile left(t.path(name));
            ASSERT_TRUE(left.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                left.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        t.program.settings.AutoGenFile = t.path(QStringLiteral("GENREPORTS.TXT"));
        RemoveAllStaleTemporaryFiles(t.program);
        EXPECT_EQ(t.replacementTemporaries(), QStringList());
        EXPECT_EQ(t.readFile(QStringLiteral("GENREPORTS.TXT")), saved);
    }
}

} // namespace
