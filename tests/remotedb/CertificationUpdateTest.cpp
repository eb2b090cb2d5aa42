/*
 * Runs UpdateRemoteCertification against each database backend and checks that an employee's
 * expiration date in the remote names table moves forward and not back. The fixture stores one
 * employee, ID 1042, with the date 2027-06-30; a test calls the update and reads the column back
 * over a connection of its own. Further tests vary the locale, the column type and the settings,
 * or have the database refuse statements. The user interface records its messages, so a silent
 * result and a reported error can be told apart.
 */
#include "remotedb/CertificationUpdate.h"

#include "remotedb/RemoteDbFixture.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The table to update has no setting of its own here: it is taken from the end of the INSERT
// prefix. Blanks before, between and after the words do not count.
TEST(CertificationTable, LastWordOfTheWritePrefix)
{
    EXPECT_EQ(CertificationTable(QStringLiteral("INSERT INTO ESD_EMP_BADGE")), QStringLiteral("ESD_EMP_BADGE"));
    EXPECT_EQ(CertificationTable(QStringLiteral(" INSERT INTO  Staff ")), QStringLiteral("Staff"));
}

class CertificationUpdate : public RemoteDbTest {
protected:
    void useDatabase(const QString& connect) override
    {
        RemoteDbTest::useDatabase(connect);
        // A short date form that sorts like the dates, so a text column compares them.
        t.system.setLocale(QLocale(QLocale::Swedish, QLocale::Sweden));
        // The values follow the order of the columns: names, badge, department, ID, wrist, foot,
        // expiration. The date lies between the first two updates tried below, so one must be
        // ignored and the other stored.
        table->insert({"Brandt", "Odile", "1", "SMT", "1042", "1", "0", "2027-06-30"});
        // With usage 2 updates are sent; a test below shows that usage 4 sends none.
        t.program.settings.NamesDbUsage = 2;
    }

    // Opens a new connection for each read, so it sees what the database holds and not what the
    // update's connection may still keep. It takes the first row without a WHERE, which works
    // because the table has just one.
    QString expiration()
    {
        DatabaseError error;
        std::unique_ptr<DatabaseConnection> connection =
            t.program.platform.database.open(t.program.settings.NamesDbConnect, &error);
        std::unique_ptr<DatabaseRows> rows = connection->read(QStringLiteral("SELECT * FROM ") + table->table());
        EXPECT_TRUE(rows && rows->next());
        // If the read failed, the expectation above has already recorded it; the empty text only
        // avoids using a null pointer.
        return rows ? rows->text(table->column("CERT_EXP")) : QString();
    }
};

TEST_P(CertificationUpdate, MovesTheStoredDateForwardNeverBack)
{
    UpdateRemoteCertification(t.program, QStringLiteral("1042"), QDate(2027, 1, 31));
    EXPECT_EQ(expiration(), QStringLiteral("2027-06-30"));
    UpdateRemoteCertification(t.program, QStringLiteral("1042"), QDate(2028, 2, 29));
    EXPECT_EQ(expiration(), QStringLiteral("2028-02-29"));
    // An ID nobody has changes nothing and is no failure.
    UpdateRemoteCertification(t.program, QStringLiteral("9'; DELETE FROM x; --"), QDate(2029, 1, 1));
    // The ID with its quote and semicolon is bound as a value, not pasted into the statement, so
    // it merely matches no row.
    EXPECT_EQ(expiration(), QStringLiteral("2028-02-29"));
    EXPECT_TRUE(t.ui.nothingShown());
}

// A text column holds the general date form, whose text order is not the order
// of its dates: the stored value is compared as a date.
TEST_P(CertificationUpdate, ComparesTheStoredExpirationAsADateOnATextColumn)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // When the update wins, expected is its date in the locale's short form: 2027-12-01 becomes
    // 12/1/27 in the US and 01.12.27 in Germany. As text "12/1/27" sorts before "6/30/27", so
    // comparing texts would take December for the earlier date. A stored text that is no date,
    // such as "soon", gives way to the update.
    struct Case {
        const char* what;
        QLocale locale;
        const char* stored;
        QDate update;
        const char* expected;
    };
    const Case cases[] = {
        {"a later date is kept", us, "12/1/27", QDate(2027, 6, 30), "12/1/27"},
        {"an earlier date moves forward", us, "6/30/27", QDate(2027, 12, 1), "12/1/27"},
        {"a four-digit year is kept when later", us, "12/01/2027", QDate(2027, 6, 30), "12/01/2027"},
        {"the ISO form of a date column", us, "2027-06-30", QDate(2028, 2, 29), "2/29/28"},
        {"day first, later", german, "01.12.27", QDate(2027, 6, 30), "01.12.27"},
        {"day first, earlier", german, "30.06.27", QDate(2027, 12, 1), "01.12.27"},
        {"no date at all", us, "soon", QDate(2027, 6, 30), "6/30/27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.system.setLocale(c.locale);
        // Each case writes its own stored value first, so it does not depend on how the one before
        // ended.
        table->run(QStringLiteral("UPDATE %1 SET ") + table->column("CERT_EXP") + QStringLiteral(" = '")
                   + QString::fromLatin1(c.stored) + u'\'');
        UpdateRemoteCertification(t.program, QStringLiteral("1042"), c.update);
        // Compared letter by letter: a date that is kept must not be rewritten either, so
        // "12/01/2027" keeps its zero and its four-digit year.
        EXPECT_EQ(expiration(), QString::fromLatin1(c.expected));
        EXPECT_TRUE(t.ui.nothingShown());
    }
}

