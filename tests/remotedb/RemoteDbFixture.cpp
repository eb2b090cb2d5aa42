/*
 * Gives the remote database tests a program with settings of its own, a names table in SQLite or
 * PostgreSQL, and a database wrapper that can interrupt or refuse statements and lose commits. For
 * each test SetUp picks the connect string and calls useDatabase, which makes the table and writes
 * its name and columns into the program's settings. The table's helpers open a new connection for
 * each call and close it on return. The wrapper passes its calls on to the test program's own
 * database and keeps its counter and hooks in one HookedDatabase, shared by the connections it
 * opens.
 */
#include "remotedb/RemoteDbFixture.h"

#include "platform/Database.h"
#include "platform/UserInterface.h"
#include "settings/NamesFile.h"
#include "remotedb/RemoteDatabases.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Returns null after recording the failure, so callers have to check. The ASSERT macros cannot be
// used here, since they return without a value.
std::unique_ptr<DatabaseConnection> Open(Program& program, const QString& connect)
{
    DatabaseError error;
    std::unique_ptr<DatabaseConnection> connection = program.platform.database.open(connect, &error);
    EXPECT_TRUE(connection) << error.description.toStdString();
    return connection;
}

// This order is that of the table's columns and of the values bound in insert(); the three must
// stay in step.
const char* const namesColumns[] = {"LAST_NAME", "FIRST_NAME", "BADGE", "DEPT", "EMPID", "WRIST", "FOOT", "CERT_EXP"};

} // namespace

// Lets GoogleTest print the backend by name in failure messages.
void PrintTo(const Backend& backend, std::ostream* out)
{
    *out << backend.name;
}

// SQLite gets a file in the test's own directory and needs no server. An empty result means that
// no PostgreSQL server was named, and SetUp then skips the test.
QString BackendConnect(const Backend& backend, const TestProgram& t)
{
    if (!backend.postgres)
        return QStringLiteral("DRIVER=SQLite3;Database=") + t.path(QStringLiteral("remote.db"));
    const char* postgres = std::getenv("TOLVANE_TEST_POSTGRES");
    return postgres ? QString::fromUtf8(postgres) : QString();
}

RemoteDbProgram::RemoteDbProgram()
{
    QByteArray settings = ReadTestData(QStringLiteral("settings/default.ini"));
    // Without the directory prefix the file names in the settings are relative. This has to be
    // done before ReadSettingsFile reads the written file.
    settings.replace("/nonexistent/tolvane/", "");
    writeFile(QStringLiteral("TOLVANE.INI"), settings);
    ReadSettingsFile(program);
}

qint32 RemoteDbProgram::addEmployee(const QString& last, const QString& first, const QString& id, const QString& badge)
{
    // The four texts are set before InitNewEmployee sees the record. The date is that of the test
    // clock, so results do not depend on the day of the run.
    EmployeeRecord record;
    record.EmployeeLastName = last;
    record.EmployeeFirstName = first;
    record.EmployeeId = id;
    record.EmployeeBadge = badge;
    InitNewEmployee(record, program.settings, clock.today());
    return program.employees.appendRow(std::move(record));
}

void RemoteDbProgram::saveNames()
{
    // The first save makes NAMES.TXT, after asking.
    const bool asks = !fileExists(QStringLiteral("NAMES.TXT"));
    // The answer must be waiting before the write, because the question comes up in the middle of
    // it.
    if (asks)
        ui.answerMessageBox(MessageResult::Yes);
    ASSERT_TRUE(WriteNamesFile(program));
    if (asks) {
        // Taking the question away leaves nothing shown, so tests can afterwards check for their
        // own texts alone.
        EXPECT_EQ(ui.takeShownTexts(),
                  QStringList{
                      QStringLiteral("The names.txt file %1 could not be found, so will create a new one.  Is this OK?")
                          .arg(path(QStringLiteral("NAMES.TXT")))});
    }
    // Memory then holds what the file gives back, not what was put in.
    ASSERT_TRUE(LoadNamesFile(program));
}

// One line for each employee in table order, unsorted, so tests also check the order of the rows.
QStringList RemoteDbProgram::employees() const
{
    QStringList rows;
    for (qint32 row = 0; row < program.employees.EmployeeCount; ++row) {
        const EmployeeRecord& e = program.employees[row];
        rows.append(QStringList{e.EmployeeLastName, e.EmployeeFirstName, e.EmployeeId, e.EmployeeBadge}.join(
            QStringLiteral(", ")));
    }
    return rows;
}

