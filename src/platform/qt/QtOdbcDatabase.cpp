#include "platform/qt/QtOdbcDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace {

DatabaseError ErrorOf(const QSqlError& error)
{
    bool isNumber = false;
    int number = error.nativeErrorCode().toInt(&isNumber);
    // The driver manager's own errors carry no native number; the kind of error stands in.
    if (!isNumber || number == 0)
        number = int(error.type());
    const QString description = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return {number, error.driverText(), description};
}

// The QtSql connection of one operation, removed from QtSql when the last user lets go.
class NamedConnection {
public:
    NamedConnection()
    {
        static std::atomic<quint64> counter{0};
        name_ = QStringLiteral("tolvane-odbc-%1").arg(++counter);
    }
    ~NamedConnection()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    NamedConnection(const NamedConnection&) = delete;
    NamedConnection& operator=(const NamedConnection&) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }
    const QString& name() const { return name_; }

private:
    QString name_;
};

// Binds every value to its marker as text; a null text would go as NULL.
bool PrepareBound(QSqlQuery& query, const QString& statement, const QStringList& values)
{
    if (!query.prepare(statement))
        return false;
    for (const QString& value : values)
        query.addBindValue(value.isNull() ? QStringLiteral("") : value);
    return true;
}

class QtOdbcRows final : public DatabaseRows {
public:
    QtOdbcRows(std::shared_ptr<NamedConnection> connection, QSqlQuery query)
        : connection_(std::move(connection)), query_(std::move(query))
    {
    }
    ~QtOdbcRows() override { query_ = QSqlQuery(); }

    bool next() override { return query_.next(); }
    bool hasColumn(const QString& name) const override { return column(name) >= 0; }
    QString text(const QString& name) const override
    {
        const int index = column(name);
        return index < 0 ? QString() : query_.value(index).toString();
    }

private:
    // QSqlRecord::indexOf ignores case; column names here are exact.
    int column(const QString& name) const
    {
        const QSqlRecord record = query_.record();
        for (int i = 0; i < record.count(); ++i)
            if (record.fieldName(i) == name)
                return i;
        return -1;
    }

    std::shared_ptr<NamedConnection> connection_;
    QSqlQuery query_;
};

class QtOdbcConnection final : public DatabaseConnection {
public:
    explicit QtOdbcConnection(std::shared_ptr<NamedConnection> connection) : connection_(std::move(connection)) {}

    bool execute(const QString& statement, const QStringList& values) override
    {
        QSqlQuery query(connection_->database());
        const bool ok = values.isEmpty() ? query.exec(statement)
                                         : PrepareBound(query, statement, values) && query.exec();
        if (!ok)
            error_ = ErrorOf(query.lastError());
        return ok;
    }

    std::unique_ptr<DatabaseRows> read(const QString& statement, const QStringList& values) override
    {
        QSqlQuery query(connection_->database());
        query.setForwardOnly(true);
        if (!PrepareBound(query, statement, values) || !query.exec()) {
            error_ = ErrorOf(query.lastError());
            return nullptr;
        }
        return std::make_unique<QtOdbcRows>(connection_, std::move(query));
    }

    DatabaseError lastError() const override { return error_; }

private:
    std::shared_ptr<NamedConnection> connection_;
    DatabaseError error_;
};

} // namespace

std::unique_ptr<DatabaseConnection> QtOdbcDatabase::open(const QString& connectString, DatabaseError* error)
{
    auto connection = std::make_shared<NamedConnection>();
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connection->name());
        if (!database.isValid()) {
            if (error)
                *error = {int(QSqlError::ConnectionError), QStringLiteral("QtSql"),
                          QStringLiteral("The ODBC driver of QtSql is not installed.")};
            return nullptr;
        }
        // A text with "=" is taken as a whole connect string; the driver never prompts.
        database.setDatabaseName(connectString);
        if (!database.open()) {
            if (error)
                *error = ErrorOf(database.lastError());
            return nullptr;
        }
    }
    return std::make_unique<QtOdbcConnection>(std::move(connection));
}
