#pragma once

#include "support/TestProgram.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Where the remote tables of a test live: SQLite through its ODBC driver, or
// the live PostgreSQL of the test command (which folds unquoted names to lower case).
struct Backend {
    const char* name;
    bool postgres;
};

void PrintTo(const Backend& backend, std::ostream* out);

// The connect string of the backend for a test program; empty when PostgreSQL
// is not there (the test then skips).
QString BackendConnect(const Backend& backend, const TestProgram& t);

// A test point on fakes with the start-up settings, every file in its program directory.
class RemoteDbProgram : public TestProgram {
public:
    RemoteDbProgram();

    // Appends an employee to the table (not to NAMES.TXT).
    qint32 addEmployee(const QString& last, const QString& first, const QString& id, const QString& badge = {});
    // Saves the table as NAMES.TXT and loads it back.
    void saveNames();
    // "last, first, id, badge" of every row.
    QStringList employees() const;
};

// A remote names table of the test's own, with the names settings pointing at it.
// Columns: last name, first name, badge, group, id, wrist, foot, certification
// expiration (text).
class NamesTable {
public:
    NamesTable(Program& program, const QString& connect, bool lowerCase);
    ~NamesTable();

    struct Row {
        QString last, first, badge, group, id;
        QString wrist = QStringLiteral("1"), foot = QStringLiteral("0"), expires = QStringLiteral("2027-06-30");
    };
    void insert(const Row& row);
    // Runs a statement of the test on the table's database; %1 stands for the table.
    void run(const QString& statement);
    // Every row as "last, first, badge, group, id", in the order of the id.
    QStringList rows() const;
    QString column(const char* upperCaseName) const;
    const QString& table() const { return table_; }

private:
    Program& program_;
    QString connect_;
    bool lowerCase_;
    QString table_;
};

// The database of the tests with a hook that runs before each statement the
// program executes or reads (its own prepared ones included), given how many ran
// before it: a test point whose power fails, or another computer that acts, at a
// chosen moment. It can also refuse statements of its choice.
class HookedDatabase final : public Database {
public:
    std::unique_ptr<DatabaseConnection> open(const QString& connectString, DatabaseError* error) override;
    void statementRuns();

    std::function<void(int statementsBefore)> beforeStatement;
    int statements = 0;
    // A statement this answers true for fails, as on a database that cannot run it.
    std::function<bool(const QString& statement)> refuses;
    // The next commits fail as a lost connection makes them: after the database
    // committed (the answer was lost) or before.
    enum class LostCommit { Stored, NotStored };
    std::vector<LostCommit> lostCommits;

private:
    QtOdbcDatabase database_;
};

// A second program on the fakes of a test program, in its program directory,
// whose database is hooked.
class HookedProgram {
public:
    explicit HookedProgram(TestProgram& t);

    HookedDatabase database;
    Program program;
};

// A test of each backend: SQLite always, PostgreSQL when the test command runs
// one (else the test skips). useDatabase makes the test's tables; by default a
// names table.
class RemoteDbTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    virtual void useDatabase(const QString& connect);

    RemoteDbProgram t;
    std::optional<NamesTable> table;
};

// The backends a test runs on, and its names in the test list.
inline auto Backends()
{
    return testing::Values(Backend{"SQLite", false}, Backend{"PostgreSQL", true});
}
std::string BackendName(const testing::TestParamInfo<Backend>& info);
