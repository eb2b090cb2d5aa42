#include "platform/qt/QtOdbcDatabase.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string_view>
#include <vector>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "values are bound as the UTF-16 of QString");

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

// The UTF-16 of a UTF-8 value into room for as many units as it has bytes; the
// units written. Mostly ASCII, a unit for each byte.
size_t WriteUtf16(std::string_view utf8, SQLWCHAR* out)
{
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80) {
            const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            std::copy_n(text.utf16(), text.size(), out);
            return size_t(text.size());
        }
        out[i] = byte;
    }
    return utf8.size();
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
    {}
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

// The driver's own handle of a QtSql connection; null when QtSql gives none.
SQLHDBC DriverHandle(const QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}

// The driver's diagnostics of a failed call on a statement handle, as QtSql reports them.
DatabaseError DiagnosticsOf(SQLHSTMT statement, const QString& failed)
{
    DatabaseError error{int(QSqlError::StatementError), failed, {}};
    QStringList texts;
    SQLWCHAR state[6];
    SQLWCHAR text[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT record = 1;
         SQLGetDiagRecW(SQL_HANDLE_STMT, statement, record, state, &native, text, SQLSMALLINT(std::size(text)), &length)
         == SQL_SUCCESS;
         ++record) {
        if (record == 1 && native != 0)
            error.number = int(native);
        texts.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(text),
                                        std::min<qsizetype>(length, qsizetype(std::size(text)) - 1)));
    }
    error.description = texts.isEmpty() ? failed : texts.join(u' ');
    return error;
}

// A statement prepared once on the driver's handle of the connection, whose
// markers stay bound to buffers of its own: a run copies each value in and
// executes. QtSql would name, convert and bind every value again on each run,
// which costs more than the driver's work on a statement of many rows.
class DriverStatement {
public:
    // Null, with the error, when the statement cannot be prepared.
    static std::unique_ptr<DriverStatement> prepare(SQLHDBC connection, const QString& statement, DatabaseError& error)
    {
        std::unique_ptr<DriverStatement> prepared(new DriverStatement);
        if (!connection || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &prepared->handle_))) {
            prepared->handle_ = nullptr;
            error = {int(QSqlError::StatementError), QStringLiteral("Unable to prepare statement"),
                     QStringLiteral("The connection gives no statement handle.")};
            return nullptr;
        }
        std::vector<SQLWCHAR> text(statement.utf16(), statement.utf16() + statement.size());
        if (!SQL_SUCCEEDED(SQLPrepareW(prepared->handle_, text.data(), SQLINTEGER(text.size())))) {
            error = DiagnosticsOf(prepared->handle_, QStringLiteral("Unable to prepare statement"));
            return nullptr;
        }
        return prepared;
    }
    ~DriverStatement()
    {
        if (handle_)
            SQLFreeHandle(SQL_HANDLE_STMT, handle_);
    }
    DriverStatement(const DriverStatement&) = delete;
    DriverStatement& operator=(const DriverStatement&) = delete;

    bool execute(const StatementValues& values, qsizetype first, qsizetype count, DatabaseError& error)
    {
        // The first run tells how many markers there are (not every driver can say).
        if (parameters_.empty())
            parameters_.resize(size_t(count));
        if (size_t(count) != parameters_.size()) {
            error = {int(QSqlError::StatementError), QStringLiteral("Unable to execute statement"),
                     QStringLiteral("%1 values for a statement run with %2.").arg(count).arg(parameters_.size())};
            return false;
        }
        for (size_t i = 0; i < parameters_.size(); ++i) {
            const std::string_view value = values[first + qsizetype(i)];
            Parameter& parameter = parameters_[i];
            // A value's UTF-16 takes at most a unit for each of its UTF-8 bytes.
            if (parameter.text.size() < value.size() || parameter.text.empty()) {
                // A longer value than any before: the marker gets a larger buffer.
                parameter.text.resize(std::max<size_t>({value.size(), parameter.text.size() * 2, 32}));
                // Wide text: a driver reads narrow text in the charset of the program's
                // locale, which need not be UTF-8 (a kiosk started without LANG).
                if (!SQL_SUCCEEDED(SQLBindParameter(handle_, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR,
                                                    SQL_WVARCHAR, parameter.text.size(), 0, parameter.text.data(),
                                                    SQLLEN(parameter.text.size() * sizeof(SQLWCHAR)),
                                                    &parameter.length))) {
                    parameter.text.clear();
                    error = DiagnosticsOf(handle_, QStringLiteral("Unable to bind value"));
                    return false;
                }
            }
            parameter.length = SQLLEN(WriteUtf16(value, parameter.text.data()) * sizeof(SQLWCHAR));
        }
        const SQLRETURN result = SQLExecute(handle_);
        // No rows to change is no failure.
        const bool ran = SQL_SUCCEEDED(result) || result == SQL_NO_DATA;
        if (!ran)
            error = DiagnosticsOf(handle_, QStringLiteral("Unable to execute statement"));
        SQLFreeStmt(handle_, SQL_CLOSE);
        return ran;
    }

