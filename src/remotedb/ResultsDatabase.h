#pragma once

#include "core/ResultsRecord.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <memory>

class BusyPointer;
struct Program;

// The statement and its values for a record, by the results-database settings:
// the administrator's prefix and column names stand in the text, every value
// goes to a "?" marker.
struct ResultsRow {
    QString statement;
    QStringList columns;
    StatementValues values;
};

// Whether the results database is set up: a connect string of more than 9
// characters (kept trimmed), a statement prefix and a date-time column.
bool ResultsDatabaseConfigured(Program& program);

ResultsRow BuildResultsRow(const Program& program, const ResultsRecord& record);
// Only the values of the record's row, after those in values, for rows whose
// statement is made once.
void AppendResultsRowValues(const Program& program, const ResultsRecord& record, StatementValues& values);

// Inserts one row; true when it was inserted. False without a message when the
// database is not set up; false with a 2-second message when the connection or
// the statement fails (the details only while the administrator password holds).
bool InsertRemoteResult(Program& program, const ResultsRecord& record);

// The results database's connection; null, after the default pointer and the
// 2-second message, when it cannot be opened. A server that did not answer within
// the login time is not asked again for a minute (by the program's clock): the
// tests meanwhile fail to open it at once, as against a server that refuses.
std::unique_ptr<DatabaseConnection> OpenResultsDatabase(Program& program, BusyPointer& busy);

// The 2-second message of a row the database refused (the details only while the
// administrator password holds).
void ReportRefusedResultsRow(Program& program, const QString& statement, const DatabaseError& error);
