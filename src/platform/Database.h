#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The connect string with the values of its credentials (PWD=, PASSWORD=) masked,
// for windows, messages and files.
QString MaskConnectString(const QString& connect);

// What went wrong in a database call: its number, the part that raised it and
// its description, as the error text shows them. A number of 0 means no error.
struct DatabaseError {
    int number = 0;
    QString source;
    QString description;
    // Opening waited the whole login time: the server took the connection, or
    // none refused it, but nothing answered.
    bool unanswered = false;
};

// The rows of a forward-only read, one at a time. Columns are found by their
// name exactly as written (case counts). Must be released before its connection.
class DatabaseRows {
public:
    virtual ~DatabaseRows() = default;

    // Moves to the next row; false after the last one.
    virtual bool next() = 0;
    virtual bool hasColumn(const QString& name) const = 0;
    // The column's value in the current row as text; empty for NULL or a missing column.
    virtual QString text(const QString& name) const = 0;
    // True for NULL and for a missing column.
    virtual bool isNull(const QString& name) const = 0;
};

// A statement prepared once on its connection and run again for each set of
// values. Must be released before its connection.
class PreparedStatement {
public:
    virtual ~PreparedStatement() = default;

    virtual bool execute(const QStringList& values) = 0;
    // Null when the statement fails. The rows of the previous run must be released first.
    virtual std::unique_ptr<DatabaseRows> read(const QStringList& values) = 0;
    virtual DatabaseError lastError() const = 0;
};

// One open connection. Statements take "?" markers, and every value is bound to
// its marker as a text parameter, never pasted into the statement.
class DatabaseConnection {
public:
    virtual ~DatabaseConnection() = default;

    virtual bool execute(const QString& statement, const QStringList& values = {}) = 0;
    // Null when the statement fails.
    virtual std::unique_ptr<DatabaseRows> read(const QString& statement, const QStringList& values = {}) = 0;
    // Null when the statement cannot be prepared.
    virtual std::unique_ptr<PreparedStatement> prepare(const QString& statement) = 0;

    // Statements between these two are committed together or not at all.
    virtual bool beginTransaction() = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;

    // Of the last call that failed.
    virtual DatabaseError lastError() const = 0;
};

// Databases reached by an ODBC connect string, handed to the driver manager as
// written, without any prompt. A connection lives only for the operation that
// opened it: dropping it closes it.
class Database {
public:
    // How long opening a connection may wait for the server.
    static constexpr int LoginTimeoutSeconds = 15;

    virtual ~Database() = default;

    // Null when the connection cannot be opened; error then says why.
    virtual std::unique_ptr<DatabaseConnection> open(const QString& connectString, DatabaseError* error) = 0;
};
