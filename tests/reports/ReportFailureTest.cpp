/*
 * Runs eight report generators against a missing log, a text or .CSV path that cannot be opened,
 * and a file size limit, then checks the message shown and what is left on disk. A table gives
 * each generator its function, its two paths and its messages. Each test loops over that table: it
 * puts earlier files in place, calls the generator through run() and compares texts and file
 * contents. The rounds of a loop share one program, so a path changed in one round has to be put
 * back before the next.
 */
#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

struct Generator {
    const char* name;
    void (*write)(Program&);
    // Pointers to members, not paths: the tests read the current path through them and also
    // overwrite it to force a failure.
    QString Settings::*txtPath;
    QString Settings::*csvPath;
    const char* logFailure; // nullptr: the report does not read the log; "%1": the log's path
    const char* txtFailure;
    const char* csvFailure;
};

// The exception and twice-tested rows share their two paths, so each round must write the earlier
// files anew; otherwise the second would find the first one's output.
const Generator Generators[] = {
    {"daily", WriteDailyLogReport, &Settings::DailyTxtPath, &Settings::DailyCsvPath,
     " Error opening Log file to read for daily report", " Error opening daily log file to write",
     " Error opening daily log .CSV file to write"},
    {"individual", WriteIndividualLogReport, &Settings::IndivTxtPath, &Settings::IndivCsvPath,
     " Error opening Log file to read for daily report", " Error opening daily log file to write",
     " Error opening daily log .CSV file to write"},
    {"exception", WriteExceptionReport, &Settings::ExceptTxtPath, &Settings::ExceptCsvPath, " Error opening %1 to read",
     " Error opening exception report file to write", " Error opening exception report .CSV file to write"},
    {"twice-tested", WriteTwiceTestedReport, &Settings::ExceptTxtPath, &Settings::ExceptCsvPath,
     " Error opening %1 to read", " Error opening exception report file to write",
     " Error opening exception report .CSV file to write"},
    {"certification", WriteCertificationReport, &Settings::CertifTxtPath, &Settings::CertifCsvPath, nullptr,
     " Error opening certification report file to write", " Error opening certification report .CSV file to write"},
    {"attendance", WriteAttendanceReport, &Settings::AttendTxtPath, &Settings::AttendCsvPath,
     " Error opening Log file to read", " Error opening report file to write",
     " Error opening report .CSV file to write"},
    {"monthly", WriteMonthlyReport, &Settings::ReportTxtPath, &Settings::ReportCsvPath,
     " Error opening Log file to read", " Error opening report file to write",
     " Error opening report .CSV file to write"},
    {"vacation", WriteVacationReport, &Settings::VacationTxtPath, &Settings::VacationCsvPath, nullptr,
     " Error opening vacation report file to write", " Error opening vacation report .CSV file to write"},
};

// 30 bytes. The full-disk test uses this size as its limit, so the text must stay shorter than the
// shortest report.
const QByteArray Earlier("the report of an earlier run\r\n");

} // namespace

class ReportFailure : public ReportFixture {
protected:
    ReportFailure()
    {
        addFixtureStaff();
        // The day on which addFixtureStaff() puts one employee on vacation; the range and the
        // month include it.
        selection.ReportDate = QDate(2026, 12, 14);
        selection.ReportStartDate = QDate(2026, 12, 1);
        selection.ReportStopDate = QDate(2026, 12, 14);
        selection.ReportMonth = 12;
    }

    // Runs the generator, answering the attendance report's year prompt; the windows shown.
    QStringList run(const Generator& generator)
    {
        // Only this generator asks for input. Index 0 is the first employee of addFixtureStaff(),
        // Brandt.
        if (generator.write == WriteAttendanceReport) {
            selection.ReportEmployeeIndex = 0;
            test.ui.answerInput(QStringLiteral("2026"));
        }
        generator.write(program);
        QStringList shown = test.ui.takeShownTexts();
        // The prompt is recorded among the shown texts. Dropping it lets the tests expect the same
        // one-element list from every generator.
        shown.removeAll(QStringLiteral("Year?"));
        EXPECT_FALSE(test.ui.busy()) << generator.name;
        return shown;
    }

