#pragma once

#include <QDate>
#include <QString>

#include <functional>

struct ResultsRecord;

struct Program;

// What the rest of the program asks of the remote databases. These defaults do
// nothing, as for a site without remote databases; the remote-database
// subsystem puts its own services in their place.
class RemoteDatabaseServices {
public:
    virtual ~RemoteDatabaseServices() = default;

    // Whether the results database is set up to take rows.
    virtual bool ResultsDatabaseConfigured(Program& program) { return false; }

    // Inserts one row into the results database; true when it was stored. A row
    // that cannot be stored has been reported to the person.
    virtual bool InsertRemoteResult(Program& program, const ResultsRecord& record) { return false; }

    // Sends the records of LOG.TXT, from its first line, to the results database
    // and stops at the first one refused; returns how many were sent. After each
    // batch the database committed, removeLines is given the number of lines that
    // batch took from the start of the log (the log as the previous call left
    // it); the transfer stops when it answers false. Called while the log is
    // locked against other writers, so it must not write to the log itself.
    virtual qint32 TransferLogToResultsDatabase(Program& program, const std::function<bool(qint32 lines)>& removeLines)
    {
        return 0;
    }

    // Rebuilds the employee table and NAMES.TXT from the remote names database
    // (names database usage 3, at start-up); -1 when the database was read, else 0.
    virtual qint16 ImportNamesFromRemoteDatabase(Program& program) { return 0; }

    // Looks the key up in the remote names table (the badge column) and stores the
    // employee found into the employee table. The row of that employee; -1 when the
    // database answered without a usable row; -2 when it is not to be used, cannot
    // be opened or lacks a column.
    virtual qint32 LookUpEmployeeInRemoteDatabase(Program& program, const QString& key, qint16 column) { return -2; }

    // Sends a certification expiration moved by the training report to the remote
    // names database, where the stored one is earlier.
    virtual void UpdateRemoteCertification(Program& program, const QString& id, const QDate& expiration) {}

    // The update report: the employee table checked against the remote names
    // table, REMOVED_EMPLOYEES.TXT and .CSV written.
    virtual void ScrubEmployeesWithRemoteDatabase(Program& program) {}
};
