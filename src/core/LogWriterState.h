#pragma once

#include "core/ResultsRecord.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// While this program holds the log locked for a transfer, events that run
// meanwhile (the transfer's notices wait with events running) may log tests of
// their own; their lines wait here and are appended when the transfer ends.
struct LogWriterState {
    bool heldForTransfer = false;
    std::vector<std::pair<QString, ResultsRecord>> waitingLines;
    // The results rows whose commit was sent but never answered (the connection
    // was lost on the way): before they go again, the database is asked whether it
    // stored them, so that a lost answer does not store a test twice.
    QString rowsInDoubtStatement;
    StatementValues rowsInDoubt; // the values of rowsInDoubtCount rows, one after another
    qint32 rowsInDoubtCount = 0;
    // A results server that did not answer within the login time counts as
    // offline until then, for the connect string it was asked with: the tests
    // meanwhile are not held for it. What it said then is said again meanwhile.
    QString unansweredConnect;
    QDateTime offlineUntil;
    DatabaseError unansweredError;
};
