#include "reports/ReportViewer.h"

#include "platform/qt/QtProcessLauncher.h"
#include "reports/ReportFixture.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using ReportViewer = ReportFixture;

namespace {

// The test's program with the real process launcher, for the outside viewer.
struct RealLaunches {
    RealLaunches(TestProgram& fixture, const Settings& settings)
        : program{PlatformServices{fixture.clock, fixture.ui, fixture.serialPorts, fixture.system, fixture.database,
                                   fixture.printer, fixture.instances, launcher, fixture.mail},
                  fixture.directoryPath()},
          test(fixture)
    {
        program.settings = settings;
    }
    // A viewer of the program directory, a shell script, becomes AltViewerPath.
    void writeViewer(const QString& name, const char* script)
    {
        program.settings.AltViewerPath = test.path(name);
        test.writeFile(name, script);
        QFile::setPermissions(program.settings.AltViewerPath, QFile::ReadOwner | QFile::ExeOwner);
    }

    QtProcessLauncher launcher;
    Program program;
    TestProgram& test;
};

} // namespace

TEST_F(ReportViewer, PrintViaMacroIsOfferedOnlyForANamedMacroInTheProgramDirectory)
{
    ASSERT_TRUE(QDir(test.directoryPath()).mkdir(QStringLiteral("Folder.bat")));
    test.writeFile(QStringLiteral("except.BAT"), "lpr EXCEPT.TXT\n");
    struct Case {
        const char* macro;
        bool offered;
    };
    const Case cases[] = {
        {"", false},
        {"Report.bat", false}, // no such file
        {"Folder.bat", false}, // not a file
        {"Except.bat", true},  // names are matched without regard to case
    };
    for (const Case& c : cases) {
        program.settings.PrintMacroName = QString::fromLatin1(c.macro);
        EXPECT_EQ(LoadViewer(program), c.offered) << c.macro;
    }

    StartPrintMacro(program);
    ASSERT_EQ(test.processes.launches().size(), 1u);
    const auto& launch = test.processes.launches()[0];
    EXPECT_EQ(launch.program, QStringLiteral("/bin/sh"));
    EXPECT_EQ(launch.arguments, QStringList{test.path(QStringLiteral("except.BAT"))});
    EXPECT_EQ(QDir(launch.workingDirectory), QDir(test.directoryPath()));

    // A macro that fails to start is ignored without a word.
    test.processes.failStarts(true);
    StartPrintMacro(program);
    EXPECT_TRUE(test.ui.nothingShown());
}

TEST_F(ReportViewer, AnOutsideViewerThatIsNoProgramIsReported)
{
    RealLaunches real(test, program.settings);
    Program& realLaunches = real.program;
    realLaunches.settings.AltViewerPath = test.path(QStringLiteral("no viewer here"));
    EXPECT_FALSE(StartOutsideViewer(realLaunches, program.settings.LogFilePath));
    EXPECT_EQ(test.ui.takeShownTexts(),
              QStringList{QStringLiteral(" Could not find %1. Please check the path of the alternate viewer in the Setup "
                                         "General Configuration window.")
                              .arg(realLaunches.settings.AltViewerPath)});

    // A program whose path has blanks in it starts: the path is no shell line.
    ASSERT_TRUE(QDir(test.directoryPath()).mkdir(QStringLiteral("text viewers")));
    real.writeViewer(QStringLiteral("text viewers/view"), "#!/bin/sh\nexit 0\n");
    EXPECT_TRUE(StartOutsideViewer(realLaunches, program.settings.LogFilePath));
    EXPECT_TRUE(test.ui.nothingShown());
}

// A viewer that starts and then fails (xdg-open without a desktop ends with 4)
// is told once it has ended, with the setting that names it.
TEST_F(ReportViewer, AnOutsideViewerThatEndsWithAnErrorIsReportedWithItsSetting)
{
    program.settings.AltViewerPath = QStringLiteral("/usr/bin/xdg-open");
    const QString told =
        QStringLiteral(" The outside viewer /usr/bin/xdg-open %1, so the file may not be shown.  Name a text viewer "
                       "that works on this computer in the line \"Alternative text file viewer path\" of "
                       "TOLVANE.INI, or in \"Alt. viewer program\" of the Setup General Configuration window.");
    struct Case {
        const char* name;
        ProgramEnd end;
        QStringList shown;
    };
    const Case cases[] = {
        {"ends well", {0, false}, {}},
        {"ends with an error", {4, false}, {told.arg(QStringLiteral("ended with the error code 4"))}},
        {"is killed", {0, true}, {told.arg(QStringLiteral("was stopped before it ended"))}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(StartOutsideViewer(program, program.settings.LogFilePath)) << c.name;
        EXPECT_TRUE(test.ui.nothingShown()) << c.name << ": nothing while it runs";
        ASSERT_EQ(test.processes.watchedRunning(), 1u);
        EXPECT_TRUE(test.processes.launches().back().watched);
        test.processes.endWatched(c.end);
        EXPECT_EQ(test.ui.takeShownTexts(), c.shown) << c.name;
    }
}

// The same with a real program: the viewer's end reaches the person through the event loop.
TEST_F(ReportViewer, AnOutsideViewerProgramThatFailsAtOnceIsReportedWhenItEnds)
{
    RealLaunches real(test, program.settings);
    Program& realLaunches = real.program;
    real.writeViewer(QStringLiteral("viewer"), "#!/bin/sh\nexit 4\n");
    ASSERT_TRUE(StartOutsideViewer(realLaunches, program.settings.LogFilePath));
    // A bound only against a hang: the message comes as soon as the program has ended.
    const QDeadlineTimer bound(60000);
    while (test.ui.nothingShown() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const QStringList shown = test.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral(" The outside viewer ") + realLaunches.settings.AltViewerPath
                                         + QStringLiteral(" ended with the error code 4")))
        << shown.front().toStdString();
}
