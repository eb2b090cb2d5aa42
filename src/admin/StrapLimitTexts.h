#pragma once

#include <QString>

// The six test parameters as their boxes hold them: the four limit texts
// ("DipSw" for the tester's own limit) and the two required ticks. Each window
// that shows them reads the texts by its own rule.
struct StrapLimitTexts {
    QString wristHi;
    QString wristLo;
    QString footHi;
    QString footLo;
    bool wristRequired = false;
    bool footRequired = false;
};