TEST_P(CertificationUpdate, ADateColumnIsComparedAsADateToo)
{
    if (!GetParam().postgres)
        GTEST_SKIP() << "SQLite has no date type: its DATE column keeps the text it is given";
    QStringList columns;
    // The same eight columns in the same order as the insert below needs, but with the expiration
    // as a real DATE instead of text.
    for (const char* name : {"LAST_NAME", "FIRST_NAME", "BADGE", "DEPT", "EMPID", "WRIST", "FOOT"})
        columns.append(table->column(name) + QStringLiteral(" VARCHAR(60)"));
    columns.append(table->column("CERT_EXP") + QStringLiteral(" DATE"));
    table->run(QStringLiteral("DROP TABLE %1"));
    table->run(QStringLiteral("CREATE TABLE %1 (") + columns.join(QStringLiteral(", ")) + u')');
    table->insert({"Brandt", "Odile", "1", "SMT", "1042", "1", "0", "2027-06-30"});
    t.system.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    UpdateRemoteCertification(t.program, QStringLiteral("1042"), QDate(2027, 1, 31));
    // The value comes back in ISO form although the locale is American, because the column holds a
    // date and not the text that was sent.
    EXPECT_EQ(expiration(), QStringLiteral("2027-06-30"));
    UpdateRemoteCertification(t.program, QStringLiteral("1042"), QDate(2028, 2, 29));
    EXPECT_EQ(expiration(), QStringLiteral("2028-02-29"));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_P(CertificationUpdate, SendsNothingWhenNotToBeUsed)
{
    struct Case {
        const char* what;
        std::function<void(Settings&)> change;
    };
    // Each change on its own must be enough to keep the update from being sent.
    const Case cases[] = {
        {"usage 4", [](Settings& s) { s.NamesDbUsage = 4; }},
        {"no expiration column", [](Settings& s) { s.NamesDbCertExpireField.clear(); }},
        {"no id column", [](Settings& s) { s.NamesDbIdField.clear(); }},
        {"short write prefix", [](Settings& s) { s.NamesDbSqlWrite = QStringLiteral("IN"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are put back before expiration() runs, since it opens its connection from
        // them, and so that each case spoils just one.
        const Settings configured = t.program.settings;
        c.change(t.program.settings);
        // This date is later than the stored one, so an update sent by mistake would show.
        UpdateRemoteCertification(t.program, QStringLiteral("1042"), QDate(2030, 1, 1));
        t.program.settings = configured;
        EXPECT_EQ(expiration(), QStringLiteral("2027-06-30"));
        EXPECT_TRUE(t.ui.nothingShown());
    }
}

TEST_P(CertificationUpdate, DatabaseThatRefusesTheGuardedUpdateGetsThePlainUpdate)
{
    // refuses sees each statement and returns true for those the database is to reject. The " AND
    // " marks the guarded update, which names the stored date besides the ID; the plain one has
    // the ID alone. In the second case 2027-01-31 is later than the stored 2026-12-01, so the
    // guarded update is tried, refused, and followed by the plain one.
    struct Case {
        const char* refused;
        std::function<bool(const QString&)> refuses;
        QDate update;
    };
    const Case cases[] = {
        // The stored date cannot be compared: the plain update sets even an earlier date.
        {"the read of the stored date", [](const QString& statement) { return statement.startsWith(u"SELECT"); },
         QDate(2026, 1, 31)},
        {"the update of the earlier stored date",
         [](const QString& statement) { return statement.startsWith(u"UPDATE") && statement.contains(u" AND "); },
         QDate(2027, 1, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        table->run(QStringLiteral("UPDATE %1 SET ") + table->column("CERT_EXP") + QStringLiteral(" = '2026-12-01'"));
        HookedProgram station(t);
        // The hooked program works on the same database only because it gets the same settings.
        station.program.settings = t.program.settings;
        station.database.refuses = c.refuses;
        UpdateRemoteCertification(station.program, QStringLiteral("1042"), c.update);
        // The fixture's Swedish short date looks like the ISO form, so the two can be compared
        // directly.
        EXPECT_EQ(expiration(), c.update.toString(Qt::ISODate));
        EXPECT_TRUE(t.ui.nothingShown());
    }
}

TEST_P(CertificationUpdate, FailureShowsTheStatementOnlyToTheAdministrator)
{
    // No such table exists, so the plain update fails as well and the error has to be shown.
    t.program.settings.NamesDbSqlWrite = QStringLiteral("INSERT INTO no_such_table");
    UpdateRemoteCertification(t.program, QStringLiteral("1042"), QDate(2028, 1, 1));
    QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("Error updating the certification data in the Remote Names data base."));

    // From here on the administrator is logged in, and the same failure brings the statement and
    // the database's error too.
    t.program.passwords.PasswordOK = -1;
    UpdateRemoteCertification(t.program, QStringLiteral("1042"), QDate(2028, 1, 1));
    shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 2);
    // Only the beginning is compared, because the text after "Error # " comes from the database
    // and differs by backend. The statement shown is the plain update with its question marks, so
    // neither the date nor the ID appears.
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Error updating the certification data in the Remote Names data "
                                                   "base.\r\n SQL was: UPDATE no_such_table SET ")
                                    + table->column("CERT_EXP") + QStringLiteral(" = ? WHERE ") + table->column("EMPID")
                                    + QStringLiteral(" = ?\r\nError # ")));
}

// Runs each TEST_P above once for each backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Databases, CertificationUpdate, Backends(), BackendName);

} // namespace
