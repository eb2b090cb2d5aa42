/*
 * Drives the two database setup windows, one for names and one for test results, by filling their
 * boxes and clicking their buttons, then checks the settings, files and tables that result. The
 * first fixture covers the settings: they go from a settings file into the program, through a
 * window and, on OK, back into the program. The second covers the import and export buttons on an
 * SQLite database. Answers to message boxes are queued before the click that needs them, and
 * takeShownTexts() returns what was shown since it was last called, so the order of these calls
 * matters.
 */
#include "remotedb/forms/DbForm.h"
#include "remotedb/forms/DbLogFrm.h"

#include "remotedb/RemoteDbFixture.h"
#include "settings/SettingsFile.h"
#include "support/FakeReportWindows.h"
#include "support/ResultsTable.h"
#include "support/TestProgram.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Starts each test with settings that were written to a file and read back, as the program itself
// would get them.
class DatabaseFormsTest : public testing::Test {
protected:
    DatabaseFormsTest()
    {
        t.writeSettings([](Settings& settings) {
            settings.NamesDbConnect = QStringLiteral("DSN=staff");
            settings.NamesDbSqlRead = QStringLiteral("SELECT * FROM ESD_EMP_BADGE");
            settings.NamesDbUsage = 2;
            settings.LogDbConnect = QStringLiteral("DSN=results");
        });
        ReadSettingsFile(program);
        // Set after the read, which would otherwise overwrite it; 9 matches none of the options a
        // window offers.
        s.ResultsDbUsage = 9;
    }

    // Declared first because the references and the fake windows below are bound to its program.
    TestProgram t;
    Program& program = t.program;
    Settings& s = program.settings;
    FakeReportWindows windows{program};
    int menuSettings = 0;
    // Counts the calls a window makes, so a test can tell that OK made one and Cancel none.
    std::function<void()> enableMenus = [this] { ++menuSettings; };
};

TEST_F(DatabaseFormsTest, TheNamesWindowShowsItsSettingsAndOkStoresWhatTheSettingsFileKeeps)
{
    DbForm form(program, windows, enableMenus);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Names Data Base Setup Window"));
    EXPECT_EQ(form.textBox("RemoteDbConnectStringText")->text(), QStringLiteral("DSN=staff"));
    EXPECT_EQ(form.textBox("SqlReadText")->text(), QStringLiteral("SELECT * FROM ESD_EMP_BADGE"));
    // Usages count from 1 and the radio buttons from 0, so the stored usage 2 checks button 1.
    EXPECT_TRUE(form.usageRadios[1]->isChecked());
    EXPECT_EQ(form.usageCaptions[3]->text(),
              QStringLiteral("Never read the name from the remote data base, always use the names.txt file."));
    EXPECT_EQ(form.ExportNamesBut->text(), QStringLiteral("Emport names.txt file to remote database"));

    // The blanks around the connect string and the commas in the next two boxes are there to be
    // changed on the way into the settings.
    form.textBox("RemoteDbConnectStringText")->setText(QStringLiteral("  DSN=other;UID=esd "));
    form.textBox("SqlReadText")->setText(QStringLiteral("SELECT a,b FROM staff "));
    form.textBox("LastNameText")->setText(QStringLiteral("Last,Name"));
    form.usageRadios[2]->setChecked(true);
    form.OkBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{"Sorry, commas are not allowed in the sql read string.",
                                                  "Sorry, commas are not allowed in the last name string.",
                                                  "Please reboot this Tolvane program when finished."}));
    EXPECT_EQ(menuSettings, 1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The comma became a semicolon, while the blank at the end is still there in memory.
    EXPECT_EQ(s.NamesDbSqlRead, QStringLiteral("SELECT a;b FROM staff "));

    // What the Setup command then writes is read back as stored, no comma splitting a value.
    ASSERT_TRUE(WriteSettingsFile(program));
    // Cleared so that the value compared below can only have come from the file.
    s.NamesDbConnect.clear();
    ReadSettingsFile(program);
    EXPECT_EQ(s.NamesDbConnect, QStringLiteral("DSN=other;UID=esd"));
    // Trimmed before comparing, so the test does not depend on whether the file keeps the blank at
    // the end.
    EXPECT_EQ(s.NamesDbSqlRead.trimmed(), QStringLiteral("SELECT a;b FROM staff"));
    EXPECT_EQ(s.NamesDbLastNameField, QStringLiteral("Last;Name"));
    // Radio button 2 was checked, which is stored as usage 3.
    EXPECT_EQ(s.NamesDbUsage, 3);
}

