/*
 * Turns a judged outcome into what the test window shows and does next, without changing the
 * outcome or the program. Each of the three public decisions on an outcome looks at commFailed
 * before it accepts a pass. The instruction then reads a pass from failFlags, while the note and
 * the follow-up read it from resultState, so whoever fills the outcome must keep the two in
 * agreement.
 */
#include "teststation/TestOutcomeSteps.h"

#include "core/Program.h"
#include "platform/TextRoutines.h"
#include "teststation/ReadingJudge.h"

#include <bit>

namespace {

// The single failures by ResultState: title id and text id.
struct FailureTexts {
    qint16 resultState;
    int titleId;
    int textId;
};

// The title ids do not follow the order of the states, so each row has to be kept whole. State 4
// has no row.
constexpr FailureTexts singleFailures[] = {
    {1, 126, 131}, {2, 128, 132}, {3, 127, 133}, {5, 123, 134}, {6, 125, 135}, {7, 124, 136},
};

// The part of the several-failures text for each strap, low before high.
struct StrapParts {
    qint32 lowBit;
    int lowId;
    qint32 highBit;
    int highId;
};

constexpr StrapParts strapParts[] = {
    {FailFlag::WristLow, 171, FailFlag::WristHigh, 174},
    {FailFlag::LeftFootLow, 172, FailFlag::LeftFootHigh, 175},
    {FailFlag::RightFootLow, 173, FailFlag::RightFootHigh, 176},
};

bool Inside(float reading, float low, float high)
{
    return low <= reading && reading < high;
}

} // namespace

TestInstruction FailureInstruction(const QString& text, const QString& title)
{
    // 99 characters still get 12 points, 100 get 10.
    return {title, text, InstructionColor::Failure, text.size() < 100 ? 12 : 10, true};
}

TestInstruction OutcomeInstruction(const Program& program, const TestOutcome& outcome)
{
    if (outcome.commFailed)
        return FailureInstruction(program.text(138), program.text(129));
    const qint32 flags = outcome.failFlags;
    if (flags == 0)
        return {program.text(137), program.text(130), InstructionColor::Pass, 12, false};
    // One set bit means one failure, whose texts are found by resultState. A state without a row
    // falls through to the text built from parts.
    if (std::popcount(quint32(flags)) == 1) {
        for (const FailureTexts& failure : singleFailures)
            if (failure.resultState == outcome.resultState)
                return FailureInstruction(program.text(failure.textId), program.text(failure.titleId));
    }
    QString text;
    for (const StrapParts& strap : strapParts) {
        // Low wins over high, so a strap adds at most one part. Wrist low with right foot high
        // gives texts 171 and 176, each after a blank.
        if (flags & strap.lowBit)
            text += u' ' + program.text(strap.lowId);
        else if (flags & strap.highBit)
            text += u' ' + program.text(strap.highId);
    }
    return FailureInstruction(text, program.text(170));
}

std::optional<QString> AllGoodNote(const Settings& settings, const TestOutcome& outcome)
{
    if (settings.ShowNonRequiredStrapResults != -1 || outcome.commFailed || outcome.resultState != 0)
        return std::nullopt;
    const StrapValues& straps = outcome.straps;
    // All three readings count here, also those of straps the employee need not wear, because the
    // note speaks of exactly those.
    if (!Inside(straps.WristResistance, straps.WristMinLimit, straps.WristMaxLimit)
        || !Inside(straps.LeftFootResistance, straps.FootMinLimit, straps.FootMaxLimit)
        || !Inside(straps.RightFootResistance, straps.FootMinLimit, straps.FootMaxLimit))
        return std::nullopt;
    const EmployeeRecord& employee = outcome.employee;
    // -1 stands for required and 0 for not required.
    if (employee.FootRequired == -1 && employee.WristRequired == 0)
        return QStringLiteral("Wrist Strap is good also.");
    return QStringLiteral("Foot Straps are good also.");
}

TestFollowUp FollowUpOf(const Settings& settings, const TestOutcome& outcome)
{
    const int retestMilliseconds = settings.SecondsToRetest * 1000;
    if (outcome.commFailed || outcome.resultState != 0)
        return {TestFollowUp::Step::Retest, false, retestMilliseconds};
    switch (settings.NoMonitorFlag) {
    case 0:
        // The seconds may have a fraction, so they are multiplied as a double and rounded
        // afterwards: 1.5 gives 1500.
        return {TestFollowUp::Step::GoodReadingStay, true,
                int(RoundHalfEven(double(settings.GoodReadingSeconds) * 1000.0))};
    case -1: return {TestFollowUp::Step::Retest, true, retestMilliseconds};
    default: return {TestFollowUp::Step::CloseTimerAsSet, true, 0};
    }
}
