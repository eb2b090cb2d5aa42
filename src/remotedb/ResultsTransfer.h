#pragma once

#include "remotedb/ResultsDatabase.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

struct Program;

// The record of one LOG.TXT line as the transfer sends it: the items up to the
// wrist status, then the foot statuses and the readings, or "*" for them after
// "ComFail" or "Out"; a reading that is no number is 100. nullopt for a line
// whose first item is empty or "*".
std::optional<ResultsRecord> ReadTransferRecord(QStringView line);
// The same into a record read before, whose texts keep their room: false, and
// the record as it was, for a line whose first item is empty or "*".
bool ReadTransferRecord(QStringView line, ResultsRecord& record);

struct TransferCount {
    qint32 records = 0; // rows the database committed
    qint32 lines = 0;   // lines from the start of the log they took, skipped lines included
};

// Sends the records of LOG.TXT, from its first line, to the results database
// over one connection, in batches that each commit whole, and stops at the first
// record refused. After each committed batch, removeLines (when given) is to
// remove the lines that batch took from the start of the log, and the next batch
// reads the log from its start again; when it answers false the transfer stops.
// Without it the log is left as it is and the count says what to remove. Must be
// called while no other writer can change the start of the log.
TransferCount TransferLogToResultsDatabase(Program& program, const std::function<bool(qint32 lines)>& removeLines);
