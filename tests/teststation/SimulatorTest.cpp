/*
 * Checks the reply line that SimulateReply composes from typed readings, a switch position and an
 * employee's limits. The line has to look like a real tester's, so some tests pass it on to
 * ReadTesterReadingLine or JudgeReply, the code that takes such lines apart. Besides the line, the
 * reply carries texts for the three boxes, and these change only where a number was held to its
 * top.
 */
#include "teststation/Simulator.h"

#include "core/EmployeeTable.h"
#include "teststation/ReadingJudge.h"
#include "teststation/TesterReadingLine.h"

#include <gtest/gtest.h>

namespace {

// The right foot's 50.45 lies just above the simulated foot limit of 50, so these readings give a
// high right foot as soon as the feet are measured.
SimulatorEntry Defaults(RockerSwitch position = RockerSwitch::Wrist)
{
    SimulatorEntry entry;
    entry.wrist = QStringLiteral("5.67");
    entry.leftFoot = QStringLiteral("30.12");
    entry.rightFoot = QStringLiteral("50.45");
    entry.position = position;
    return entry;
}

// The switch position decides which straps get a verdict: Wrist judges the wrist, Foot judges both
// feet, and Mid judges none. A strap that is not measured still shows its reading, with "--" as
// its status.
TEST(Simulator, TheDefaultsGiveATestersLineWithTheSimulatedLimits)
{
    const EmployeeRecord employee;
    const SimulatedReply wrist = SimulateReply(Defaults(), employee);
    EXPECT_EQ(wrist.line, QStringLiteral("W=05.67M=OK, L=30.12M=--, R=50.45M=--, 00.50M<W<10.00M, 00.75M<F<50.00M"));
    EXPECT_EQ(wrist.line.size(), 71);
    // The box keeps the text as typed, 5.67, while the line pads it to 05.67.
    EXPECT_EQ(wrist.wrist, QStringLiteral("5.67"));
    EXPECT_TRUE(ReadTesterReadingLine(wrist.line).valid);

    EXPECT_EQ(SimulateReply(Defaults(RockerSwitch::Mid), employee).line,
              QStringLiteral("W=05.67M=--, L=30.12M=--, R=50.45M=--, 00.50M<W<10.00M, 00.75M<F<50.00M"));
    // The right foot above the simulated 50 megohms is high, as the left would be.
    EXPECT_EQ(SimulateReply(Defaults(RockerSwitch::Foot), employee).line,
              QStringLiteral("W=05.67M=--, L=30.12M=OK, R=50.45M=HI, 00.50M<W<10.00M, 00.75M<F<50.00M"));
}

// Each limit is decided by itself. With WristMin at 6 and WristMax at 0 the wrist range becomes
// 06.00 to 10.00, a mix of the employee's and the tester's own, and 5.67 turns from OK to LO. The
// negative FootMin counts as not set, like zero.
TEST(Simulator, AStoredLimitOfZeroIsTheTestersOwnAndOnlyLimitsAboveZeroAreTheEmployees)
{
    EmployeeRecord employee;
    employee.WristMin = 0;
    employee.WristMax = 0;
    employee.FootMin = -1;
    employee.FootMax = 0;
    EXPECT_TRUE(SimulateReply(Defaults(), employee).line.endsWith(u"00.50M<W<10.00M, 00.75M<F<50.00M"));

    employee.WristMin = 6;
    employee.FootMax = 120;
    const SimulatedReply own = SimulateReply(Defaults(), employee);
    // Held to the range's top.
    EXPECT_TRUE(own.line.endsWith(u"06.00M<W<10.00M, 00.75M<F<99.98M")) << own.line.toStdString();
    EXPECT_TRUE(own.line.startsWith(u"W=05.67M=LO, ")) << own.line.toStdString();
}

TEST(Simulator, StatusesOfTheMeasuredStraps)
{
    const EmployeeRecord employee;
    struct Case {
        const char* wrist;
        const char* left;
        const char* right;
        RockerSwitch position;
        const char* begins;
    };
    // A reading equal to a limit is OK on either side: 10 for the wrist at the top and 0.75 for
    // the foot at the bottom. The limits are the simulated ones, since the employee is a fresh
    // record.
    const Case cases[] = {
        {"0.3", "30", "30", RockerSwitch::Wrist, "W=00.30M=LO, L=30.00M=--, R=30.00M=--, "},
        {"12", "30", "30", RockerSwitch::Wrist, "W=12.00M=HI, "},
        {"10", "30", "30", RockerSwitch::Wrist, "W=10.00M=OK, "},
        {"5", "0.5", "120", RockerSwitch::Foot, "W=05.00M=--, L=00.50M=LO, R=99.99M=HI, "},
        {"5", "60", "0.75", RockerSwitch::Foot, "W=05.00M=--, L=60.00M=HI, R=00.75M=OK, "},
    };
    for (const Case& c : cases) {
        // The values follow the order of the entry's fields: three boxes, the communication
        // failure flag, then the position.
        SimulatorEntry entry{QString::fromLatin1(c.wrist), QString::fromLatin1(c.left), QString::fromLatin1(c.right),
                             false, c.position};
        EXPECT_TRUE(SimulateReply(entry, employee).line.startsWith(QString::fromLatin1(c.begins)))
            << SimulateReply(entry, employee).line.toStdString();
    }
}

// Text after the number is ignored, and a box without a number counts as 0, which is low for a
// foot. Only the box that was cut back, 120 to 99.99, gets new text; the others keep what was
// typed.
TEST(Simulator, BoxesAreReadForTheirLeadingNumberAndHeldTo99Point99)
{
    SimulatorEntry entry{QStringLiteral("  7.5 Mohm"), QStringLiteral("abc"), QStringLiteral("120"), false,
                         RockerSwitch::Foot};
    const SimulatedReply reply = SimulateReply(entry, EmployeeRecord());
    EXPECT_TRUE(reply.line.startsWith(u"W=07.50M=--, L=00.00M=LO, R=99.99M=HI, ")) << reply.line.toStdString();
    EXPECT_EQ(reply.wrist, QStringLiteral("  7.5 Mohm"));
    EXPECT_EQ(reply.leftFoot, QStringLiteral("abc"));
    EXPECT_EQ(reply.rightFoot, QStringLiteral("99.99"));
}

// The failure flag changes just the first letter, W to X, and that is enough for the judge to
// reject the line.
TEST(Simulator, ComFailAndOutOfRangeNumbersMakeACommunicationFailure)
{
    const EmployeeRecord employee;
    SimulatorEntry comFail = Defaults();
    comFail.comFail = true;
    const QString failed = SimulateReply(comFail, employee).line;
    EXPECT_TRUE(failed.startsWith(u"X=05.67M=OK, "));
    EXPECT_TRUE(JudgeReply(failed, employee, CurrentTest()).commFailed);

    // Numbers are held at the top but not at zero. The minus sign makes the reading six characters
    // long instead of five, so what follows moves one place to the right and the judge no longer
    // accepts the line.
    SimulatorEntry negative = Defaults();
    negative.wrist = QStringLiteral("-2");
    const QString shifted = SimulateReply(negative, employee).line;
    EXPECT_TRUE(shifted.startsWith(u"W=-02.00M=LO, ")) << shifted.toStdString();
    EXPECT_TRUE(JudgeReply(shifted, employee, CurrentTest()).commFailed);
}

} // namespace
