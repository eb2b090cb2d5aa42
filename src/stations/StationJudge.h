#pragma once

#include "teststation/ReadingJudge.h"
#include "teststation/TesterProtocol.h"

#include <optional>

struct Program;

// A remote station's reply judged. No verdict is to be sent when the reply
// failed the validity rules or the station has no employee.
struct StationJudgement {
    bool passed = false; // every strap passed or was not used
    std::optional<ResultPulse> verdict;
    // The judged test, for its log row: the shared test values may belong to
    // another station's reading by the time the row is written. nullopt when
    // the station had no employee.
    std::optional<TestOutcome> outcome;
    qint32 employeeRow = -1;
};

// Judges the station's StationMeterBuffer for its StationEmployee, logs the test
// and marks the station's grid row; nothing at all for a station without an employee.
StationJudgement JudgeStationReading(Program& program, int station);
