/*
 * Looks up single badges in the remote table and checks the returned number, the shown texts, the
 * employees in memory and NAMES.TXT. The fixture puts Brandt only into the remote table and Kovacs
 * only into the local names, so badge 4711 can be found only by asking the database. Each test
 * sets the names usage it needs before its lookup, because the usage decides what is done and
 * shown with the same answer.
 */
#include "remotedb/NamesLookup.h"

#include "remotedb/RemoteDbFixture.h"
#include "settings/NamesFile.h"

#include <gtest/gtest.h>

namespace {

class NamesLookup : public RemoteDbTest {
protected:
    void useDatabase(const QString& connect) override
    {
        RemoteDbTest::useDatabase(connect);
        table->insert({"Brandt", "Odile", "4711", "SMT", "1042"});
        t.addEmployee(QStringLiteral("Kovacs"), QStringLiteral("Ilona"), QStringLiteral("QA-7"), QStringLiteral("99"));
        t.saveNames();
    }

    // In these tests 1 means that an employee was added, 0 that an existing row was updated, -1
    // that the badge was not found or its row was refused, and -2 that the lookup got no usable
    // answer from a database.
    qint32 lookUp(const QString& badge) { return LookUpEmployeeInRemoteDatabase(t.program, badge); }
};

// Names usage by the three outcomes the database can give.
TEST_P(NamesLookup, EachUsageByWhatTheDatabaseAnswers)
{
    // One usage and badge, with the returned number, the employees afterwards and the texts shown.
    struct Case {
        qint32 usage;
        const char* badge;
        qint32 result;
        QStringList employees;
        QStringList shown;
    };
    const QStringList before{"Kovacs, Ilona, QA-7, 99"};
    const QStringList added{"Kovacs, Ilona, QA-7, 99", "Brandt, Odile, SMT-1042, 4711"};
    // A found badge is added under usages 1, 2 and 3, but only usage 1 greets the employee. Usage
    // 4 gives -2 without a word, although 4711 is in the remote table.
    const Case cases[] = {
        {1, "4711", 1, added, {"Welcome Odile Brandt.  You have been added to the Tolvane data base."}},
        {2, "4711", 1, added, {}},
        {3, "4711", 1, added, {}},
        {1, "0000", -1, before, {"Sorry, could not find your badge number in the remote data base."}},
        {3, "0000", -1, before, {"Sorry, could not find your badge number in the remote data base."}},
        {4, "4711", -2, before, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        SCOPED_TRACE(c.badge);
        t.program.settings.NamesDbUsage = c.usage;
        EXPECT_EQ(lookUp(QString::fromLatin1(c.badge)), c.result);
        EXPECT_EQ(t.ui.takeShownTexts(), c.shown);
        EXPECT_EQ(t.employees(), c.employees);
        // What the lookup added is in NAMES.TXT too.
        ASSERT_TRUE(LoadNamesFile(t.program));
        EXPECT_EQ(t.employees(), c.employees);
        // Back to Kovacs alone, in memory and in the file. Otherwise the next case would start
        // with Brandt already among the employees and could not show that its own lookup added
        // her.
        while (t.program.employees.EmployeeCount > 1)
            t.program.employees.removeRow(t.program.employees.EmployeeCount - 1);
        t.saveNames();
    }
}

TEST_P(NamesLookup, UnusableDatabaseGivesMinusTwoWithItsMessage)
{
    t.program.settings.NamesDbUsage = 3;
    const QString connect = t.program.settings.NamesDbConnect;
    t.program.settings.NamesDbConnect = QStringLiteral("DRIVER=NoSuchOdbcDriver;PWD=secret");
    EXPECT_EQ(lookUp(QStringLiteral("4711")), -2);
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(
        "Could not open the remote base.  If there is no remote data base then remove the connect string from the "
        "Setup Remote data base window. ")));
    // The message goes on after the fixed text, and the password of the connect string must not
    // turn up in that part.
    EXPECT_FALSE(shown[0].contains(QStringLiteral("secret")));

    // A column the settings name that the table lacks: only the first one missing is told.
    t.program.settings.NamesDbConnect = connect;
    t.program.settings.NamesDbFirstNameField = QStringLiteral("NO_SUCH_COLUMN");
    t.program.settings.NamesDbIdField.clear();
    EXPECT_EQ(lookUp(QStringLiteral("4711")), -2);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"The remote data base opened but did not find the First Name field"});

    // The names are compared exactly: the database's own column in other letters is missing.
    t.program.settings.NamesDbFirstNameField = table->column("FIRST_NAME");
    t.program.settings.NamesDbIdField = table->column("EMPID");
    // The table's columns are lower case on PostgreSQL and upper case on SQLite, so each backend
    // gets the opposite here. The two fields above are put right first, or the First Name field
    // would be reported again.
    t.program.settings.NamesDbGroupField = GetParam().postgres ? QStringLiteral("DEPT") : QStringLiteral("dept");
    EXPECT_EQ(lookUp(QStringLiteral("4711")), -2);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"The remote data base opened but did not find the Group field"});
    EXPECT_EQ(t.program.employees.EmployeeCount, 1);
}

