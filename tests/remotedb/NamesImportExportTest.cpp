/*
 * Runs the import of the remote names table into NAMES.TXT and the export the other way, once for
 * each database backend. The fixture leaves one employee in memory and in NAMES.TXT, and an empty
 * remote table. A test then fills the table or changes the settings, makes its calls, and compares
 * the shown texts with the employees, the file or the remote rows. Taking the shown texts also
 * empties them, so a later check in the same test sees only what came after.
 */
#include "remotedb/NamesImportExport.h"

#include "remotedb/RemoteDbFixture.h"
#include "settings/NamesFile.h"

#include <gtest/gtest.h>

namespace {

class NamesImportExport : public RemoteDbTest {
protected:
    // The base call makes the remote table and points the settings at it. Kovacs goes only into
    // memory and NAMES.TXT, so a Kovacs found remotely can only have come from an export.
    void useDatabase(const QString& connect) override
    {
        RemoteDbTest::useDatabase(connect);
        t.addEmployee(QStringLiteral("Kovacs"), QStringLiteral("Ilona"), QStringLiteral("QA-7"), QStringLiteral("99"));
        t.saveNames();
        names = t.readFile(QStringLiteral("NAMES.TXT"));
    }

    // Checks that the announcement came first and returns what followed it. An empty result
    // therefore means that the import said nothing beyond its announcement.
    QStringList importShown()
    {
        QStringList shown = t.ui.takeShownTexts();
        EXPECT_FALSE(shown.isEmpty());
        if (!shown.isEmpty()) {
            EXPECT_EQ(shown.front(), QStringLiteral("Will import names.txt file from Remote Database."));
            shown.removeFirst();
        }
        return shown;
    }

    QByteArray names;
};

TEST_P(NamesImportExport, ImportReplacesTableAndFileWithTheRemoteRows)
{
    // Brandt has all eight values, the second row lacks badge and group, and the third has no
    // first name and is passed over with a notice while the other two are imported.
    table->insert({"Brandt", "Odile", "4711", "SMT", "1042", "0", "1", "2027-03-31"});
    table->insert({"O'Hara; Jr", "Seán", "", "", "2001"});
    table->insert({"Nofirst", "", "5", "SMT", "5"});
    EXPECT_TRUE(ImportNamesFromRemoteDatabase(t.program));
    EXPECT_EQ(importShown(), QStringList{"No first name found "});
    // Group and number are joined, "SMT" and "1042" giving "SMT-1042"; a row without a group gets
    // the default one.
    const QStringList expected{"Brandt, Odile, SMT-1042, 4711",
                               "O'Hara; Jr, Seán, " + t.program.settings.DefaultWorkGroup + "-2001, "};
    // Loading again proves that the rows are in the file and not just in memory. Kovacs is gone:
    // an import replaces, it does not merge.
    ASSERT_TRUE(LoadNamesFile(t.program));
    EXPECT_EQ(t.employees(), expected);
    const EmployeeRecord& brandt = t.program.employees[0];
    EXPECT_EQ(brandt.WristRequired, 0);
    // The remote text "1" is held as -1 in memory, "0" as 0.
    EXPECT_EQ(brandt.FootRequired, -1);
    EXPECT_EQ(brandt.CertificationExpiration, QDate(2027, 3, 31));
}

TEST_P(NamesImportExport, ImportWithoutUsableRowsKeepsTheFile)
{
    // The remote table is still empty here. The import returns true all the same, since reading
    // worked; false is for a database that failed.
    EXPECT_TRUE(ImportNamesFromRemoteDatabase(t.program));
    EXPECT_EQ(importShown(), QStringList{"Could not find any names in the remote data base."});

    table->insert({"", "", "5", "SMT", "5"});
    EXPECT_TRUE(ImportNamesFromRemoteDatabase(t.program));
    EXPECT_EQ(importShown(), (QStringList{"No first name found ", "No last name found",
                                          "No legal names found so did not rewrite the names.txt file"}));
    EXPECT_EQ(t.employees(), QStringList{"Kovacs, Ilona, QA-7, 99"});
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), names);
}

