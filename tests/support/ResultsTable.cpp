/*
 * Keeps a table in a real database for the lifetime of one object: the constructor creates it and
 * points the program's settings at it, the destructor drops it. Each operation opens a connection
 * of its own and lets it go at the end, so none is held while the program under test writes. Table
 * and column names all pass through ColumnName, which keeps creation, settings and reading in the
 * same case. The program is held by reference and must outlive the object.
 */
#include "support/ResultsTable.h"

#include "core/Program.h"
#include "platform/Database.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Drives both the creation and the reading of the table. The columns are NOT NULL without a
// default, so an insert that leaves one out is refused; a column added here needs its setting in
// Configure too.
const char* const columns[] = {
    "DATE_TIME",        "EMPID",        "LAST_NAME",    "FIRST_NAME",       "DEPT",
    "WRIST_STATUS",     "LFOOT_STATUS", "RFOOT_STATUS", "WRIST_RESISTANCE", "LFOOT_RESISTANCE",
    "RFOOT_RESISTANCE", "STATION",      "GMT_DIFF"};

// A failed open is recorded as a test failure and returned as null, so callers must check before
// use.
std::unique_ptr<DatabaseConnection> Open(Program& program, const QString& connect)
{
    DatabaseError error;
    std::unique_ptr<DatabaseConnection> connection = program.platform.database.open(connect, &error);
    EXPECT_TRUE(connection) << error.description.toStdString();
    return connection;
}

} // namespace

ResultsTable::ResultsTable(Program& program, const QString& connectString, bool lowerCase)
    : program_(program),
      connect_(connectString),
      lowerCase_(lowerCase),
      // Tests run side by side in one database: each process has a table of its own.
      table_(QStringLiteral("ESD_RESULTS_%1").arg(QCoreApplication::applicationPid()))
{
    QStringList definitions;
    for (const char* name : columns)
        definitions.append(column(name) + QStringLiteral(" VARCHAR(60) NOT NULL"));
    // The database itself refuses the row, which gives tests a genuine driver error to handle.
    definitions.append(QStringLiteral("CHECK (%1 <> 'Refused')").arg(column("LAST_NAME")));
    if (std::unique_ptr<DatabaseConnection> connection = Open(program_, connect_)) {
        // Process ids are reused, and a run that was killed leaves its table behind.
        connection->execute(QStringLiteral("DROP TABLE IF EXISTS ") + column(qPrintable(table_)));
        EXPECT_TRUE(connection->execute(QStringLiteral("CREATE TABLE %1 (%2)")
                                            .arg(column(qPrintable(table_)), definitions.join(QStringLiteral(", ")))))
            << connection->lastError().description.toStdString();
    }
    // Done even if the table could not be created; the failure is on record by then.
    Configure(program_, connect_, table_, lowerCase_);
}

void ResultsTable::Configure(Program& program, const QString& connectString, const QString& table, bool lowerCase)
{
    const auto column = [&](const char* upperCaseName) { return ColumnName(upperCaseName, lowerCase); };
    Settings& s = program.settings;
    s.LogDbConnect = connectString;
    // The statement stops at the table's name; columns and values are not part of this setting.
    s.LogDbSqlWrite = QStringLiteral("INSERT INTO ") + (lowerCase ? table.toLower() : table);
    s.LogDbDateTimeField = column("DATE_TIME");
    s.LogDbIdField = column("EMPID");
    s.LogDbLastNameField = column("LAST_NAME");
    s.LogDbFirstNameField = column("FIRST_NAME");
    s.LogDbGroupField = column("DEPT");
    s.LogDbWristStatField = column("WRIST_STATUS");
    s.LogDbLFootStatField = column("LFOOT_STATUS");
    s.LogDbRFootStatField = column("RFOOT_STATUS");
    s.LogDbWristResField = column("WRIST_RESISTANCE");
    s.LogDbLFootResField = column("LFOOT_RESISTANCE");
    s.LogDbRFootResField = column("RFOOT_RESISTANCE");
    s.LogDbStationIdField = column("STATION");
    s.LogDbGmtDiffField = column("GMT_DIFF");
}

ResultsTable::~ResultsTable()
{
    if (std::unique_ptr<DatabaseConnection> connection = Open(program_, connect_))
        connection->execute(QStringLiteral("DROP TABLE ") + column(qPrintable(table_)));
}

// An empty result can mean an empty table or a failed open or read, but only the failures are also
// recorded in the test.
std::vector<QMap<QString, QString>> ResultsTable::rows() const
{
    std::vector<QMap<QString, QString>> rows;
    std::unique_ptr<DatabaseConnection> connection = Open(program_, connect_);
    if (!connection)
        return rows;
    std::unique_ptr<DatabaseRows> read = connection->read(QStringLiteral("SELECT * FROM ") + column(qPrintable(table_)));
    EXPECT_TRUE(read) << connection->lastError().description.toStdString();
    while (read && read->next()) {
        QMap<QString, QString> row;
        for (const char* name : columns) {
            EXPECT_TRUE(read->hasColumn(column(name))) << name;
            // Keyed by the upper-case name whatever the database uses, so a test looks up "EMPID"
            // even where the column is empid.
            row.insert(QString::fromLatin1(name), read->text(column(name)));
        }
        rows.push_back(row);
    }
    return rows;
}

QString ResultsTable::column(const char* upperCaseName) const
{
    return ColumnName(upperCaseName, lowerCase_);
}

QString ResultsTable::ColumnName(const char* upperCaseName, bool lowerCase)
{
    const QString name = QString::fromLatin1(upperCaseName);
    return lowerCase ? name.toLower() : name;
}

QString ResultsTable::SqliteConnect(const QString& file)
{
    // The path must hold no semicolon, since that ends a value in an ODBC connection string.
    return QStringLiteral("DRIVER=SQLite3;Database=") + file;
}