TEST_P(NamesLookup, BadgeWithQuoteAndSemicolonIsOnlyAValue)
{
    // The badge carries the real table name: joined into the statement as text, it could end the
    // quoted value and drop the table.
    const QString badge = QStringLiteral("7'; DROP TABLE %1; --").arg(table->table());
    table->insert({"O'Neill; Jr", "Séan", badge, "SMT", "2001"});
    t.program.settings.NamesDbUsage = 2;
    EXPECT_EQ(lookUp(badge), 1);
    EXPECT_EQ(t.program.employees[1].EmployeeLastName, QStringLiteral("O'Neill; Jr"));
    EXPECT_EQ(t.program.employees[1].EmployeeBadge, badge);
    // Brandt and O'Neill: the table is still there with both its rows.
    EXPECT_EQ(table->rows().size(), 2);
}

TEST_P(NamesLookup, RemoteTextsAreMadeFitForTheNamesFile)
{
    table->insert({"Smith, Jr", "Ann\r\nMarie", "55,6", "Q,A", "30,1"});
    t.program.settings.NamesDbUsage = 3;
    // The badge is searched for as the database has it, comma included; only what is taken over is
    // changed.
    ASSERT_EQ(lookUp(QStringLiteral("55,6")), 1);
    // Commas become semicolons and the line break is dropped, so "Ann\r\nMarie" gives "AnnMarie".
    // The same text after loading the file shows that the fields did not shift.
    EXPECT_EQ(t.employees()[1], QStringLiteral("Smith; Jr, AnnMarie, Q;A-30;1, 55;6"));
    ASSERT_TRUE(LoadNamesFile(t.program));
    EXPECT_EQ(t.employees()[1], QStringLiteral("Smith; Jr, AnnMarie, Q;A-30;1, 55;6"));
}

TEST_P(NamesLookup, UsageOneUpdatesTheRowOfTheIdInMemoryOnly)
{
    // The local row now shares the number 1042 and the first name with the remote one, but not the
    // group, last name or badge. The lookup takes it for the same employee and overwrites those
    // three.
    t.program.employees.changeRow(0).EmployeeId = QStringLiteral("QA-1042");
    t.program.employees.changeRow(0).EmployeeFirstName = QStringLiteral("Odile");
    t.saveNames();
    const QByteArray file = t.readFile(QStringLiteral("NAMES.TXT"));
    t.program.settings.NamesDbUsage = 1;
    EXPECT_EQ(lookUp(QStringLiteral("4711")), 0);
    EXPECT_EQ(t.employees(), QStringList{"Brandt, Odile, SMT-1042, 4711"});
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"Hello Odile Brandt, Your new badge number has been updated.  If this is not your name, then "
                          "please see your supervisor."});
    // The unchanged bytes show that this update is not saved, unlike an added employee.
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), file);

    // The remote full name on a row of another ID ends the search.
    t.program.employees.changeRow(0).EmployeeId = QStringLiteral("QA-9");
    // The row still has the names and badge that the lookup above gave it; only its ID differs.
    // The name alone is enough to refuse.
    EXPECT_EQ(lookUp(QStringLiteral("4711")), -1);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"The name Brandt, Odile is already in use with a different ID#.  "
                                                 "Please see your supervisor."});
}

TEST_P(NamesLookup, RowWithoutAFirstNameChangesNothing)
{
    // A first name of blanks only counts as none.
    table->insert({"Lone", "   ", "8", "SMT", "3"});
    t.program.settings.NamesDbUsage = 2;
    EXPECT_EQ(lookUp(QStringLiteral("8")), -1);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"No first name found "});
    EXPECT_EQ(t.program.employees.EmployeeCount, 1);
}

TEST_P(NamesLookup, FullTableRefusesTheNewEmployeeAndKeepsTheLast)
{
    EmployeeTable& employees = t.program.employees;
    while (employees.EmployeeCount < employees.MaxEmployees)
        employees.appendRow(employees[0]);
    // Marks the last row, so that a new employee written over it would be noticed.
    employees.changeRow(employees.EmployeeCount - 1).EmployeeLastName = QStringLiteral("Last");
    t.program.settings.NamesDbUsage = 2;
    EXPECT_EQ(lookUp(QStringLiteral("4711")), -1);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"The employee table is full, so no more employees can be added."});
    EXPECT_EQ(employees.EmployeeCount, employees.MaxEmployees);
    EXPECT_EQ(employees[employees.EmployeeCount - 1].EmployeeLastName, QStringLiteral("Last"));
}

INSTANTIATE_TEST_SUITE_P(Databases, NamesLookup, Backends(), BackendName);

} // namespace
