#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The values of a statement's markers, in order, each kept as UTF-8 text in one
// buffer: many rows' values are made once, in room reused from batch to batch, at
// about a byte a character. Values are written a piece at a time and then ended.
class StatementValues {
public:
    StatementValues() = default;
    explicit StatementValues(const QStringList& values);

    // Adds to the value being written.
    void write(QStringView text);
    void write(char asciiCharacter) { bytes_ += asciiCharacter; }
    void write(std::string_view utf8) { bytes_ += utf8; }
    // Ends the value being written, an empty one when nothing was written.
    void endValue() { ends_.push_back(bytes_.size()); }
    void append(QStringView text)
    {
        write(text);
        endValue();
    }

    qsizetype size() const { return qsizetype(ends_.size()); }
    std::string_view operator[](qsizetype index) const
    {
        const size_t start = index == 0 ? 0 : ends_[size_t(index) - 1];
        return std::string_view(bytes_).substr(start, ends_[size_t(index)] - start);
    }
    // Values first to first + count - 1 as texts.
    QStringList texts(qsizetype first, qsizetype count) const;
    QStringList texts() const { return texts(0, size()); }
    // Whether values first to first + count - 1 of both are the same texts.
    bool sameValues(qsizetype first, qsizetype count, const StatementValues& other, qsizetype otherFirst) const;
    // A copy of values first to first + count - 1.
    StatementValues slice(qsizetype first, qsizetype count) const;
    // No values, the room kept for the next ones.
    void clear()
    {
        bytes_.clear();
        ends_.clear();
    }

private:
    std::string bytes_;
    std::vector<size_t> ends_; // where each value ends in bytes_
};

// A statement prepared once on its connection and run again for each set of
// values. Must be released before its connection.
class PreparedStatement {
public:
    virtual ~PreparedStatement() = default;

    // Runs with values first to first + count - 1, one to each marker.
    virtual bool execute(const StatementValues& values, qsizetype first, qsizetype count) = 0;
    bool execute(const StatementValues& values) { return execute(values, 0, values.size()); }
    bool execute(const QStringList& values) { return execute(StatementValues(values)); }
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

    // The name of the database product as its driver reports it ("PostgreSQL",
    // "SQLite"); empty when the driver tells none.
    virtual QString productName() const = 0;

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