NamesTable::NamesTable(Program& program, const QString& connect, bool lowerCase)
    : program_(program),
      connect_(connect),
      lowerCase_(lowerCase),
      // Tests run side by side in one database: each process has a table of its own.
      table_(QStringLiteral("ESD_EMP_BADGE_%1").arg(QCoreApplication::applicationPid()))
{
    // PostgreSQL turns unquoted names into lower case, and the program compares column names
    // exactly. Using lower case from the start keeps the settings equal to what the database
    // reports.
    if (lowerCase_)
        table_ = table_.toLower();
    QStringList definitions;
    for (const char* name : namesColumns)
        definitions.append(column(name) + QStringLiteral(" VARCHAR(60)"));
    if (std::unique_ptr<DatabaseConnection> connection = Open(program_, connect_)) {
        // A process that ended early may have left a table behind, and process numbers are used
        // again.
        connection->execute(QStringLiteral("DROP TABLE IF EXISTS ") + table_);
        EXPECT_TRUE(connection->execute(
            QStringLiteral("CREATE TABLE %1 (%2)").arg(table_, definitions.join(QStringLiteral(", ")))))
            << connection->lastError().description.toStdString();
    }
    // From here on the program works on this table. The write setting is only the start of a
    // statement: the program adds the column list and the markers itself.
    Settings& s = program_.settings;
    s.NamesDbConnect = connect_;
    s.NamesDbSqlRead = QStringLiteral("SELECT * FROM ") + table_;
    s.NamesDbSqlWrite = QStringLiteral("INSERT INTO ") + table_;
    s.NamesDbSqlDelete = QStringLiteral("DELETE FROM ") + table_;
    s.NamesDbLastNameField = column("LAST_NAME");
    s.NamesDbFirstNameField = column("FIRST_NAME");
    s.NamesDbBadgeField = column("BADGE");
    s.NamesDbGroupField = column("DEPT");
    s.NamesDbIdField = column("EMPID");
    s.NamesDbWristUsedField = column("WRIST");
    s.NamesDbFootUsedField = column("FOOT");
    s.NamesDbCertExpireField = column("CERT_EXP");
    s.NamesDbUsage = 1;
}

// Opens a connection through the program it was given, so that program must outlive the table.
NamesTable::~NamesTable()
{
    if (std::unique_ptr<DatabaseConnection> connection = Open(program_, connect_))
        connection->execute(QStringLiteral("DROP TABLE ") + table_);
}

void NamesTable::insert(const Row& row)
{
    std::unique_ptr<DatabaseConnection> connection = Open(program_, connect_);
    // Ends only this helper: the test itself goes on, with the failure recorded.
    ASSERT_TRUE(connection);
    QStringList names;
    for (const char* name : namesColumns)
        names.append(column(name));
    // The values are bound, not written into the statement, so quotes and semicolons in test data
    // arrive unchanged.
    ASSERT_TRUE(
        connection->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(table_, names.join(QStringLiteral(", "))),
                            {row.last, row.first, row.badge, row.group, row.id, row.wrist, row.foot, row.expires}))
        << connection->lastError().description.toStdString();
}

// The statement has to contain %1, which becomes the table name; "DELETE FROM %1" empties the
// table, for example.
void NamesTable::run(const QString& statement)
{
    std::unique_ptr<DatabaseConnection> connection = Open(program_, connect_);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->execute(statement.arg(table_))) << connection->lastError().description.toStdString();
}

QStringList NamesTable::rows() const
{
    QStringList rows;
    std::unique_ptr<DatabaseConnection> connection = Open(program_, connect_);
    if (!connection)
        return rows;
    // The columns are text, so the order is that of text: ID "2002" comes before "7". Strap use
    // and expiration are not part of the returned lines.
    std::unique_ptr<DatabaseRows> read =
        connection->read(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table_, column("EMPID")));
    EXPECT_TRUE(read) << connection->lastError().description.toStdString();
    // A failed read has been recorded above but does not end the function, hence the check for
    // null here.
    while (read && read->next()) {
        QStringList values;
        for (const char* name : {"LAST_NAME", "FIRST_NAME", "BADGE", "DEPT", "EMPID"})
            values.append(read->text(column(name)));
        rows.append(values.join(QStringLiteral(", ")));
    }
    return rows;
}

QString NamesTable::column(const char* upperCaseName) const
{
    const QString name = QString::fromLatin1(upperCaseName);
    return lowerCase_ ? name.toLower() : name;
}

