#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

class ExceptionReport : public ReportFixture {
protected:
    ExceptionReport()
    {
        addFixtureStaff();
        useFixtureLog();
        selection.ReportDate = QDate(2026, 12, 14);
    }
};

// Brandt's later high wrist wins (H g g); Ferreira needs only the wrist, so low
// heels list him in the comma file only; Kowalski's high wrist is forgiven as she
// uses foot straps only; Lindqvist's last line is a communication failure;
// Okafor's group is left out; Nakamura is on vacation without a test; the long
// name is cut to the column; the unknown Zimmer is ignored.
TEST_F(ExceptionReport, ListsFailuresMissingTestsAndAbsences)
{
    WriteExceptionReport(program);
    expectGoldens(QStringLiteral("EXCEPT"), QStringLiteral("exception/day"));
    EXPECT_FALSE(test.ui.busy());
}

TEST_F(ExceptionReport, ShowingFailuresOnlyDropsTheLeaveKeyAndTheUnmeasured)
{
    program.settings.ShowFailuresOnly = -1;
    WriteExceptionReport(program);
    expectGoldens(QStringLiteral("EXCEPT"), QStringLiteral("exception/failures-only"));
}

TEST_F(ExceptionReport, SelectsByRowAndWorkGroupLeavingOutTheIgnoredGroupUnlessNamed)
{
    struct Case {
        const char* workGroups;
        qint32 row;
        const char* listed; // the last names in EXCEPT.TXT, the long one as cut
    };
    const Case cases[] = {
        {"", -1, "Brandt Ferreira Kowalski Lindqvist Nakamura Vandenbe"},
        {"!M!", -1, "Okafor"},
        {"SMT,!M!", -1, "Brandt Ferreira Okafor Nakamura"},
        {"", 3, "Lindqvist"},
        {"", 4, ""}, // the one row asked for is of the ignored group
        {"", 65535, ""},
    };
    writeLog({LogTestLine("Okafor, Chidi", "!M!-5", "12-14-2026", "08:15:00", "Wlo, Lok, Rok, 00.01, 03.00, 03.00"),
              LogTestLine("Brandt, Odile", "SMT-1042", "12-14-2026", "08:16:00", "Whi, Lok, Rok, 99.00, 03.00, 03.00")});
    for (const Case& c : cases) {
        selection.ReportWorkGroup = QString::fromLatin1(c.workGroups);
        selection.ReportEmployeeIndex = c.row;
        WriteExceptionReport(program);
        const QStringList lines = fileLines(QStringLiteral("EXCEPT.TXT"));
        QStringList listed;
        for (const QString& line : lines.mid(7))
            if (!line.isEmpty())
                listed.append(line.mid(7).section(u',', 0, 0));
        EXPECT_EQ(listed.join(u' '), QString::fromLatin1(c.listed)) << c.workGroups << " " << c.row;
    }
}
