#include "remotedb/CertificationUpdate.h"

#include "remotedb/RemoteDbFixture.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

namespace {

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
        table->insert({"Brandt", "Odile", "1", "SMT", "1042", "1", "0", "2027-06-30"});
        t.program.settings.NamesDbUsage = 2;
    }

    QString expiration()
    {
        DatabaseError error;
        std::unique_ptr<DatabaseConnection> connection =
            t.program.platform.database.open(t.program.settings.NamesDbConnect, &error);
        std::unique_ptr<DatabaseRows> rows = connection->read(QStringLiteral("SELECT * FROM ") + table->table());
        EXPECT_TRUE(rows && rows->next());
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
    EXPECT_EQ(expiration(), QStringLiteral("2028-02-29"));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_P(CertificationUpdate, SendsNothingWhenNotToBeUsed)
{
    struct Case {
        const char* what;
        std::function<void(Settings&)> change;
    };
    const Case cases[] = {
        {"usage 4", [](Settings& s) { s.NamesDbUsage = 4; }},
        {"no expiration column", [](Settings& s) { s.NamesDbCertExpireField.clear(); }},
        {"no id column", [](Settings& s) { s.NamesDbIdField.clear(); }},
        {"short write prefix", [](Settings& s) { s.NamesDbSqlWrite = QStringLiteral("IN"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Settings configured = t.program.settings;
        c.change(t.program.settings);
        UpdateRemoteCertification(t.program, QStringLiteral("1042"), QDate(2030, 1, 1));
        t.program.settings = configured;
        EXPECT_EQ(expiration(), QStringLiteral("2027-06-30"));
        EXPECT_TRUE(t.ui.nothingShown());
    }
}

TEST_P(CertificationUpdate, DatabaseThatCannotCompareGetsThePlainUpdate)
{
    HookedProgram station(t);
    station.program.settings = t.program.settings;
    station.database.refuses = [](const QString& statement) { return statement.contains(u'<'); };
    UpdateRemoteCertification(station.program, QStringLiteral("1042"), QDate(2027, 1, 31));
    EXPECT_EQ(expiration(), QStringLiteral("2027-01-31"));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_P(CertificationUpdate, FailureShowsTheStatementOnlyToTheAdministrator)
{
    t.program.settings.NamesDbSqlWrite = QStringLiteral("INSERT INTO no_such_table");
    UpdateRemoteCertification(t.program, QStringLiteral("1042"), QDate(2028, 1, 1));
    QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("Error updating the certification data in the Remote Names data base."));

    t.program.passwords.PasswordOK = -1;
    UpdateRemoteCertification(t.program, QStringLiteral("1042"), QDate(2028, 1, 1));
    shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Error updating the certification data in the Remote Names data "
                                                   "base.\r\n SQL was: UPDATE no_such_table SET ")
                                    + table->column("CERT_EXP") + QStringLiteral(" = ? WHERE ")
                                    + table->column("EMPID") + QStringLiteral(" = ?\r\nError # ")));
}

INSTANTIATE_TEST_SUITE_P(Databases, CertificationUpdate,
                         Backends(), BackendName);

} // namespace
