#include "remotedb/forms/DbForm.h"
#include "remotedb/forms/DbLogFrm.h"

#include "settings/SettingsFile.h"
#include "support/FakeReportWindows.h"
#include "support/TestProgram.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Remote databases that only count what the windows ask of them.
class CountingRemoteDatabases final : public RemoteDatabaseServices {
public:
    qint32 transferCount = 0;
    int transfers = 0;
    int imports = 0;

    qint32 TransferLogToResultsDatabase(Program&, const std::function<bool(qint32)>& removeLines) override
    {
        // The window trims the log itself, after its question.
        EXPECT_FALSE(removeLines);
        ++transfers;
        return transferCount;
    }
    qint16 ImportNamesFromRemoteDatabase(Program&) override
    {
        ++imports;
        return -1;
    }
};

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
        s.ResultsDbUsage = 9;
        auto databases = std::make_unique<CountingRemoteDatabases>();
        remote = databases.get();
        program.remoteDatabase = std::move(databases);
    }

    TestProgram t;
    Program& program = t.program;
    Settings& s = program.settings;
    FakeReportWindows windows{program};
    CountingRemoteDatabases* remote;
    int menuSettings = 0;
    std::function<void()> enableMenus = [this] { ++menuSettings; };
};

TEST_F(DatabaseFormsTest, TheNamesWindowShowsItsSettingsAndOkStoresWhatTheSettingsFileKeeps)
{
    DbForm form(program, windows, enableMenus);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Names Data Base Setup Window"));
    EXPECT_EQ(form.textBox("RemoteDbConnectStringText")->text(), QStringLiteral("DSN=staff"));
    EXPECT_EQ(form.textBox("SqlReadText")->text(), QStringLiteral("SELECT * FROM ESD_EMP_BADGE"));
    EXPECT_TRUE(form.usageRadios[1]->isChecked());
    EXPECT_EQ(form.usageCaptions[3]->text(),
              QStringLiteral("Never read the name from the remote data base, always use the names.txt file."));
    EXPECT_EQ(form.ExportNamesBut->text(), QStringLiteral("Emport names.txt file to remote database"));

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
    EXPECT_EQ(s.NamesDbSqlRead, QStringLiteral("SELECT a;b FROM staff "));

    // What the Setup command then writes is read back as stored, no comma splitting a value.
    ASSERT_TRUE(WriteSettingsFile(program));
    s.NamesDbConnect.clear();
    ReadSettingsFile(program);
    EXPECT_EQ(s.NamesDbConnect, QStringLiteral("DSN=other;UID=esd"));
    EXPECT_EQ(s.NamesDbSqlRead.trimmed(), QStringLiteral("SELECT a;b FROM staff"));
    EXPECT_EQ(s.NamesDbLastNameField, QStringLiteral("Last;Name"));
    EXPECT_EQ(s.NamesDbUsage, 3);
}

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
    EXPECT_EQ(s.ResultsDbUsage, 9);
    EXPECT_EQ(menuSettings, 0);
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(DatabaseFormsTest, TheResultsWindowWithoutAConnectStringLeavesTheDatabaseUnused)
{
    DbLogFrm form(program, windows, enableMenus);
    form.textBox("RemoteDbConnectStringText")->setText(QStringLiteral(" x "));
    form.textBox("DateTimeText")->setText(QStringLiteral("Date,Time"));
    form.usageRadios[1]->setChecked(true);
    form.OkBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"There is no connect string so the database will not be used"});
    EXPECT_EQ(s.LogDbConnect, QStringLiteral("x"));
    EXPECT_EQ(s.LogDbDateTimeField, QStringLiteral("Date;Time"));
    EXPECT_EQ(s.ResultsDbUsage, 4);
    EXPECT_EQ(menuSettings, 1);
}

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
    EXPECT_EQ(windows.viewers.size(), 1u);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral(" Error opening ") + s.LogDbHelpFile});
}

TEST_F(DatabaseFormsTest, TheImportRunsOnlyAfterYesAndWithTheSettingsAsStored)
{
    DbForm form(program, windows, enableMenus);
    const QString question = QStringLiteral("Warning - this action will replace all the names in the names.txt "
                                            "file with the new names in the remote data base.  Procede?");
    t.ui.answerMessageBox(MessageResult::No);
    form.ImportNamesBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{question});
    EXPECT_EQ(remote->imports, 0);

    form.textBox("RemoteDbConnectStringText")->setText(QStringLiteral("DSN=edited"));
    t.ui.answerMessageBox(MessageResult::Yes);
    form.ImportNamesBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{question});
    EXPECT_EQ(remote->imports, 1);
    EXPECT_EQ(s.NamesDbConnect, QStringLiteral("DSN=staff"));
    EXPECT_FALSE(t.ui.busy());
}

TEST_F(DatabaseFormsTest, TheTransferAsksThenOffersToRemoveTheLinesSent)
{
    t.writeFile(QStringLiteral("LOG.TXT"), "first\r\nsecond\r\nthird\r\n");
    DbLogFrm form(program, windows, enableMenus);
    const QString question = QStringLiteral("Append the Log.txt file data to the remote data base?");
    const QString removeQuestion = QStringLiteral("Remove the transferred lines from the Log.txt file?");

    t.ui.answerMessageBox(MessageResult::No);
    form.ExportDataBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{question});
    EXPECT_EQ(remote->transfers, 0);

    t.ui.answerMessageBox(MessageResult::Yes);
    form.ExportDataBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{question, QStringLiteral("No lines were transferred")}));

    remote->transferCount = 2;
    t.ui.answerMessageBox(MessageResult::Yes);
    t.ui.answerMessageBox(MessageResult::No);
    form.ExportDataBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{question, removeQuestion}));
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), QByteArray("first\r\nsecond\r\nthird\r\n"));

    t.ui.answerMessageBox(MessageResult::Yes);
    t.ui.answerMessageBox(MessageResult::Yes);
    form.ExportDataBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{question, removeQuestion}));
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), QByteArray("third\r\n"));
}

} // namespace
