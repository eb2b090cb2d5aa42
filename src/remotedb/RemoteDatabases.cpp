#include "remotedb/RemoteDatabases.h"

#include "remotedb/ResultsDatabase.h"

bool RemoteDatabases::ResultsDatabaseConfigured(Program& program)
{
    return ::ResultsDatabaseConfigured(program);
}

bool RemoteDatabases::InsertRemoteResult(Program& program, const ResultsRecord& record)
{
    return ::InsertRemoteResult(program, record);
}
