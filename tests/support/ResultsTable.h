#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

struct Program;

// A results table of the test's own in a real database, reached through the
// program's database seam, with the results settings pointing at it. Every
// column holds text; a row whose last name is "Refused" is refused by the table.
class ResultsTable {
public:
    // Column names in upper case, or in lower case for PostgreSQL, which folds unquoted names.
    ResultsTable(Program& program, const QString& connectString, bool lowerCase);
    ~ResultsTable();

    // Every row, each as column name to value, in insertion order.
    std::vector<QMap<QString, QString>> rows() const;
    QString column(const char* upperCaseName) const;
    // The table's name as the statements give it.
    QString table() const { return column(qPrintable(table_)); }

    // Points the results settings at a results table that exists already.
    static void Configure(Program& program, const QString& connectString, const QString& table, bool lowerCase);

    static QString ColumnName(const char* upperCaseName, bool lowerCase);
    static QString SqliteConnect(const QString& file);

private:
    Program& program_;
    QString connect_;
    bool lowerCase_;
    QString table_;
};
