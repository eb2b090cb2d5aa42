/*
 * Turns a tester's reply into a verdict on the wrist strap and both foot straps, with the texts to
 * show for it. The reply is parsed, the limits in force are chosen, and each strap is judged in
 * turn into one shared outcome. Judging only reads the previous test's state, for what the reply
 * does not tell; storing the outcome back into the current test is a separate step that must
 * follow it. The meter entry point runs both steps and logs a communication failure itself.
 */
#include "teststation/ReadingJudge.h"

#include "core/Program.h"
#include "platform/TextRoutines.h"
#include "teststation/LogFile.h"
#include "teststation/TestOutcomeScope.h"
#include "teststation/TesterReadingLine.h"

namespace {

// What differs between the straps, so that one routine can judge all three. The bits are combined
// in the fail flags, while a state replaces the result state as a whole. The status strings are
// held by reference and must outlive these tables.
struct StrapCodes {
    const QString& ok;
    const QString& low;
    const QString& high;
    const QString& notUsed;
    qint32 lowBit;
    qint32 highBit;
    qint16 lowState;
    qint16 highState;
};

const StrapCodes wristCodes{StrapStatusCode::WristOk,
                            StrapStatusCode::WristLow,
                            StrapStatusCode::WristHigh,
                            StrapStatusCode::WristNotUsed,
                            FailFlag::WristLow,
                            FailFlag::WristHigh,
                            1,
                            5};
const StrapCodes leftFootCodes{StrapStatusCode::LeftFootOk,
                               StrapStatusCode::LeftFootLow,
                               StrapStatusCode::LeftFootHigh,
                               StrapStatusCode::LeftFootNotUsed,
                               FailFlag::LeftFootLow,
                               FailFlag::LeftFootHigh,
                               2,
                               6};
const StrapCodes rightFootCodes{StrapStatusCode::RightFootOk,
                                StrapStatusCode::RightFootLow,
                                StrapStatusCode::RightFootHigh,
                                StrapStatusCode::RightFootNotUsed,
                                FailFlag::RightFootLow,
                                FailFlag::RightFootHigh,
                                3,
                                7};

QString MegText(float value)
{
    return FormatNumberText(double(value)) + QStringLiteral(" Meg");
}

// One strap by the rules of its range; every comparison in single precision.
void JudgeStrap(float& reading, float low, float high, bool notUsed, const StrapCodes& codes, TestOutcome& outcome,
                QString& status, QString& label)
{
    const bool twoDecimal = outcome.twoDecimalReadings;
    // The range counts as exceeded from 99.99 or 999.9, not from the rounded 100 or 1000 that the
    // label names.
    const float top = twoDecimal ? 99.99f : 999.9f;
    const QString overTop = twoDecimal ? QStringLiteral("100 Meg") : QStringLiteral("1000 Meg");
    // A strap that is not used returns before the limits are looked at, so it sets no fail flag,
    // leaves the result state alone and keeps its reading as measured.
    if (notUsed) {
        status = codes.notUsed;
        label =
            reading < top ? QStringLiteral("not used =") + MegText(reading) : QStringLiteral("not used > ") + overTop;
        return;
    }
    // In the 100 megohm range a low limit below 0.005 never gives low.
    const bool isLow = twoDecimal ? low >= 0.005f && reading < low : reading < low;
    if (isLow) {
        status = codes.low;
        label = QStringLiteral("**LOW** =") + MegText(reading);
        outcome.failFlags |= codes.lowBit;
        // A later failing strap overwrites this state, but the flags add up. Wrist low and right
        // foot high leave both bits set and the state at 7, the right foot's.
        outcome.resultState = codes.lowState;
        return;
    }
    // A reading equal to the high limit passes, but one at the range's top fails even when the
    // limit is higher. In the 1000 megohm range with a limit of 35, a reading of 40 is labelled
    // with its value, and one of 999.95 as over 1000 Meg.
    if (reading <= high && reading < top) {
        status = codes.ok;
        label = QStringLiteral("  OK     =") + MegText(reading);
        return;
    }
    status = codes.high;
    outcome.failFlags |= codes.highBit;
    outcome.resultState = codes.highState;
    if (reading < top) {
        label = QStringLiteral("**HIGH** =") + MegText(reading);
    } else {
        // The reading is a reference into the outcome, so the rounded top replaces the measured
        // value in what is later stored and logged.
        reading = twoDecimal ? 100.0f : 1000.0f;
        label = QStringLiteral("**HIGH** > ") + overTop;
    }
}

// Zero or a negative value means that the employee has no limit of their own. With own 0 and
// tester 35 the result is 35; with own 10 it is 10.
float LimitInForce(float own, float tester)
{
    return own > 0 ? own : tester;
}

// A tester's limit shows its range's top as the range; an employee's own limit keeps the window's text.
std::optional<QString> LimitLabel(float own, float limit, bool twoDecimal)
{
    if (own > 0)
        return std::nullopt;
    // Only the exact single-precision value counts as the range's top; a limit of 99.97 is shown
    // as its own number.
    if (twoDecimal && limit == 99.98f)
        return QStringLiteral("100 Meg");
    if (!twoDecimal && limit == 999.8f)
        return QStringLiteral("1000 Meg");
    return MegText(limit);
}

} // namespace

