#include "platform/qt/QtOdbcDatabase.h"

#include <QElapsedTimer>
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

// Where the attribute `keyword` ("DSN=") begins in a connect string: at its start
// or after a ";", letter case ignored; -1 when it has none.
qsizetype AttributeStart(const QString& connect, QLatin1StringView keyword)
{
    for (qsizetype at = connect.indexOf(keyword, 0, Qt::CaseInsensitive); at >= 0;
         at = connect.indexOf(keyword, at + 1, Qt::CaseInsensitive)) {
        qsizetype before = at - 1;
        while (before >= 0 && connect[before] == u' ')
            --before;
        if (before < 0 || connect[before] == u';')
            return at;
    }
    return -1;
}

} // namespace

QString QodbcDatabaseName(const QString& connect)
{
    // QODBC passes a text holding ".dsn", "DRIVER=" or "SERVER=" on (the first
    // behind "FILEDSN="), and puts "DSN=" in front of any other text.
    if (connect.contains(QLatin1StringView(".dsn"), Qt::CaseInsensitive)) {
        const qsizetype at = AttributeStart(connect, QLatin1StringView("FILEDSN="));
        return at == 0 ? connect.mid(8) : connect;
    }
    if (connect.contains(QLatin1StringView("DRIVER="), Qt::CaseInsensitive)
        || connect.contains(QLatin1StringView("SERVER="), Qt::CaseInsensitive))
        return connect;
    const qsizetype at = AttributeStart(connect, QLatin1StringView("DSN="));
    if (at < 0)
        return connect;
    // The data source's name goes first, so that QODBC's "DSN=" names it.
    const qsizetype valueStart = at + 4;
    const qsizetype end = connect.indexOf(u';', valueStart);
    const QString name = connect.mid(valueStart, end < 0 ? -1 : end - valueStart);
    QString rest = connect.left(at) + (end < 0 ? QString() : connect.mid(end + 1));
    while (rest.endsWith(u';') || rest.endsWith(u' '))
        rest.chop(1);
    return rest.isEmpty() ? name : name + u';' + rest;
}

namespace {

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
void BindAll(QSqlQuery& query, const QStringList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values[i].isNull() ? QStringLiteral("") : values[i]);
}

bool PrepareBound(QSqlQuery& query, const QString& statement, const QStringList& values)
{
    if (!query.prepare(statement))
        return false;
    BindAll(query, values);
    return true;
}

class QtOdbcRows final : public DatabaseRows {
public:
    QtOdbcRows(std::shared_ptr<NamedConnection> connection, QSqlQuery* query, bool ownsQuery)
        : connection_(std::move(connection)), query_(query), ownsQuery_(ownsQuery), record_(query->record())
    {
    }
    ~QtOdbcRows() override
    {
        if (ownsQuery_)
            delete query_;
        else
            query_->finish();
    }

    bool next() override { return query_->next(); }
    bool hasColumn(const QString& name) const override { return column(name) >= 0; }
    QString text(const QString& name) const override
    {
        const int index = column(name);
        return index < 0 ? QString() : query_->value(index).toString();
    }
    bool isNull(const QString& name) const override
    {
        const int index = column(name);
        return index < 0 || query_->isNull(index);
    }

private:
    // QSqlRecord::indexOf ignores case; column names here are exact.
    int column(const QString& name) const
    {
        for (int i = 0; i < record_.count(); ++i)
            if (record_.fieldName(i) == name)
                return i;
        return -1;
    }

    std::shared_ptr<NamedConnection> connection_;
    QSqlQuery* query_;
    bool ownsQuery_;
    QSqlRecord record_;
};

class QtOdbcPrepared final : public PreparedStatement {
public:
    QtOdbcPrepared(std::shared_ptr<NamedConnection> connection, QSqlQuery query)
        : connection_(std::move(connection)), query_(std::move(query))
    {
    }
    ~QtOdbcPrepared() override { query_ = QSqlQuery(); }

    bool execute(const QStringList& values) override
    {
        BindAll(query_, values);
        if (query_.exec())
            return true;
        error_ = ErrorOf(query_.lastError());
        return false;
    }

    std::unique_ptr<DatabaseRows> read(const QStringList& values) override
    {
        if (!execute(values))
            return nullptr;
        return std::make_unique<QtOdbcRows>(connection_, &query_, false);
    }

    DatabaseError lastError() const override { return error_; }

private:
    std::shared_ptr<NamedConnection> connection_;
    QSqlQuery query_;
    DatabaseError error_;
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
        auto query = std::make_unique<QSqlQuery>(connection_->database());
        query->setForwardOnly(true);
        if (!PrepareBound(*query, statement, values) || !query->exec()) {
            error_ = ErrorOf(query->lastError());
            return nullptr;
        }
        return std::make_unique<QtOdbcRows>(connection_, query.release(), true);
    }

    std::unique_ptr<PreparedStatement> prepare(const QString& statement) override
    {
        QSqlQuery query(connection_->database());
        query.setForwardOnly(true);
        if (!query.prepare(statement)) {
            error_ = ErrorOf(query.lastError());
            return nullptr;
        }
        return std::make_unique<QtOdbcPrepared>(connection_, std::move(query));
    }

    bool beginTransaction() override { return checked(connection_->database().transaction()); }
    bool commit() override { return checked(connection_->database().commit()); }
    void rollback() override { connection_->database().rollback(); }

    DatabaseError lastError() const override { return error_; }

private:
    bool checked(bool ok)
    {
        if (!ok)
            error_ = ErrorOf(connection_->database().lastError());
        return ok;
    }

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
        database.setDatabaseName(QodbcDatabaseName(connectString));
        database.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeoutSeconds_));
        QElapsedTimer waited;
        waited.start();
        if (!database.open()) {
            if (error) {
                *error = ErrorOf(database.lastError());
                // A refusal comes at once; only silence lasts the login time.
                error->unanswered = waited.elapsed() >= qint64(loginTimeoutSeconds_) * 900;
            }
            return nullptr;
        }
    }
    return std::make_unique<QtOdbcConnection>(std::move(connection));
}