// Each kind of control is changed before Cancel: a connect string emptied, a field name with a
// comma, another usage. None of it may reach the settings, and the comma may not even be reported.
TEST_F(DatabaseFormsTest, CancelKeepsEverySettingAndTheResultsImportIsNeverOffered)
{
    DbLogFrm form(program, windows, enableMenus);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Test Results data base configuration form"));
    // A usage outside 1 to 3 shows the last option.
    EXPECT_TRUE(form.usageRadios[3]->isChecked());
    EXPECT_FALSE(form.ImportDataBut->isEnabled());
    form.textBox("RemoteDbConnectStringText")->setText(QString());
    form.textBox("DateTimeText")->setText(QStringLiteral("Date,Time"));
    form.usageRadios[0]->setChecked(true);
    form.CancelBut->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(s.LogDbConnect, QStringLiteral("DSN=results"));
    // The 9 survives although no radio button stands for it: showing the last option does not
    // store that option's number.
    EXPECT_EQ(s.ResultsDbUsage, 9);
    EXPECT_EQ(menuSettings, 0);
    EXPECT_TRUE(t.ui.nothingShown());
}

// The text " x " is not empty, yet what is left of it after trimming is too little to count as a
// connect string. The window still stores it, but overrides the chosen usage.
TEST_F(DatabaseFormsTest, TheResultsWindowWithoutAConnectStringLeavesTheDatabaseUnused)
{
    DbLogFrm form(program, windows, enableMenus);
    form.textBox("RemoteDbConnectStringText")->setText(QStringLiteral(" x "));
    form.textBox("DateTimeText")->setText(QStringLiteral("Date,Time"));
    form.usageRadios[1]->setChecked(true);
    form.OkBut->click();
    // This is the only text shown: the comma in the date field is replaced without a message, and
    // there is no request to reboot.
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"There is no connect string so the database will not be used"});
    EXPECT_EQ(s.LogDbConnect, QStringLiteral("x"));
    EXPECT_EQ(s.LogDbDateTimeField, QStringLiteral("Date;Time"));
    // Radio button 1 stands for usage 2; the missing connect string turns that into 4, the last
    // option.
    EXPECT_EQ(s.ResultsDbUsage, 4);
    EXPECT_EQ(menuSettings, 1);
}

// The first window finds its help file and opens a viewer, the second one's file does not exist
// and gives an error text instead.
TEST_F(DatabaseFormsTest, HelpShowsEachWindowsHelpFileOrSaysItCannotBeRead)
{
    s.NamesDbHelpFile = t.path(QStringLiteral("HelpRemoteNamesDataBase.txt"));
    t.writeFile(QStringLiteral("HelpRemoteNamesDataBase.txt"), "Names help\r\n");
    DbForm names(program, windows, enableMenus);
    names.HelpBut->click();
    ASSERT_EQ(windows.viewers.size(), 1u);
    EXPECT_EQ(windows.viewers[0].content.caption, QStringLiteral("Remote Data Base Help"));
    EXPECT_EQ(windows.viewers[0].printMacroName, QStringLiteral("Help.bat"));

    s.LogDbHelpFile = t.path(QStringLiteral("missing.txt"));
    DbLogFrm results(program, windows, enableMenus);
    results.HelpBut->click();
    // Still the one viewer of the names window: a file that cannot be read opens none.
    EXPECT_EQ(windows.viewers.size(), 1u);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral(" Error opening ") + s.LogDbHelpFile});
}

// The buttons that reach a database, on SQLite through its driver, with the
// settings as stored: what the boxes hold counts only after OK.
class DatabaseFormButtons : public testing::Test {
protected:
    RemoteDbProgram t;
    Program& program = t.program;
    FakeReportWindows windows{program};
    // Nothing to count here, as these tests never click OK.
    std::function<void()> enableMenus = [] {};
    // Built from t, so it has to stay below it.
    const QString connect = BackendConnect(Backend{"SQLite", false}, t);
};

