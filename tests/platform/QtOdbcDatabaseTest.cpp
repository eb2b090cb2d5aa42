/*
 * Runs the ODBC layer against real databases: SQLite files in a temporary directory and, for the
 * tests of prepared runs, also a PostgreSQL database named by the environment. A database object
 * opens connections, a connection runs statements directly or prepares them, and reads hand back
 * rows to step through with next(). Failures show as false or null, and the reason is then asked
 * of the object that refused. The connect string rewriting is checked as text alone, with no
 * database.
 */
#include "platform/qt/QtOdbcDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Gives each test a directory of its own, and so a database file that starts empty.
class QtOdbcDatabaseTest : public testing::Test {
protected:
    // Each call opens the same file, so a second connection sees what an earlier one stored. A
    // failure is noted with EXPECT, since ASSERT can't be used in a function that returns a value;
    // the caller then gets null.
    std::unique_ptr<DatabaseConnection> open()
    {
        DatabaseError error;
        std::unique_ptr<DatabaseConnection> connection = database.open(
            QStringLiteral("DRIVER=SQLite3;Database=") + directory.filePath(QStringLiteral("t.db")), &error);
        EXPECT_TRUE(connection) << error.description.toStdString();
        return connection;
    }

    // Declared before the database so that it is destroyed after it; its destructor removes the
    // files.
    QTemporaryDir directory;
    QtOdbcDatabase database;
};

TEST_F(QtOdbcDatabaseTest, BoundValuesAreStoredAsGivenAndColumnsFoundByExactName)
{
    {
        std::unique_ptr<DatabaseConnection> connection = open();
        ASSERT_TRUE(connection->execute(QStringLiteral("CREATE TABLE People (LastName VARCHAR(40), Badge VARCHAR(9))")));
        // The name holds a quote and a second statement. It can come back unchanged only if it
        // travels as a bound value and is never pasted into the SQL.
        ASSERT_TRUE(connection->execute(QStringLiteral("INSERT INTO People (LastName, Badge) VALUES (?, ?)"),
                                        {QStringLiteral("O'Hara'; DROP TABLE People; --"), QString()}));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), 1);
    }
    // Each connection is gone with its operation.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());

    std::unique_ptr<DatabaseConnection> connection = open();
    // In SQL, = never matches NULL. That this finds the row shows that a null QString is bound as
    // empty text, both when stored and when searched for.
    std::unique_ptr<DatabaseRows> rows =
        connection->read(QStringLiteral("SELECT * FROM People WHERE Badge = ?"), {QString()});
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->text(QStringLiteral("LastName")), QStringLiteral("O'Hara'; DROP TABLE People; --"));
    EXPECT_TRUE(rows->hasColumn(QStringLiteral("Badge")));
    EXPECT_FALSE(rows->hasColumn(QStringLiteral("badge")));
    // An unknown column reads as empty text and is no error, so a misspelt name goes unnoticed
    // unless hasColumn is asked.
    EXPECT_EQ(rows->text(QStringLiteral("lastname")), QString());
    EXPECT_FALSE(rows->next());
}

TEST_F(QtOdbcDatabaseTest, FailuresCarryANumberASourceAndADescription)
{
    std::unique_ptr<DatabaseConnection> connection = open();
    EXPECT_FALSE(connection->execute(QStringLiteral("INSERT INTO Missing (A) VALUES (?)"), {QStringLiteral("a")}));
    // Copied now, because the failing read below may replace the connection's last error.
    const DatabaseError statement = connection->lastError();
    EXPECT_NE(statement.number, 0);
    EXPECT_FALSE(statement.source.isEmpty());
    EXPECT_TRUE(statement.description.contains(QStringLiteral("Missing"))) << statement.description.toStdString();
    // Null means the read failed; a read that merely finds nothing gives rows whose first next()
    // is false.
    EXPECT_EQ(connection->read(QStringLiteral("SELECT * FROM Missing")), nullptr);

    DatabaseError error;
    // With no connection to ask afterwards, the reason comes back through the error argument.
    EXPECT_EQ(database.open(QStringLiteral("DRIVER=NoSuchOdbcDriver;Database=x"), &error), nullptr);
    EXPECT_NE(error.number, 0);
    EXPECT_TRUE(error.description.contains(QStringLiteral("NoSuchOdbcDriver"))) << error.description.toStdString();
}

} // namespace

