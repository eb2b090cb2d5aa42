/*
 * Carries one tester reply from judgement to follow-up, switching between the tester, the screen
 * and the log. A communication failure skips the middle part, but the instruction and the
 * follow-up still come.
 */
#include "teststation/LocalOutcome.h"

#include "core/Program.h"
#include "teststation/LocalTester.h"
#include "teststation/LogFile.h"
#include "teststation/PassTag.h"
#include "teststation/ReadingJudge.h"
#include "teststation/TestOutcomeScope.h"
#include "teststation/TesterProtocol.h"

TestOutcome RunLocalOutcomeSteps(Program& program, LocalTester& tester, LocalOutcomeScreen& screen)
{
    // The verdict pulse and the log's retries run events.
    const TestOutcomeScope scope(program.test);
    const TestOutcome outcome = JudgeMeterReading(program);
    const ResultPulse pulse = ResultPulseCode(outcome.wristStatus, outcome.leftFootStatus, outcome.rightFootStatus);
    // On a failed communication the time stays null; it is never used, because FinishResultPulse
    // is skipped under the same condition.
    const QDateTime byteSent = outcome.commFailed ? QDateTime() : tester.SendResultByte(pulse);
    screen.showJudgedReply(outcome);
    if (!outcome.commFailed) {
        if (const std::optional<QString> note = AllGoodNote(program.settings, outcome))
            screen.showAllGoodNote(*note);
        screen.holdPressPrompt();
        // Takes the time the byte was sent, so the work done on the screen since then can count
        // towards the pulse.
        tester.FinishResultPulse(pulse, byteSent);
        screen.resumePressPrompt();
        LogTestResult(program, outcome);
        // Only a positive resultState brings up the pictures.
        if (outcome.resultState > 0)
            screen.showPictures();
    }
    screen.ShowTestInstruction(OutcomeInstruction(program, outcome));
    const TestFollowUp next = FollowUpOf(program.settings, outcome);
    if (next.printPassTag)
        PrintPassTag(program, outcome.employee);
    // Set before followUp, so the screen finds ReadingDone up to date when it acts on the step.
    if (next.step == TestFollowUp::Step::GoodReadingStay)
        program.test.ReadingDone = 1;
    screen.followUp(next);
    return outcome;
}