private:
    DriverStatement() = default;

    struct Parameter {
        std::vector<SQLWCHAR> text;
        SQLLEN length = 0; // in bytes
    };

    SQLHSTMT handle_ = nullptr;
    // Bound by address: sized once, at the first run.
    std::vector<Parameter> parameters_;
};

// Runs go to the driver's own statement; reads go through QtSql, which hands
// their rows, prepared at the first read.
class QtOdbcPrepared final : public PreparedStatement {
public:
    QtOdbcPrepared(std::shared_ptr<NamedConnection> connection, QString statement,
                   std::unique_ptr<DriverStatement> prepared)
        : connection_(std::move(connection)), statement_(std::move(statement)), prepared_(std::move(prepared))
    {}

    using PreparedStatement::execute;
    bool execute(const StatementValues& values, qsizetype first, qsizetype count) override
    {
        return prepared_->execute(values, first, count, error_);
    }

    std::unique_ptr<DatabaseRows> read(const QStringList& values) override
    {
        if (!query_) {
            query_.emplace(connection_->database());
            query_->setForwardOnly(true);
            if (!query_->prepare(statement_)) {
                error_ = ErrorOf(query_->lastError());
                query_.reset();
                return nullptr;
            }
        }
        BindAll(*query_, values);
        if (!query_->exec()) {
            error_ = ErrorOf(query_->lastError());
            return nullptr;
        }
        return std::make_unique<QtOdbcRows>(connection_, &*query_, false);
    }

    DatabaseError lastError() const override { return error_; }

private:
    std::shared_ptr<NamedConnection> connection_;
    QString statement_;
    std::unique_ptr<DriverStatement> prepared_;
    std::optional<QSqlQuery> query_;
    DatabaseError error_;
};

class QtOdbcConnection final : public DatabaseConnection {
public:
    explicit QtOdbcConnection(std::shared_ptr<NamedConnection> connection) : connection_(std::move(connection)) {}

    bool execute(const QString& statement, const QStringList& values) override
    {
        QSqlQuery query(connection_->database());
        const bool ok =
            values.isEmpty() ? query.exec(statement) : PrepareBound(query, statement, values) && query.exec();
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
        std::unique_ptr<DriverStatement> prepared =
            DriverStatement::prepare(DriverHandle(connection_->database()), statement, error_);
        if (!prepared)
            return nullptr;
        return std::make_unique<QtOdbcPrepared>(connection_, statement, std::move(prepared));
    }

    bool beginTransaction() override { return checked(connection_->database().transaction()); }
    bool commit() override { return checked(connection_->database().commit()); }
    void rollback() override { connection_->database().rollback(); }

    QString productName() const override
    {
        const SQLHDBC handle = DriverHandle(connection_->database());
        SQLWCHAR name[128];
        SQLSMALLINT bytes = 0;
        if (!handle || !SQL_SUCCEEDED(SQLGetInfoW(handle, SQL_DBMS_NAME, name, SQLSMALLINT(sizeof(name)), &bytes)))
            return {};
        return QString::fromUtf16(
            reinterpret_cast<const char16_t*>(name),
            std::min<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), qsizetype(std::size(name)) - 1));
    }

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
