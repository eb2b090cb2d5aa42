#pragma once

#include "core/RemoteDatabaseServices.h"

// The remote databases as the rest of the program reaches them.
class RemoteDatabases : public RemoteDatabaseServices {
public:
    bool ResultsDatabaseConfigured(Program& program) override;
    bool InsertRemoteResult(Program& program, const ResultsRecord& record) override;
};
