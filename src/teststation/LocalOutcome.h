#pragma once

#include "teststation/TestOutcomeSteps.h"

class LocalTester;
struct Program;
struct TestOutcome;

// What the windows of a local test show of its outcome steps. The test window
// implements it.
class LocalOutcomeScreen {
public:
    virtual ~LocalOutcomeScreen() = default;

    // The reply judged: the simulator, the button prompt and the pictures put
    // away, the reply and the judged readings and limits shown.
    virtual void showJudgedReply(const TestOutcome& outcome) = 0;
    // Every reading lies inside its limits (AllGoodNote).
    virtual void showAllGoodNote(const QString& note) = 0;
    // The button prompt loaded again with its animation held, so the end of the
    // verdict pulse is not kept waiting; then the animation goes on.
    virtual void holdPressPrompt() = 0;
    virtual void resumePressPrompt() = 0;
    // The result pictures in front of the prompt, after a failure.
    virtual void showPictures() = 0;
    virtual void ShowTestInstruction(const TestInstruction& instruction) = 0;
    // The close timer for the stay after a good reading, or the retest (FollowUpOf);
    // the pass tag has printed.
    virtual void followUp(const TestFollowUp& next) = 0;
};

// The outcome steps of the local tester's reply, in the order the tester and the
// log need them, as the station server runs its own: the judge, the verdict byte
// (before any window work, the tester waits for it), the screen told, the end of
// the verdict pulse, the log line, the pictures, then the instruction, the pass
// tag and what follows. A reply that failed the validity rules gets no verdict,
// no log line and no pictures. Closing and the next badge wait until the steps end.
TestOutcome RunLocalOutcomeSteps(Program& program, LocalTester& tester, LocalOutcomeScreen& screen);
