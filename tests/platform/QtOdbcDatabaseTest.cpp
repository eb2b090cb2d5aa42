#include "platform/qt/QtOdbcDatabase.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class QtOdbcDatabaseTest : public testing::Test {
protected:
    std::unique_ptr<DatabaseConnection> open()
    {
        DatabaseError error;
        std::unique_ptr<DatabaseConnection> connection =
            database.open(QStringLiteral("DRIVER=SQLite3;Database=") + directory.filePath(QStringLiteral("t.db")),
                          &error);
        EXPECT_TRUE(connection) << error.description.toStdString();
        return connection;
    }

    QTemporaryDir directory;
    QtOdbcDatabase database;
};

TEST_F(QtOdbcDatabaseTest, BoundValuesAreStoredAsGivenAndColumnsFoundByExactName)
{
    {
        std::unique_ptr<DatabaseConnection> connection = open();
        ASSERT_TRUE(connection->execute(QStringLiteral("CREATE TABLE People (LastName VARCHAR(40), Badge VARCHAR(9))")));
        ASSERT_TRUE(connection->execute(QStringLiteral("INSERT INTO People (LastName, Badge) VALUES (?, ?)"),
                                        {QStringLiteral("O'Hara'; DROP TABLE People; --"), QString()}));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), 1);
    }
    // Each connection is gone with its operation.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());

    std::unique_ptr<DatabaseConnection> connection = open();
    std::unique_ptr<DatabaseRows> rows =
        connection->read(QStringLiteral("SELECT * FROM People WHERE Badge = ?"), {QString()});
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->text(QStringLiteral("LastName")), QStringLiteral("O'Hara'; DROP TABLE People; --"));
    EXPECT_TRUE(rows->hasColumn(QStringLiteral("Badge")));
    EXPECT_FALSE(rows->hasColumn(QStringLiteral("badge")));
    EXPECT_EQ(rows->text(QStringLiteral("lastname")), QString());
    EXPECT_FALSE(rows->next());
}

TEST_F(QtOdbcDatabaseTest, FailuresCarryANumberASourceAndADescription)
{
    std::unique_ptr<DatabaseConnection> connection = open();
    EXPECT_FALSE(connection->execute(QStringLiteral("INSERT INTO Missing (A) VALUES (?)"), {QStringLiteral("a")}));
    const DatabaseError statement = connection->lastError();
    EXPECT_NE(statement.number, 0);
    EXPECT_FALSE(statement.source.isEmpty());
    EXPECT_TRUE(statement.description.contains(QStringLiteral("Missing"))) << statement.description.toStdString();
    EXPECT_EQ(connection->read(QStringLiteral("SELECT * FROM Missing")), nullptr);

    DatabaseError error;
    EXPECT_EQ(database.open(QStringLiteral("DRIVER=NoSuchOdbcDriver;Database=x"), &error), nullptr);
    EXPECT_NE(error.number, 0);
    EXPECT_TRUE(error.description.contains(QStringLiteral("NoSuchOdbcDriver"))) << error.description.toStdString();
}

} // namespace
