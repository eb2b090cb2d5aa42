#pragma once

#include <QDate>
#include <QString>

struct Program;

// The table of the certification update: the last word of the names write prefix.
QString CertificationTable(const QString& writePrefix);

// Sets the remote certification expiration of the employee ID to the date where
// the stored one is earlier, or, when the database cannot compare the two, sets
// it in any case. Reports its own failures.
void UpdateRemoteCertification(Program& program, const QString& id, const QDate& expiration);
