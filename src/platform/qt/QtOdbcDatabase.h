#pragma once

#include "platform/Database.h"

// ODBC through QtSql's QODBC driver over unixODBC. Each connection gets a name
// of its own and is removed from QtSql when it is dropped.
class QtOdbcDatabase final : public Database {
public:
    std::unique_ptr<DatabaseConnection> open(const QString& connectString, DatabaseError* error) override;
};
