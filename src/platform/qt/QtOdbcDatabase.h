#pragma once

#include "platform/Database.h"

// ODBC through QtSql's QODBC driver over unixODBC. Each connection gets a name
// of its own and is removed from QtSql when it is dropped.
class QtOdbcDatabase final : public Database {
public:
    std::unique_ptr<DatabaseConnection> open(const QString& connectString, DatabaseError* error) override;
    // The login time of the connections opened from now on.
    void setLoginTimeout(int seconds) { loginTimeoutSeconds_ = seconds; }

private:
    int loginTimeoutSeconds_ = LoginTimeoutSeconds;
};

// The database name to give QODBC so that the driver manager receives the
// connect string as written: QODBC puts "DSN=" in front of a text that names no
// driver or server, so a "DSN=name;..." string goes without its keyword.
QString QodbcDatabaseName(const QString& connect);