TEST_P(NamesImportExport, ImportThatFailsHalfWayLeavesTableAndFileAsTheFileHadThem)
{
    table->insert({"Brandt", "Odile", "4711", "SMT", "1042"});
    // A NULL in a column read is a failure of the reading.
    table->run(QStringLiteral("INSERT INTO %1 (") + table->column("LAST_NAME") + ", " + table->column("FIRST_NAME")
               + ", " + table->column("EMPID") + ") VALUES ('Zed', 'Zoe', '9')");
    // Brandt alone would have been a good import, so this shows that one unreadable row undoes the
    // whole of it, in memory as well as in the file.
    EXPECT_FALSE(ImportNamesFromRemoteDatabase(t.program));
    EXPECT_EQ(importShown(), QStringList{"Problem getting query or finding employee from the remote data base."});
    EXPECT_EQ(t.employees(), QStringList{"Kovacs, Ilona, QA-7, 99"});
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), names);
}

TEST_P(NamesImportExport, ImportOfAnUnreachableDatabaseChangesNothing)
{
    t.program.settings.NamesDbConnect = QStringLiteral("DRIVER=NoSuchOdbcDriver");
    EXPECT_FALSE(ImportNamesFromRemoteDatabase(t.program));
    EXPECT_EQ(importShown(), QStringList{"Could not open the remote base.  If there is no remote data base then remove "
                                         "the connect string from the Setup Remote data base window."});
    // Too short a read prefix: the notice alone.
    t.program.settings.NamesDbSqlRead = QStringLiteral(" SELECT * ");
    // The connect string still names the missing driver, yet its message does not come: the read
    // prefix is refused first.
    EXPECT_FALSE(ImportNamesFromRemoteDatabase(t.program));
    EXPECT_TRUE(importShown().isEmpty());
    EXPECT_EQ(t.employees(), QStringList{"Kovacs, Ilona, QA-7, 99"});
}

TEST_P(NamesImportExport, ExportReplacesTheRemoteRowsAndSendsBlanksForEmptyValues)
{
    table->insert({"Old", "Row", "1", "X", "1"});
    t.addEmployee(QStringLiteral("O'Brien; DROP TABLE x"), QStringLiteral("Pat"), QStringLiteral("2002"));
    ExportNamesToRemoteDatabase(t.program);
    EXPECT_TRUE(t.ui.nothingShown());
    const QString group = t.program.settings.DefaultWorkGroup;
    // "QA-7" is split into group and number, and the empty badge arrives as one blank. The rows
    // are sorted by ID as text, which puts "2002" before "7".
    EXPECT_EQ(table->rows(),
              (QStringList{"O'Brien; DROP TABLE x, Pat,  , " + group + ", 2002", "Kovacs, Ilona, 99, QA, 7"}));

    // A delete prefix of 9 characters runs no delete: the rows are appended.
    t.program.settings.NamesDbSqlDelete = QStringLiteral("DELETE   ");
    ExportNamesToRemoteDatabase(t.program);
    // Two rows from the first export and the same two again.
    EXPECT_EQ(table->rows().size(), 4);
}

TEST_P(NamesImportExport, ExportRefusalsAndFailures)
{
    Settings& s = t.program.settings;
    const QString connect = s.NamesDbConnect;
    s.NamesDbConnect = QStringLiteral("  DSN=short  ");
    ExportNamesToRemoteDatabase(t.program);
    // The blanks are cut in the settings themselves, not just in a copy used for the export.
    EXPECT_EQ(s.NamesDbConnect, QStringLiteral("DSN=short"));
    EXPECT_TRUE(t.ui.nothingShown());

    s.NamesDbConnect = connect;
    s.NamesDbSqlWrite.clear();
    ExportNamesToRemoteDatabase(t.program);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"There is no SQL write defined in the Remote Data Base Window"});

    // A refused insert names its statement, with markers only, to the administrator.
    s.NamesDbSqlWrite = QStringLiteral("INSERT INTO no_such_table");
    t.program.passwords.PasswordOK = -1;
    ExportNamesToRemoteDatabase(t.program);
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error # ")));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral(
        "Error inserting test data in the Remote Names data base.\r\n SQL was: INSERT INTO no_such_table (")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("VALUES (?, ?, ?, ?, ?, ?, ?, ?)")));
    // The values are bound to the eight markers, so no employee's name gets into the message.
    EXPECT_FALSE(shown[1].contains(QStringLiteral("Kovacs")));
}

INSTANTIATE_TEST_SUITE_P(Databases, NamesImportExport, Backends(), BackendName);

} // namespace