namespace {

TEST(QodbcDatabaseName, ConnectStringReachesTheDriverManagerAsWritten)
{
    struct Case {
        const char* written;
        const char* givenToQodbc; // QODBC puts "DSN=" before a text without DRIVER= or SERVER=
    };
    // Since QODBC adds "DSN=" itself, the data source name must come first and without its
    // keyword; the other attributes follow in their order. So "UID=clerk; DSN=Names;PWD=x;"
    // becomes "Names;UID=clerk; PWD=x", with the last semicolon gone. A file data source is cut
    // down to its path, because QODBC puts "FILEDSN=" before a text that contains ".dsn".
    const Case cases[] = {
        {"DRIVER=SQLite3;Database=/x/y.db", "DRIVER=SQLite3;Database=/x/y.db"},
        {"Server=host;Uid=a", "Server=host;Uid=a"},
        {"DSN=Names;UID=clerk;PWD=x", "Names;UID=clerk;PWD=x"},
        {"dsn=Names", "Names"},
        {"UID=clerk; DSN=Names;PWD=x;", "Names;UID=clerk; PWD=x"},
        {"Names", "Names"},
        {"FILEDSN=/etc/names.dsn", "/etc/names.dsn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QodbcDatabaseName(QString::fromLatin1(c.written)), QString::fromLatin1(c.givenToQodbc)) << c.written;
}

TEST_F(QtOdbcDatabaseTest, PreparedReadsRunAgainAndTransactionsCommitOrRollBackWhole)
{
    std::unique_ptr<DatabaseConnection> connection = open();
    ASSERT_TRUE(connection->execute(QStringLiteral("CREATE TABLE T (Id VARCHAR(9), Name VARCHAR(9))")));
    // Prepared once, outside both transactions, and it must stay usable after the rollback.
    std::unique_ptr<PreparedStatement> insert =
        connection->prepare(QStringLiteral("INSERT INTO T (Id, Name) VALUES (?, ?)"));
    ASSERT_TRUE(insert);
    ASSERT_TRUE(connection->beginTransaction());
    EXPECT_TRUE(insert->execute({QStringLiteral("1"), QStringLiteral("one")}));
    connection->rollback();
    ASSERT_TRUE(connection->beginTransaction());
    EXPECT_TRUE(insert->execute({QStringLiteral("2"), QStringLiteral("two")}));
    ASSERT_TRUE(connection->commit());
    // Leaves Name out, so the column holds a real NULL, which a bound null QString would not give.
    ASSERT_TRUE(connection->execute(QStringLiteral("INSERT INTO T (Id) VALUES ('3')")));

    std::unique_ptr<PreparedStatement> find = connection->prepare(QStringLiteral("SELECT * FROM T WHERE Id = ?"));
    ASSERT_TRUE(find);
    // Row 1 was rolled back and must be missing, row 2 was committed, and row 3 has the NULL name.
    // The rows are destroyed at the end of each turn, before the statement is read again.
    for (const char* id : {"1", "2", "3"}) {
        std::unique_ptr<DatabaseRows> rows = find->read({QString::fromLatin1(id)});
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->next(), id[0] != '1') << id;
        if (id[0] == '2') {
            EXPECT_EQ(rows->text(QStringLiteral("Name")), QStringLiteral("two"));
        }
        if (id[0] == '3') {
            EXPECT_TRUE(rows->isNull(QStringLiteral("Name")));
        }
    }
}

// A data source of the site's own odbc.ini, named in the connect string.
TEST_F(QtOdbcDatabaseTest, DataSourceNameConnectStringOpens)
{
    const QString ini = directory.filePath(QStringLiteral("odbc.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[TolvaneNames]\nDriver=SQLite3\nDatabase=" + directory.filePath(QStringLiteral("dsn.db")).toUtf8()
               + "\n");
    file.close();
    // The driver manager looks up data source names in the file that ODBCINI names. It is set just
    // for the open and removed before the ASSERT, which would otherwise leave the test with the
    // variable still set for later ones.
    qputenv("ODBCINI", ini.toUtf8());
    DatabaseError error;
    std::unique_ptr<DatabaseConnection> connection =
        database.open(QStringLiteral("DSN=TolvaneNames;Timeout=1000"), &error);
    qunsetenv("ODBCINI");
    ASSERT_TRUE(connection) << error.description.toStdString();
    EXPECT_TRUE(connection->execute(QStringLiteral("CREATE TABLE T (A VARCHAR(3))")));
    // The file's presence shows that the Database entry of the data source was used.
    EXPECT_TRUE(QFile::exists(directory.filePath(QStringLiteral("dsn.db"))));
}

} // namespace

namespace {

// A prepared statement keeps its markers bound to buffers of its own between
// runs: each value must still arrive whole and exactly, whatever came before it.
class PreparedRuns : public testing::TestWithParam<bool> {
protected:
    // The parameter picks the database: false is SQLite, true is PostgreSQL. A skip or failed
    // ASSERT here keeps the test body from running, but TearDown still runs.
    void SetUp() override
    {
        QString connect = QStringLiteral("DRIVER=SQLite3;Database=") + directory.filePath(QStringLiteral("t.db"));
        if (GetParam()) {
            const char* postgres = std::getenv("TOLVANE_TEST_POSTGRES");
            if (!postgres)
                GTEST_SKIP() << "TOLVANE_TEST_POSTGRES is not set (tools/run-tests.sh sets it)";
            connect = QString::fromUtf8(postgres);
        }
        DatabaseError error;
        connection = database.open(connect, &error);
        ASSERT_TRUE(connection) << error.description.toStdString();
        // Clears a table left by a run that ended early, since process ids come round again.
        connection->execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        // The CHECK lets a test make a single run fail on its value, with a statement that
        // prepares without error.
        ASSERT_TRUE(connection->execute(
            QStringLiteral("CREATE TABLE %1 (n INTEGER, t VARCHAR(1000) CHECK (t <> 'Refused'))").arg(table)));
    }
    void TearDown() override
    {
        // The connection is null when SetUp skipped or could not open.
        if (connection)
            connection->execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    }

    QTemporaryDir directory;
    QtOdbcDatabase database;
    std::unique_ptr<DatabaseConnection> connection;
    // Tests run side by side in one PostgreSQL database: a table of this process's own.
    const QString table = QStringLiteral("prepared_runs_%1").arg(QCoreApplication::applicationPid());
};

TEST_P(PreparedRuns, EveryValueArrivesWholeAfterShorterAndLongerOnes)
{
    // The lengths go up and down on purpose: 5, 301, 2, 0, a mixed text, then 999. In UTF-8 the
    // last takes 1998 bytes, so a buffer sized by characters would cut it, though it fits
    // VARCHAR(1000). The emoji takes two UTF-16 units in a QString.
    const QString values[] = {
        QStringLiteral("short"),
        QString(300, u'x') + u'!', // longer than any before, and than QtSql's short texts
        QStringLiteral("ab"),      // shorter again: nothing of the long one stays
        QString(),                 // stored as empty text
        QStringLiteral("Łódź, 漢字 \U0001F600 O'Hara; --"),
        QString(999, u'é'),
    };
    std::unique_ptr<PreparedStatement> insert =
        connection->prepare(QStringLiteral("INSERT INTO %1 (n, t) VALUES (?, ?)").arg(table));
    ASSERT_TRUE(insert) << connection->lastError().description.toStdString();
    for (size_t n = 0; n < std::size(values); ++n)
        ASSERT_TRUE(insert->execute({QString::number(n), values[n]})) << insert->lastError().description.toStdString();

    std::unique_ptr<DatabaseRows> rows = connection->read(QStringLiteral("SELECT n, t FROM %1 ORDER BY n").arg(table));
    ASSERT_TRUE(rows);
    for (size_t n = 0; n < std::size(values); ++n) {
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->text(QStringLiteral("n")), QString::number(n));
        EXPECT_EQ(rows->text(QStringLiteral("t")), values[n].isNull() ? QStringLiteral("") : values[n]) << n;
        // QString treats null and empty as equal, so the comparison above can't tell them apart;
        // this check shows that empty text was stored and not NULL.
        EXPECT_FALSE(rows->isNull(QStringLiteral("t"))) << n;
    }
    EXPECT_FALSE(rows->next());
}

TEST_P(PreparedRuns, ARefusedRunSaysWhyAndTheStatementRunsOn)
{
    std::unique_ptr<PreparedStatement> insert =
        connection->prepare(QStringLiteral("INSERT INTO %1 (n, t) VALUES (?, ?)").arg(table));
    ASSERT_TRUE(insert);
    // Breaks the table's CHECK, so the database itself refuses the run.
    EXPECT_FALSE(insert->execute({QStringLiteral("1"), QStringLiteral("Refused")}));
    const DatabaseError refused = insert->lastError();
    EXPECT_NE(refused.number, 0);
    EXPECT_FALSE(refused.source.isEmpty());
    EXPECT_FALSE(refused.description.isEmpty());
    // Fewer values than the runs before: refused, nothing sent.
    EXPECT_FALSE(insert->execute({QStringLiteral("2")}));
    EXPECT_NE(insert->lastError().number, 0);
    EXPECT_TRUE(insert->execute({QStringLiteral("3"), QStringLiteral("three")}));

    // A table that is not there: refused at the prepare or at the first run, as the driver checks.
    std::unique_ptr<PreparedStatement> missing =
        connection->prepare(QStringLiteral("INSERT INTO %1_missing (n) VALUES (?)").arg(table));
    // Without a statement there is no lastError of its own to ask, so the connection must hold the
    // reason.
    if (missing)
        EXPECT_FALSE(missing->execute({QStringLiteral("1")}));
    else
        EXPECT_NE(connection->lastError().number, 0);

    std::unique_ptr<DatabaseRows> rows = connection->read(QStringLiteral("SELECT n FROM %1").arg(table));
    ASSERT_TRUE(rows);
    // One row, number 3: neither refused run left anything behind.
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->text(QStringLiteral("n")), QStringLiteral("3"));
    EXPECT_FALSE(rows->next());
}

// The function names the two variants, so that a report shows SQLite or PostgreSQL in place of an
// index.
INSTANTIATE_TEST_SUITE_P(Databases, PreparedRuns, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "PostgreSQL" : "SQLite"; });

} // namespace
