#pragma once

#include "core/ResultsRecord.h"

#include <QString>

#include <utility>
#include <vector>

// While this program holds the log locked for a transfer, events that run
// meanwhile (the transfer's notices wait with events running) may log tests of
// their own; their lines wait here and are appended when the transfer ends.
struct LogWriterState {
    bool heldForTransfer = false;
    std::vector<std::pair<QString, ResultsRecord>> waitingLines;
};