namespace {

class HookedRows final : public DatabaseRows {
public:
    explicit HookedRows(std::unique_ptr<DatabaseRows> rows) : rows_(std::move(rows)) {}
    bool next() override { return rows_->next(); }
    bool hasColumn(const QString& name) const override { return rows_->hasColumn(name); }
    QString text(const QString& name) const override { return rows_->text(name); }
    bool isNull(const QString& name) const override { return rows_->isNull(name); }

private:
    std::unique_ptr<DatabaseRows> rows_;
};

// Counts each run of a prepared statement and lets the hook act before it. The refusal test is not
// asked here; it applies to statements given to the connection directly.
class HookedPrepared final : public PreparedStatement {
public:
    HookedPrepared(HookedDatabase& database, std::unique_ptr<PreparedStatement> prepared)
        : database_(database), prepared_(std::move(prepared))
    {}
    using PreparedStatement::execute;
    bool execute(const StatementValues& values, qsizetype first, qsizetype count) override
    {
        // One call counts once, however many rows of values it sends.
        database_.statementRuns();
        return prepared_->execute(values, first, count);
    }
    std::unique_ptr<DatabaseRows> read(const QStringList& values) override
    {
        database_.statementRuns();
        return prepared_->read(values);
    }
    DatabaseError lastError() const override { return prepared_->lastError(); }

private:
    HookedDatabase& database_;
    std::unique_ptr<PreparedStatement> prepared_;
};

// Stands between the program and a real connection. It refers to the HookedDatabase that opened
// it, which must therefore outlive it.
class HookedConnection final : public DatabaseConnection {
public:
    HookedConnection(HookedDatabase& database, std::unique_ptr<DatabaseConnection> connection)
        : database_(database), connection_(std::move(connection))
    {}
    bool execute(const QString& statement, const QStringList& values) override
    {
        // Comes before the refusal, so a refused statement is counted too and the hook can still
        // change what is refused.
        database_.statementRuns();
        if (database_.refuses && database_.refuses(statement)) {
            refused_ = true;
            return false;
        }
        // From here lastError() speaks for the real connection again.
        refused_ = false;
        return connection_->execute(statement, values);
    }
    std::unique_ptr<DatabaseRows> read(const QString& statement, const QStringList& values) override
    {
        database_.statementRuns();
        if (database_.refuses && database_.refuses(statement)) {
            refused_ = true;
            return nullptr;
        }
        refused_ = false;
        return connection_->read(statement, values);
    }
    std::unique_ptr<PreparedStatement> prepare(const QString& statement) override
    {
        // Preparing is not counted, only running. A statement that cannot be prepared stays null,
        // and the real connection has the error.
        std::unique_ptr<PreparedStatement> prepared = connection_->prepare(statement);
        return prepared ? std::make_unique<HookedPrepared>(database_, std::move(prepared)) : nullptr;
    }
    bool beginTransaction() override { return connection_->beginTransaction(); }
    bool commit() override
    {
        if (database_.lostCommits.empty())
            return connection_->commit();
        // Each entry is used up by one commit, in order; once the list is empty, commits go
        // through again.
        const HookedDatabase::LostCommit lost = database_.lostCommits.front();
        database_.lostCommits.erase(database_.lostCommits.begin());
        // Stored keeps the rows although the caller is told that the commit failed, as when a
        // server's answer is lost on the way. Otherwise the rows are gone. The caller gets the
        // same false and the same error in both cases.
        if (lost == HookedDatabase::LostCommit::Stored)
            connection_->commit();
        else
            connection_->rollback();
        refused_ = true;
        return false;
    }
    void rollback() override { connection_->rollback(); }
    QString productName() const override { return connection_->productName(); }
    DatabaseError lastError() const override
    {
        // The real connection knows nothing of a refusal made here, so the error has to be made
        // up.
        return refused_ ? DatabaseError{1, QStringLiteral("test"), QStringLiteral("refused")} : connection_->lastError();
    }

private:
    HookedDatabase& database_;
    std::unique_ptr<DatabaseConnection> connection_;
    bool refused_ = false;
};

} // namespace

void HookedDatabase::statementRuns()
{
    // The hook gets the number of statements already run: 0 before the first, 1 before the second.
    // The count goes up only after the hook returns.
    if (beforeStatement)
        beforeStatement(statements);
    ++statements;
}

std::unique_ptr<DatabaseConnection> HookedDatabase::open(const QString& connectString, DatabaseError* error)
{
    std::unique_ptr<DatabaseConnection> connection = database_.open(connectString, error);
    // A failed open stays null, with the error filled in by the real database.
    return connection ? std::make_unique<HookedConnection>(*this, std::move(connection)) : nullptr;
}

// Shares the clock, screen, directory and other services with the test program; only the database
// is its own. Two programs can so work on the same files.
HookedProgram::HookedProgram(TestProgram& t)
    : program(
        PlatformServices{t.clock, t.ui, t.serialPorts, t.system, database, t.printer, t.instances, t.processes, t.mail},
        t.directoryPath())
{
    program.employees.EnsureEmployeeCapacity(0);
    program.remoteDatabase = std::make_unique<RemoteDatabases>();
    // Reads the settings file again, so changes made only in the other program's memory are not
    // seen here.
    ReadSettingsFile(program);
}

void RemoteDbTest::SetUp()
{
    const QString connect = BackendConnect(GetParam(), t);
    // Skipping returns from SetUp, so no table is made, and GoogleTest then leaves out the test
    // body.
    if (connect.isEmpty())
        GTEST_SKIP() << "TOLVANE_TEST_POSTGRES is not set (tools/run-tests.sh sets it)";
    // Virtual, so a derived fixture adds its own data here. It works because SetUp runs after the
    // whole object is built; a call from the constructor would not reach the override.
    useDatabase(connect);
}

void RemoteDbTest::useDatabase(const QString& connect)
{
    // The PostgreSQL flag also decides whether the table and its columns are named in lower case.
    // A table made earlier is dropped before the new one is created.
    table.emplace(t.program, connect, GetParam().postgres);
}

// Becomes part of the test's name, where GoogleTest accepts only letters, digits and underscores,
// and no name twice.
std::string BackendName(const testing::TestParamInfo<Backend>& info)
{
    return info.param.name;
}
