#include "reports/ReportViewer.h"

#include "platform/qt/QtProcessLauncher.h"
#include "reports/ReportFixture.h"
#include "support/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

using ReportViewer = ReportFixture;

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
        {"Report.bat", false},  // no such file
        {"Folder.bat", false},  // not a file
        {"Except.bat", true},   // names are matched without regard to case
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
    QtProcessLauncher launcher;
    Program realLaunches{PlatformServices{test.clock, test.ui, test.serialPorts, test.system, test.database,
                                          test.printer, test.instances, launcher, test.mail},
                         test.directoryPath()};
    realLaunches.settings = program.settings;
    realLaunches.settings.AltViewerPath = test.path(QStringLiteral("no viewer here"));
    EXPECT_FALSE(StartOutsideViewer(realLaunches, program.settings.LogFilePath));
    EXPECT_EQ(test.ui.takeShownTexts(),
              QStringList{QStringLiteral(" Could not find %1. Please check the path of the alternate viewer in the Setup "
                                         "General Configuration window.")
                              .arg(realLaunches.settings.AltViewerPath)});

    // A program whose path has blanks in it starts: the path is no shell line.
    ASSERT_TRUE(QDir(test.directoryPath()).mkdir(QStringLiteral("text viewers")));
    realLaunches.settings.AltViewerPath = test.path(QStringLiteral("text viewers/view"));
    test.writeFile(QStringLiteral("text viewers/view"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(realLaunches.settings.AltViewerPath, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(StartOutsideViewer(realLaunches, program.settings.LogFilePath));
    EXPECT_TRUE(test.ui.nothingShown());
}