TestOutcome JudgeReply(QStringView reply, const EmployeeRecord& employee, const CurrentTest& before)
{
    const TesterReading reading = ReadTesterReadingLine(reply);
    TestOutcome outcome;
    outcome.employee = employee;
    outcome.straps = reading.straps;
    // From here on the outcome holds the limits in force, no longer those of the reply, and these
    // are what the current test receives when the outcome is stored.
    outcome.straps.WristMinLimit = LimitInForce(employee.WristMin, reading.straps.WristMinLimit);
    outcome.straps.WristMaxLimit = LimitInForce(employee.WristMax, reading.straps.WristMaxLimit);
    outcome.straps.FootMinLimit = LimitInForce(employee.FootMin, reading.straps.FootMinLimit);
    outcome.straps.FootMaxLimit = LimitInForce(employee.FootMax, reading.straps.FootMaxLimit);
    outcome.twoDecimalReadings = reading.twoDecimalReadings;
    outcome.commFailed = !reading.valid;
    // A reply that does not tell what was measured keeps the previous test's answer, which affects
    // the not-used rule below.
    outcome.wristMeasured = reading.wristMeasured.value_or(before.WristMeasured != 0);
    outcome.footMeasured = reading.footMeasured.value_or(before.FootMeasured != 0);
    // The old statuses survive only a communication failure, which returns before the straps are
    // judged; otherwise each one is overwritten.
    outcome.wristStatus = before.WristStatus;
    outcome.leftFootStatus = before.LeftFootStatus;
    outcome.rightFootStatus = before.RightFootStatus;

    if (outcome.commFailed) {
        outcome.failFlags = FailFlag::CommFailure;
        outcome.resultState = ResultStateCode::CommFailure;
        const QString noResult = QStringLiteral("    -    ");
        outcome.wristResultLabel = outcome.leftResultLabel = outcome.rightResultLabel = noResult;
        return outcome;
    }

    const bool twoDecimal = outcome.twoDecimalReadings;
    // Pass is set before the straps are judged, since only a failing strap changes it.
    outcome.resultState = ResultStateCode::Pass;
    outcome.wristLoLabel = LimitLabel(employee.WristMin, outcome.straps.WristMinLimit, twoDecimal);
    outcome.wristHiLabel = LimitLabel(employee.WristMax, outcome.straps.WristMaxLimit, twoDecimal);
    outcome.footLoLabel = LimitLabel(employee.FootMin, outcome.straps.FootMinLimit, twoDecimal);
    outcome.footHiLabel = LimitLabel(employee.FootMax, outcome.straps.FootMaxLimit, twoDecimal);

    // A strap that is not required is not used when the other strap is required,
    // or when nothing is required and the tester measured only the other strap.
    const qint16 w = employee.WristRequired;
    const qint16 f = employee.FootRequired;
    const bool wm = outcome.wristMeasured;
    const bool fm = outcome.footMeasured;
    // With nothing required, both straps are judged when the tester measured both or neither. With
    // w 0 and f -1 the wrist is not used whatever was measured.
    const bool wristNotUsed = (w == 0 && f == 0 && !wm && fm) || (f == -1 && w == 0);
    const bool footNotUsed = (f == 0 && w == 0 && wm && !fm) || (w == -1 && f == 0);

    StrapValues& straps = outcome.straps;
    JudgeStrap(straps.WristResistance, straps.WristMinLimit, straps.WristMaxLimit, wristNotUsed, wristCodes, outcome,
               outcome.wristStatus, outcome.wristResultLabel);
    JudgeStrap(straps.LeftFootResistance, straps.FootMinLimit, straps.FootMaxLimit, footNotUsed, leftFootCodes, outcome,
               outcome.leftFootStatus, outcome.leftResultLabel);
    JudgeStrap(straps.RightFootResistance, straps.FootMinLimit, straps.FootMaxLimit, footNotUsed, rightFootCodes,
               outcome, outcome.rightFootStatus, outcome.rightResultLabel);
    return outcome;
}

// Flags are stored as -1 for true and 0 for false, which the next judging reads back by comparing
// with 0. The labels are not stored; they reach the caller only through the outcome.
void StoreOutcome(CurrentTest& test, const TestOutcome& outcome)
{
    test.straps = outcome.straps;
    test.TwoDecimalReadings = outcome.twoDecimalReadings ? -1 : 0;
    test.CommFailed = outcome.commFailed ? -1 : 0;
    test.WristMeasured = outcome.wristMeasured ? -1 : 0;
    test.FootMeasured = outcome.footMeasured ? -1 : 0;
    test.FailFlags = outcome.failFlags;
    test.ResultState = outcome.resultState;
    test.WristStatus = outcome.wristStatus;
    test.LeftFootStatus = outcome.leftFootStatus;
    test.RightFootStatus = outcome.rightFootStatus;
}

TestOutcome JudgeTesterBufferFor(Program& program, qint32 row)
{
    const EmployeeTable& employees = program.employees;
    // The current test is passed as the previous state, so it must not be updated until the
    // judging has returned. A row outside the table is judged against a default record instead of
    // being used as an index.
    TestOutcome outcome = JudgeReply(program.test.TesterBuffer,
                                     employees.isValidRow(row) ? employees[row] : EmployeeRecord(), program.test);
    StoreOutcome(program.test, outcome);
    return outcome;
}

TestOutcome JudgeMeterReading(Program& program)
{
    program.test.ReadingDone = 1;
    TestOutcome outcome = JudgeTesterBufferFor(program, program.employees.CurrentEmployee);
    if (outcome.commFailed) {
        // Logging can wait for a busy log file with events running, so the scope is opened before
        // the call and lasts until it returns. Outcomes other than a communication failure are
        // left to the caller to log.
        const TestOutcomeScope scope(program.test);
        LogTestResult(program, outcome);
    }
    return outcome;
}