    void writeEarlierReports(const Generator& generator)
    {
        for (const QString& path : {program.settings.*generator.txtPath, program.settings.*generator.csvPath}) {
            QFile file(path);
            // A failed ASSERT leaves only this helper, not the calling test. Each file is closed,
            // and so flushed, when it goes out of scope at the end of its round.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(Earlier);
        }
    }

    QByteArray contents(const QString& path) const
    {
        QFile file(path);
        // The marker keeps a missing file from passing for an empty one and shows up in the
        // failure output.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
};

TEST_F(ReportFailure, AMissingLogIsReportedAndLeavesTheEarlierReport)
{
    // useFixtureLog() is not called here, so LogFilePath names a file that was not written.
    for (const Generator& generator : Generators) {
        if (!generator.logFailure)
            continue;
        writeEarlierReports(generator);
        const QStringList shown = run(generator);
        // Comparing the whole list also proves that no second message follows. Messages without
        // "%1" pass through replace() unchanged.
        EXPECT_EQ(
            shown,
            QStringList{
                QString::fromLatin1(generator.logFailure).replace(QStringLiteral("%1"), program.settings.LogFilePath)})
            << generator.name;
        EXPECT_EQ(contents(program.settings.*generator.txtPath), Earlier) << generator.name;
        EXPECT_EQ(contents(program.settings.*generator.csvPath), Earlier) << generator.name;
    }
}

TEST_F(ReportFailure, ATextFileThatCannotBeWrittenKeepsTheCommaFileAsItWas)
{
    useFixtureLog();
    for (const Generator& generator : Generators) {
        writeEarlierReports(generator);
        const QString txtPath = program.settings.*generator.txtPath;
        // The folder does not exist, so the file cannot be created there.
        program.settings.*generator.txtPath = test.path(QStringLiteral("no such folder/REPORT.TXT"));
        EXPECT_EQ(run(generator), QStringList{QString::fromLatin1(generator.txtFailure)}) << generator.name;
        EXPECT_EQ(contents(program.settings.*generator.csvPath), Earlier) << generator.name;
        // Without this the twice-tested round would inherit the bad path of the exception round,
        // and writeEarlierReports() could not open it.
        program.settings.*generator.txtPath = txtPath;
    }
}

TEST_F(ReportFailure, AFullDiskKeepsBothEarlierFilesSaysSoAndLeavesNoTemporaryFile)
{
    useFixtureLog();
    for (const Generator& generator : Generators) {
        writeEarlierReports(generator);
        // The earlier files are written before the limit applies. The lambda returns its verdict
        // as a number, 0 when the text file's message is the only one shown.
        const int result = RunWithFileSizeLimit(Earlier.size(), [&] {
            return run(generator) == QStringList{QString::fromLatin1(generator.txtFailure)} ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << generator.name << ": the failure is shown, nothing else";
        EXPECT_EQ(contents(program.settings.*generator.txtPath), Earlier) << generator.name;
        EXPECT_EQ(contents(program.settings.*generator.csvPath), Earlier) << generator.name;
        const QFileInfo txt(program.settings.*generator.txtPath);
        // The pattern, DAILY.TXT.* for the daily report, finds leftovers named after the text file
        // but not the text file itself.
        EXPECT_EQ(txt.dir().entryList({txt.fileName() + QStringLiteral(".*")}, QDir::Files), QStringList())
            << generator.name;
    }
}

TEST_F(ReportFailure, ACommaFileThatCannotBeWrittenLeavesTheTextFileComplete)
{
    useFixtureLog();
    for (const Generator& generator : Generators) {
        writeEarlierReports(generator);
        const QString csvPath = program.settings.*generator.csvPath;
        program.settings.*generator.csvPath = test.path(QStringLiteral("no such folder/REPORT.CSV"));
        EXPECT_EQ(run(generator), QStringList{QString::fromLatin1(generator.csvFailure)}) << generator.name;
        // Kept as the result of the failed run, to compare with a run in which both files can be
        // written.
        const QByteArray txt = contents(program.settings.*generator.txtPath);
        EXPECT_NE(txt, Earlier) << generator.name;
        EXPECT_TRUE(txt.endsWith("\r\n")) << generator.name;
        program.settings.*generator.csvPath = csvPath;
        // The same report with both files writable has the same text file.
        run(generator);
        EXPECT_EQ(contents(program.settings.*generator.txtPath), txt) << generator.name;
    }
}
