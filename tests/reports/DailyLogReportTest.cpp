#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

class DailyLogReport : public ReportFixture { };

TEST_F(DailyLogReport, ListsEveryLineOfTheDayOfTheAskedWorkGroups)
{
    struct Case {
        const char* workGroups;
        const char* golden;
    };
    const Case cases[] = {
        {"", "daily/all"},
        // A line's work group is its ID before the first "-": ASSEMBLY, not ASSEMBLY-LINE-NORTH.
        {"PCB;ASSEMBLY-LINE-NORTH", "daily/groups"},
    };
    useFixtureLog();
    for (const Case& c : cases) {
        selection.ReportDate = QDate(2026, 12, 14);
        selection.ReportWorkGroup = QString::fromLatin1(c.workGroups);
        WriteDailyLogReport(program);
        expectGoldens(QStringLiteral("DAILY"), QString::fromLatin1(c.golden));
    }
    EXPECT_FALSE(test.ui.busy());
    EXPECT_GT(test.ui.busyCalls(), 0);
}

TEST_F(DailyLogReport, ADayWithoutLinesGivesOneBlankLine)
{
    useFixtureLog();
    selection.ReportDate = QDate(2026, 12, 1);
    WriteDailyLogReport(program);
    EXPECT_EQ(test.readFile(QStringLiteral("DAILY.TXT")), QByteArray(" \r\n"));
    EXPECT_EQ(test.readFile(QStringLiteral("DAILY.CSV")), QByteArray(" \r\n"));
}

TEST_F(DailyLogReport, IndividualReportListsOneEmployeeUntilTheFirstLineAfterTheRange)
{
    useFixtureLog();
    // The name must match exactly: the lower-case line of the same person is not listed.
    selection.ReportStartDate = QDate(2026, 12, 13);
    selection.ReportStopDate = QDate(2026, 12, 14);
    selection.ReportEmployeeName = QStringLiteral("Brandt, Odile");
    WriteIndividualLogReport(program);
    expectGoldens(QStringLiteral("INDIV"), QStringLiteral("daily/individual"));
}

TEST_F(DailyLogReport, IndividualReadingStopsAtTheFirstLineAfterTheStopDay)
{
    writeLog({LogTestLine("Doe, Jo", "A-1", "12-01-2026", "08:00:00", "Wok, Lok, Rok, 01.00, 02.00, 03.00"),
              LogTestLine("Doe, Jo", "A-1", "12-05-2026", "08:00:00", "Wok, Lok, Rok, 01.00, 02.00, 03.00"),
              LogTestLine("Doe, Jo", "A-1", "12-02-2026", "08:00:00", "Wok, Lok, Rok, 01.00, 02.00, 03.00")});
    selection.ReportStartDate = QDate(2026, 12, 1);
    selection.ReportStopDate = QDate(2026, 12, 3);
    WriteIndividualLogReport(program);
    EXPECT_EQ(test.readFile(QStringLiteral("INDIV.CSV")).count("\r\n"), 1);

    // A range without lines leaves both files empty.
    selection.ReportStartDate = QDate(2026, 11, 1);
    selection.ReportStopDate = QDate(2026, 11, 30);
    WriteIndividualLogReport(program);
    EXPECT_TRUE(test.fileExists(QStringLiteral("INDIV.TXT")));
    EXPECT_EQ(test.readFile(QStringLiteral("INDIV.TXT")), QByteArray());
    EXPECT_EQ(test.readFile(QStringLiteral("INDIV.CSV")), QByteArray());
}

TEST_F(DailyLogReport, ListsTheDaysLinesOfEveryEncodingAndNoneOfTheOtherDays)
{
    const QString verdicts = QStringLiteral("Wok, Lok, Rok, 01.00, 02.00, 03.00");
    const QString utf8 = LogTestLine(QStringLiteral("Müller, Jörg"), "A-1", "12-14-2026", "08:00:00", verdicts);
    const QString ascii = LogTestLine("Doe, Jo", "A-2", "12-14-2026", "08:01:00", verdicts);
    const QString windows1252 = LogTestLine(QStringLiteral("Fran€, Zoë"), "A-3", "12-14-2026", "08:02:00", verdicts);
    const auto line = [](const QString& text) { return text.toUtf8() + "\r\n"; };
    const auto olderLine = [](const QString& text) {
        return QByteArray(text.toLatin1()).replace('?', '\x80') + "\r\n";  // the euro sign as Windows-1252 has it
    };
    QString otherDay = windows1252;
    otherDay.replace(QStringLiteral("12-14-2026"), QStringLiteral("12-13-2026"));
    test.writeFile(QStringLiteral("LOG.TXT"),
                   olderLine(otherDay) + line(utf8) + line(LogTestLine("Doe, Jo", "A-2", "12-13-2026", "08:00:00", verdicts))
                       + line(ascii) + olderLine(windows1252)
                       + line(LogTestLine(QStringLiteral("Müller, Jörg"), "A-1", "12-15-2026", "08:00:00", verdicts)));
    selection.ReportDate = QDate(2026, 12, 14);
    WriteDailyLogReport(program);
    QStringList expected;
    for (QString text : {utf8, ascii, windows1252})
        expected.append(text.replace(QStringLiteral("12-14-2026, "), QStringLiteral("12/14/26,  ")));
    EXPECT_EQ(fileLines(QStringLiteral("DAILY.CSV")), expected);
}
