#pragma once

#include "admin/StrapLimitTexts.h"

struct Program;

// The change of all limits: chosen test parameters set on every employee at once.

// What the window's boxes hold; a parameter is changed only when its
// "Use this setting" box is ticked.
struct AllLimitsChange {
    StrapLimitTexts limits;
    bool changeWristHi = false, changeWristLo = false, changeFootHi = false, changeFootLo = false;
    bool changeWristRequired = false, changeFootRequired = false;
};

// The boxes at load: the limits and required straps of the employee in row 0, nothing ticked.
AllLimitsChange LoadAllLimitsChange(const Program& program);

// "Use default combo tester limits": every limit the tester's own, both straps required.
void UseTesterLimits(AllLimitsChange& change);

// OK after the person agreed: NAMES.TXT is read again first when another station
// changed it, so its changes are kept; then every ticked parameter is set on each
// employee that differs (marking the employee changed), and the file is written
// once and read back. False when the file was not written.
bool ChangeAllLimits(Program& program, const AllLimitsChange& change);
