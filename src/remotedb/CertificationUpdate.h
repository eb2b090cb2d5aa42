#pragma once

#include <QDate>
#include <QString>

struct Program;

// The table of the certification update: the last word of the names write prefix.
QString CertificationTable(const QString& writePrefix);

// Sets the remote certification expiration of the employee ID to the date where
// the stored one is earlier, compared as dates whatever the column's type, or,
// when the database refuses that update, sets it in any case. Reports its own
// failures.
void UpdateRemoteCertification(Program& program, const QString& id, const QDate& expiration);
