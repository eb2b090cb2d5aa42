/*
 * Builds the reply line a tester would send, from three typed readings, the switch position and
 * the employee's limits. TakeReading turns each typed text into a number and fills the box text,
 * the limits are settled next, and Status judges each reading against them. FieldForm then writes
 * readings and limits at fixed width into one line. Nothing is kept between calls.
 */
#include "teststation/Simulator.h"

#include "core/EmployeeTable.h"
#include "platform/TextRoutines.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float rangeTop = 99.98f;
const QString highestReadingText = QStringLiteral("99.99");

// Two integer digits, zero-filled, and two decimals: 5.67 gives 05.67 and 0 gives
// 00.00. Larger and negative values give a longer field, as a tester's garbled line would.
QString FieldForm(float value)
{
    // The sign is added after the zero-filling, so -5.67 gives -05.67 and 123.4 gives 123.40, each
    // six characters instead of five.
    const QString digits = QString::number(std::abs(double(value)), 'f', 2).rightJustified(5, u'0');
    return value < 0 ? u'-' + digits : digits;
}

float OwnOrTester(float own, float tester)
{
    return own > 0 ? own : tester;
}

// A reading above the range's top is held at 99.99, in its box too.
float TakeReading(const QString& typed, QString& box)
{
    box = typed;
    const float reading = float(ReadLeadingNumber(typed));
    if (reading > rangeTop) {
        box = highestReadingText;
        return 99.99f;
    }
    return reading;
}

QString Status(bool measured, bool low, bool high)
{
    // Each status is four characters with its comma and blank, which keeps the line's length the
    // same for every verdict.
    if (!measured)
        return QStringLiteral("--, ");
    if (low)
        return QStringLiteral("LO, ");
    return high ? QStringLiteral("HI, ") : QStringLiteral("OK, ");
}

} // namespace

SimulatedReply SimulateReply(const SimulatorEntry& entry, const EmployeeRecord& employee)
{
    SimulatedReply reply;
    const float wrist = TakeReading(entry.wrist, reply.wrist);
    const float left = TakeReading(entry.leftFoot, reply.leftFoot);
    const float right = TakeReading(entry.rightFoot, reply.rightFoot);

    const float wristMin = OwnOrTester(employee.WristMin, 0.5f);
    const float wristMax = OwnOrTester(employee.WristMax, 10.0f);
    const float footMin = OwnOrTester(employee.FootMin, 0.75f);
    // The cap lies below the 99.99 of a held reading, so a typed 150 is HI for a measured foot
    // even where the employee's own limit is 500.
    const float footMax = std::min(OwnOrTester(employee.FootMax, 50.0f), rangeTop);

    const bool wristMeasured = entry.position == RockerSwitch::Wrist;
    const bool feetMeasured = entry.position == RockerSwitch::Foot;
    const auto footStatus = [&](float reading) {
        return Status(feetMeasured, reading<footMin, reading> rangeTop || reading > footMax);
    };
    // With 5.67 typed for the wrist, the switch at Wrist and no own limits, this gives
    // W=05.67M=OK, L=00.00M=--, R=00.00M=--, 00.50M<W<10.00M, 00.75M<F<50.00M.
    reply.line = (entry.comFail ? QStringLiteral("X=") : QStringLiteral("W=")) + FieldForm(wrist) + QStringLiteral("M=")
                 + Status(wristMeasured, wrist<wristMin, wrist> wristMax) + QStringLiteral("L=") + FieldForm(left)
                 + QStringLiteral("M=") + footStatus(left) + QStringLiteral("R=") + FieldForm(right)
                 + QStringLiteral("M=") + footStatus(right) + FieldForm(wristMin) + QStringLiteral("M<W<")
                 + FieldForm(wristMax) + QStringLiteral("M, ") + FieldForm(footMin) + QStringLiteral("M<F<")
                 + FieldForm(footMax) + u'M';
    return reply;
}
