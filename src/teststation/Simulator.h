#pragma once

#include <QString>

struct EmployeeRecord;

// The simulator stands in for a tester: from three typed readings, the rocker
// switch position and an optional communication failure it builds the reply
// line a tester would send.

enum class RockerSwitch { Wrist, Mid, Foot };

struct SimulatorEntry {
    // As typed; a box counts for the number its text begins with, 0 when none.
    QString wrist;
    QString leftFoot;
    QString rightFoot;
    bool comFail = false;
    RockerSwitch position = RockerSwitch::Wrist;
};

struct SimulatedReply {
    // The boxes' texts afterwards: a reading above 99.98 shows as 99.99.
    QString wrist;
    QString leftFoot;
    QString rightFoot;
    // 71 characters while every number has two integer digits.
    QString line;
};

// The simulated tester's limits are 0.5 to 10 megohms for the wrist and 0.75
// to 50 for the feet; an employee's own limit replaces one where it is above 0
// (0 or less means the tester's own, as the judge has it), and the foot high
// limit is held to 99.98. Only the measured straps get a status; the others "--".
SimulatedReply SimulateReply(const SimulatorEntry& entry, const EmployeeRecord& employee);