// The remote table starts with Brandt and the local file with Kovacs, so each direction of the
// transfer can be told from the names that end up on the other side.
TEST_F(DatabaseFormButtons, TheNamesWindowImportsAndExportsOnlyAfterYes)
{
    NamesTable table(program, connect, false);
    table.insert({"Brandt", "Odile", "4711", "SMT", "1042"});
    t.addEmployee(QStringLiteral("Kovacs"), QStringLiteral("Ilona"), QStringLiteral("QA-7"), QStringLiteral("99"));
    t.saveNames();
    const QByteArray names = t.readFile(QStringLiteral("NAMES.TXT"));
    DbForm form(program, windows, enableMenus);
    // Names a driver that does not exist and is never confirmed with OK: if the buttons used the
    // box instead of the stored setting, the transfers below would fail.
    form.textBox("RemoteDbConnectStringText")->setText(QStringLiteral("DRIVER=NoSuchOdbcDriver"));

    const QString importQuestion = QStringLiteral("Warning - this action will replace all the names in the names.txt "
                                                  "file with the new names in the remote data base.  Procede?");
    t.ui.answerMessageBox(MessageResult::No);
    form.ImportNamesBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{importQuestion});
    // Compared byte for byte, so a No may not even rewrite the file with the same names.
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), names);

    t.ui.answerMessageBox(MessageResult::Yes);
    form.ImportNamesBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{importQuestion, QStringLiteral("Will import names.txt file from Remote Database.")}));
    // Kovacs is gone, as the import replaces the list instead of adding to it. The remote columns
    // SMT and 1042 are joined into the ID SMT-1042.
    EXPECT_EQ(t.employees(), QStringList{"Brandt, Odile, SMT-1042, 4711"});
    EXPECT_FALSE(t.ui.busy());

    // The question follows the delete statement; only a long one empties the table first.
    t.addEmployee(QStringLiteral("Kovacs"), QStringLiteral("Ilona"), QStringLiteral("QA-7"), QStringLiteral("99"));
    const QString deleteStatement = program.settings.NamesDbSqlDelete;
    // A delete statement with nothing after its first word counts as none, so the window asks
    // about appending. The answer is No, which leaves the table as it was for the next step.
    program.settings.NamesDbSqlDelete = QStringLiteral("DELETE   ");
    t.ui.answerMessageBox(MessageResult::No);
    form.ExportNamesBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"This action will append all names in the Names.txt file to the Remote data base with the "
                          "possibility of duplicating names that alreadt exist.  Procede?"});
    program.settings.NamesDbSqlDelete = deleteStatement;
    t.ui.answerMessageBox(MessageResult::Yes);
    form.ExportNamesBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"Warning - this action will delete all names from the Remote data base and replace them "
                          "with those that are in the names.txt file.  Procede?"});
    // Brandt was in the table before and is in the exported file too; one row of that name shows
    // that the table was emptied first. The ID QA-7 is split into its two columns again.
    EXPECT_EQ(table.rows(), (QStringList{"Brandt, Odile, 4711, SMT, 1042", "Kovacs, Ilona, 99, QA, 7"}));
    EXPECT_FALSE(t.ui.busy());
}

// Runs the transfer four times: refused, accepted with the lines kept, accepted with the lines
// removed, and on the log that is then empty.
TEST_F(DatabaseFormButtons, TheTransferAsksThenOffersToRemoveEveryLineItTook)
{
    ResultsTable results(program, connect, false);
    // A line without a name is skipped, yet it was dealt with and leaves with the rows.
    const QByteArray sent =
        "*, a note\r\n"
        "Brandt, Odile       , SMT-1042           , 12-15-2026, 09:00:00, Wok, Lok, Rok, 05.67, 30.12, 50.45\r\n"
        "Li, Wen             , A-1                , 12-15-2026, 09:01:00, Out,  *,  *,    *,    *,    *\r\n";
    t.writeFile(QStringLiteral("LOG.TXT"), sent);
    DbLogFrm form(program, windows, enableMenus);
    const QString question = QStringLiteral("Append the Log.txt file data to the remote data base?");
    const QString removeQuestion = QStringLiteral("Remove the transferred lines from the Log.txt file?");

    t.ui.answerMessageBox(MessageResult::No);
    form.ExportDataBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{question});
    EXPECT_TRUE(results.rows().empty());

    // Two answers are queued because one click asks twice: Yes to the transfer, then No to the
    // removal.
    t.ui.answerMessageBox(MessageResult::Yes);
    t.ui.answerMessageBox(MessageResult::No);
    form.ExportDataBut->click();
    QStringList shown = t.ui.takeShownTexts();
    // Only the first and the last text are checked, so what the transfer shows in between may
    // change.
    EXPECT_EQ(shown.value(0), question);
    EXPECT_EQ(shown.value(shown.size() - 1), removeQuestion);
    EXPECT_EQ(results.rows().size(), 2u);
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), sent);

    const QByteArray later =
        "Kim, Su             , B-2                , 12-15-2026, 09:02:00, Out,  *,  *,    *,    *,    *\r\n";
    // The lines sent before are still in the log and are sent again: 2 rows from the first
    // transfer and 3 from this one make the 5 below.
    t.writeFile(QStringLiteral("LOG.TXT"), sent + later);
    t.ui.answerMessageBox(MessageResult::Yes);
    t.ui.answerMessageBox(MessageResult::Yes);
    form.ExportDataBut->click();
    shown = t.ui.takeShownTexts();
    EXPECT_EQ(shown.value(shown.size() - 1), removeQuestion);
    EXPECT_EQ(results.rows().size(), 5u);
    // The note without a name is removed as well, although it never became a row.
    EXPECT_TRUE(t.readFile(QStringLiteral("LOG.TXT")).isEmpty());

    // One answer is enough this time: with no line transferred there is no question about removing
    // any.
    t.ui.answerMessageBox(MessageResult::Yes);
    form.ExportDataBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{question, QStringLiteral("No lines were transferred")}));
    EXPECT_FALSE(t.ui.busy());
}

} // namespace
