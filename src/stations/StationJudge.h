#pragma once

#include "teststation/TesterProtocol.h"

#include <optional>

struct Program;

// A remote station's reply judged. No verdict is to be sent when the reply
// failed the validity rules or the station has no employee.
struct StationJudgement {
    bool passed = false;  // every strap passed or was not used
    std::optional<ResultPulse> verdict;
};

// Judges the station's StationMeterBuffer for its StationEmployee, logs the test
// and marks the station's grid row; nothing at all for a station without an employee.
StationJudgement JudgeStationReading(Program& program, int station);
