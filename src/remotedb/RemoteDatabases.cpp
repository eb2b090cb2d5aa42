/*
 * Forwards each call of the RemoteDatabases interface to the free function that does the work,
 * adapting arguments and results where the two differ and keeping no state of its own.
 */
#include "remotedb/RemoteDatabases.h"

#include "remotedb/CertificationUpdate.h"
#include "remotedb/NamesImportExport.h"
#include "remotedb/NamesLookup.h"
#include "remotedb/NamesScrub.h"
#include "remotedb/ResultsDatabase.h"
#include "remotedb/ResultsTransfer.h"

bool RemoteDatabases::ResultsDatabaseConfigured(Program& program)
{
    // The leading colons select the global function; without them the name would find this member,
    // here and in the other forwarders of the same name.
    return ::ResultsDatabaseConfigured(program);
}

bool RemoteDatabases::InsertRemoteResult(Program& program, const ResultsRecord& record)
{
    return ::InsertRemoteResult(program, record);
}

qint32 RemoteDatabases::TransferLogToResultsDatabase(Program& program,
                                                     const std::function<bool(qint32 lines)>& removeLines)
{
    // Callers get just the number of records out of the fuller transfer result.
    return ::TransferLogToResultsDatabase(program, removeLines).records;
}

qint16 RemoteDatabases::ImportNamesFromRemoteDatabase(Program& program)
{
    // The interface expects -1 for true and 0 for false.
    return ::ImportNamesFromRemoteDatabase(program) ? -1 : 0;
}

// The badge column is searched whatever the column asked for.
qint32 RemoteDatabases::LookUpEmployeeInRemoteDatabase(Program& program, const QString& key, qint16)
{
    return ::LookUpEmployeeInRemoteDatabase(program, key);
}

void RemoteDatabases::UpdateRemoteCertification(Program& program, const QString& id, const QDate& expiration)
{
    ::UpdateRemoteCertification(program, id, expiration);
}

void RemoteDatabases::ScrubEmployeesWithRemoteDatabase(Program& program)
{
    ::ScrubEmployeesWithRemoteDatabase(program);
}
