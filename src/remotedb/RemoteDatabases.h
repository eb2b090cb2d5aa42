/*
 * Gives code that holds a RemoteDatabaseServices one object for the results and names databases;
 * it declares no data of its own, so what a call needs, settings and kept state included, comes
 * with the Program passed in.
 */
#pragma once

#include "core/RemoteDatabaseServices.h"

// The remote databases as the rest of the program reaches them.
class RemoteDatabases : public RemoteDatabaseServices {
public:
    bool ResultsDatabaseConfigured(Program& program) override;
    bool InsertRemoteResult(Program& program, const ResultsRecord& record) override;
    qint32 TransferLogToResultsDatabase(Program& program, const std::function<bool(qint32 lines)>& removeLines) override;
    qint16 ImportNamesFromRemoteDatabase(Program& program) override;
    qint32 LookUpEmployeeInRemoteDatabase(Program& program, const QString& key, qint16 column) override;
    void UpdateRemoteCertification(Program& program, const QString& id, const QDate& expiration) override;
    void ScrubEmployeesWithRemoteDatabase(Program& program) override;
};
