/*
 * Plays the tester's side on a fake port and a manual clock to check how replies are gathered and
 * judged, how the port is opened, and how the verdict is signalled back. Received text goes
 * through TesterReception into the program's buffer and, once complete or out of time, to the
 * judge callback, which the fixture counts. The last tests cover the outcome scope, which holds
 * back other actions while a verdict is being sent and logged. Time moves just when a test or the
 * called code advances the clock, so the millisecond checks are exact.
 */
#include "teststation/TesterReception.h"

#include "teststation/LogFile.h"
#include "teststation/ReadingJudge.h"
#include "teststation/TestOutcomeScope.h"
#include "teststation/TestStation.h"
#include "teststation/TesterProtocol.h"

#include <gtest/gtest.h>

namespace {

using Step = FakeSerialPort::Step;

// Exactly 71 characters, the length at which a reply counts as complete.
const QString kReply = ReplyLine("05.67", "OK", "30.12", "OK", "50.45");

// A test window waiting for its reply, on the manual clock and a fake tester port.
class TesterReceptionTest : public testing::Test {
protected:
    // Puts the program in the state of a window awaiting a reply: port open, window attached,
    // input accepted, buffer empty and keep-alive running. Input received before the attachment or
    // with acceptance off would stay in the port.
    TesterReceptionTest()
    {
        t.addEmployee();
        OpenTesterPort(t.program, *port);
        reception.attachTestWindow({*collectTimer, *leaveTimer, *keepAliveTimer,
                                    [this](const QString& text) { shown.append(text); },
                                    [this] {
                                        // Counted apart from the outcome, since a second judgment
                                        // of the same reply would leave an equal outcome and go
                                        // unnoticed.
                                        ++judged;
                                        outcome = JudgeMeterReading(t.program);
                                    }});
        t.program.test.AcceptTesterInput = 1;
        t.program.test.NoReadingYet = -1;
        reception.clearReply();
        keepAliveTimer->setInterval(500);
        keepAliveTimer->start();
        // Comes last, so the tests see none of the steps made by opening the port.
        fake->clearTimeline();
    }

    TestStation t;
    std::unique_ptr<SerialPort> port = t.serialPorts.createPort();
    // The same object as port, seen through its fake type and not owned here. It must be declared
    // after port, because back() picks the port created last.
    FakeSerialPort* fake = t.serialPorts.ports().back();
    std::unique_ptr<Timer> collectTimer = t.clock.createTimer();
    std::unique_ptr<Timer> leaveTimer = t.clock.createTimer();
    std::unique_ptr<Timer> keepAliveTimer = t.clock.createTimer();
    // Declared after the timers and the port it refers to, so it is destroyed before them.
    TesterReception reception{t.program, *port};
    QStringList shown;
    int judged = 0;
    TestOutcome outcome;
};

// The fake delivers at once, so the judgment comes without any advance of the clock. The three
// seconds afterwards outlast the collecting time and show that it does not judge again.
TEST_F(TesterReceptionTest, ReplyOf71CharactersInOnePieceIsJudgedAtOnce)
{
    fake->receive(kReply.toLatin1());
    EXPECT_EQ(judged, 1);
    EXPECT_FALSE(outcome.commFailed);
    EXPECT_FALSE(collectTimer->isEnabled());
    EXPECT_EQ(t.program.test.NoReadingYet, 0);
    EXPECT_EQ(shown, QStringList{kReply});
    t.clock.advance(3000);
    EXPECT_EQ(judged, 1);
}

// One character short, so the reply waits for the collecting time of 2000 ms: nothing at 1999,
// judged at the next millisecond, and then as a communication failure because it is incomplete.
TEST_F(TesterReceptionTest, ReplyOf70CharactersIsJudgedWhenTheTwoSecondsEnd)
{
    fake->receive(kReply.left(70).toLatin1());
    EXPECT_EQ(judged, 0);
    t.clock.advance(1999);
    EXPECT_EQ(judged, 0);
    t.clock.advance(1);
    EXPECT_EQ(judged, 1);
    EXPECT_TRUE(outcome.commFailed);
    EXPECT_EQ(t.program.test.CollectTimeUp, -1);
    EXPECT_FALSE(collectTimer->isEnabled());
}

// The pieces make 20 + 51 = 71 characters. The second comes 500 ms after the first, inside the
// collecting time, so the length triggers the judgment and not the timer.
TEST_F(TesterReceptionTest, ReplySplit20And51IsJudgedOnceWhenComplete)
{
    fake->receiveAfter(100, kReply.left(20).toLatin1());
    fake->receiveAfter(600, kReply.mid(20).toLatin1());
    t.clock.advance(599);
    EXPECT_TRUE(collectTimer->isEnabled());
    EXPECT_EQ(judged, 0);
    t.clock.advance(1);
    EXPECT_EQ(judged, 1);
    EXPECT_FALSE(outcome.commFailed);
    EXPECT_EQ(outcome.wristStatus, QStringLiteral("Wok"));
    t.clock.advance(3000);
    EXPECT_EQ(judged, 1);
}

TEST_F(TesterReceptionTest, ReplySplitAtAnyPointIsJudgedOnceAsAWhole)
{
    // Cuts from 1 to 70, so both pieces have at least one character.
    for (qsizetype cut = 1; cut < kReply.size(); ++cut) {
        judged = 0;
        // Needed in every round: without it the next pieces would be appended to a reply already
        // judged and would not be judged again.
        reception.clearReply();
        fake->receive(kReply.left(cut).toLatin1());
        t.clock.advance(300);
        fake->receive(kReply.mid(cut).toLatin1());
        EXPECT_EQ(judged, 1) << "cut at " << cut;
        EXPECT_FALSE(outcome.commFailed) << "cut at " << cut;
    }
}

TEST_F(TesterReceptionTest, TextNotBeginningWithCapitalWIsDroppedAndStopsTheKeepAlive)
{
    // At an interval of 500 ms this gives two keep-alives, the count that must not grow once text
    // has arrived.
    t.clock.advance(1000);
    EXPECT_EQ(fake->written(), (TesterKeepAliveText + TesterKeepAliveText).toLatin1());
    // Lower case turns the leading "W" into "w", so the whole text is dropped even though its
    // length is right. No reading is recorded, yet the keep-alive ends.
    fake->receive(kReply.toLower().toLatin1());
    EXPECT_TRUE(t.program.test.TesterBuffer.isEmpty());
    EXPECT_FALSE(keepAliveTimer->isEnabled());
    EXPECT_FALSE(leaveTimer->isEnabled());
    EXPECT_EQ(t.program.test.NoReadingYet, -1);
    EXPECT_EQ(judged, 0);
    t.clock.advance(3000);
    EXPECT_EQ(fake->written().size(), 2 * TesterKeepAliveText.size());
}

// Unaccepted input is neither read nor dropped, and unlike refused text it leaves the keep-alive
// running.
TEST_F(TesterReceptionTest, InputWhileNotAcceptedStaysInThePort)
{
    t.program.test.AcceptTesterInput = 0;
    fake->receive(kReply.toLatin1());
    EXPECT_EQ(fake->inputCount(), kReply.size());
    EXPECT_TRUE(t.program.test.TesterBuffer.isEmpty());
    EXPECT_TRUE(keepAliveTimer->isEnabled());
    EXPECT_EQ(judged, 0);
}

TEST_F(TesterReceptionTest, EachChunkOfAnUnjudgedReplyRestartsTheLeaveTimer)
{
    // Four seconds become the 4000 ms interval checked below.
    t.program.settings.SecondsToRetest = 4;
    fake->receiveAfter(1000, kReply.left(10).toLatin1());
    t.clock.advance(1000);
    EXPECT_TRUE(leaveTimer->isEnabled());
    EXPECT_EQ(leaveTimer->interval(), 4000);
    fake->receive(kReply.mid(10).toLatin1());
    ASSERT_EQ(judged, 1);
    // Text after the judgment is gathered and shown, not judged, and leaves the leave timer alone.
    leaveTimer->stop();
    fake->receive("W=more");
    EXPECT_EQ(t.program.test.TesterBuffer, kReply + QStringLiteral("W=more"));
    EXPECT_EQ(shown.last(), kReply + QStringLiteral("W=more"));
    EXPECT_FALSE(leaveTimer->isEnabled());
    EXPECT_EQ(judged, 1);
}

// Acceptance is still on here, so the detached window alone keeps the text in the port.
TEST_F(TesterReceptionTest, NothingIsReadWithoutATestWindow)
{
    reception.detachTestWindow();
    fake->receive(kReply.toLatin1());
    EXPECT_EQ(fake->inputCount(), kReply.size());
    EXPECT_EQ(judged, 0);
}

// ---- Opening the port, keep-alive and verdict signal ---------------------

TEST(TesterPort, OpensWithItsSettingsDtrOnRtsOffAndInputDropped)
{
    TestStation t;
    t.program.settings.ComboComport = 3;
    std::unique_ptr<SerialPort> port = t.serialPorts.createPort();
    FakeSerialPort& fake = *t.serialPorts.ports().back();
    // Left from an earlier reply; opening has to clear it, or the next reply would be appended to
    // it.
    t.program.test.TesterBuffer = QStringLiteral("left over");
    OpenTesterPort(t.program, *port);
    EXPECT_EQ(fake.portNumber(), 3);
    EXPECT_EQ(fake.lineSettings(), QStringLiteral("9600,N,7,1"));
    std::vector<Step> steps;
    for (const FakeSerialPort::Record& record : fake.timeline())
        steps.push_back(record.step);
    // The order counts: the lines can be set after the open, and the flush comes last to drop what
    // arrived meanwhile.
    EXPECT_EQ(steps, (std::vector<Step>{Step::Open, Step::Dtr, Step::Rts, Step::Flush}));
    EXPECT_TRUE(fake.dtr());
    EXPECT_FALSE(fake.rts());
    EXPECT_TRUE(t.program.test.TesterBuffer.isEmpty());
    EXPECT_TRUE(t.ui.nothingShown());

    // Opening again closes first.
    fake.clearTimeline();
    OpenTesterPort(t.program, *port);
    EXPECT_EQ(fake.timeline().front().step, Step::Close);
}

// A failure does not end the sequence. After a failed open the two line changes are still tried,
// giving three equal windows and three beeps, one for each.
TEST(TesterPort, EachFailingStepShowsThePortProblemAndTheNextStepsRun)
{
    TestStation t;
    std::unique_ptr<SerialPort> port = t.serialPorts.createPort();
    FakeSerialPort& fake = *t.serialPorts.ports().back();
    fake.failOn(FakeSerialPort::Call::Open);
    OpenTesterPort(t.program, *port);
    // The open fails, and so do DTR and RTS on the closed port.
    const std::vector<ScriptedUserInterface::Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 3u);
    for (const ScriptedUserInterface::Shown& window : shown) {
        EXPECT_EQ(window.caption, QStringLiteral("Com port problem."));
        EXPECT_EQ(window.text, QStringLiteral("Error trying to read Com port  1.  Please make sure the correct com "
                                              "port is selected in the setup menu."));
        EXPECT_EQ(window.ticks, 8);
        EXPECT_FALSE(window.beepWhileCounting);
    }
    EXPECT_EQ(t.ui.beeps(), 3);

    fake.clearFailures();
    // With the open working again, just one step fails and one window appears, while DTR is on as
    // usual.
    fake.failOn(FakeSerialPort::Call::Rts);
    OpenTesterPort(t.program, *port);
    EXPECT_EQ(t.ui.takeShown().size(), 1u);
    EXPECT_TRUE(fake.dtr());
}

// The port is created but never opened. Both calls must return without a step, and the elapsed
// time of 0 shows that the verdict does not wait for its pulse either.
TEST(TesterPort, KeepAliveAndVerdictNeedAnOpenPort)
{
    TestStation t;
    std::unique_ptr<SerialPort> port = t.serialPorts.createPort();
    FakeSerialPort& fake = *t.serialPorts.ports().back();
    SendTesterKeepAlive(*port);
    SendResultToTester(t.program, *port, ResultPulseCode("Wok", "Lok", "Rok"));
    EXPECT_TRUE(fake.timeline().empty());
    EXPECT_EQ(t.clock.elapsed(), 0);
}

TEST(TesterPort, VerdictIsTheByteThenAPulseWithInputDroppedAtEachStep)
{
    TestStation t;
    std::unique_ptr<SerialPort> port = t.serialPorts.createPort();
    FakeSerialPort& fake = *t.serialPorts.ports().back();
    OpenTesterPort(t.program, *port);
    fake.clearTimeline();
    // Arrives within the 40 ms between the byte and the first flush, so it must be gone at the
    // end.
    fake.receiveAfter(10, "noise");
    SendResultToTester(t.program, *port, ResultPulseCode("Wlo", "Lok", "Rok"));

    struct Seen {
        qint64 at;
        Step step;
        bool on;
        // Lets EXPECT_EQ compare whole sequences, including times.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const FakeSerialPort::Record& record : fake.timeline())
        seen.push_back({record.at, record.step, record.step == Step::Dtr && record.on});
    // The byte goes out at 0 and DTR is set on at 40 ms, then off in the same millisecond. It
    // returns at 148, which is 40 plus the 108 ms that this verdict has in the code table.
    EXPECT_EQ(seen, (std::vector<Seen>{{0, Step::Write, false},
                                       {40, Step::Dtr, true},
                                       {40, Step::Flush, false},
                                       {40, Step::Dtr, false},
                                       {148, Step::Dtr, true},
                                       {148, Step::Flush, false}}));
    EXPECT_EQ(fake.written(), QByteArray("\xFE"));
    EXPECT_EQ(fake.inputCount(), 0);
}

// When several straps fail, the one later in the order wrist, left foot, right foot decides: "Whi"
// with "Llo" gives code 4, not 3. Within a strap, high comes after low. An unmeasured strap such
// as "W- " counts like a good one.
TEST(TesterPort, VerdictCodesFollowTheirOrder)
{
    struct Case {
        const char* wrist;
        const char* left;
        const char* right;
        // Holds the code, the byte sent and the pulse length in milliseconds. From code 2 on, each
        // code adds 55 ms, as from 108 to 163, and the byte loses one more low bit, as from 0xFE
        // to 0xFC.
        ResultPulse pulse;
    };
    // clang-format off
    const Case cases[] = {
        {"Wok", "Lok", "Rok", {1, 0xFF, 41}},   {"W- ", "L- ", "R- ", {1, 0xFF, 41}},
        {"Wlo", "Lok", "Rok", {2, 0xFE, 108}},  {"Whi", "Lok", "Rok", {3, 0xFC, 163}},
        {"Whi", "Llo", "Rok", {4, 0xF8, 218}},  {"Wlo", "Lhi", "Rok", {5, 0xF0, 273}},
        {"Whi", "Llo", "Rlo", {6, 0xE0, 328}},  {"Wlo", "Lhi", "Rhi", {7, 0xC0, 383}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ResultPulseCode(c.wrist, c.left, c.right), c.pulse) << c.wrist << c.left << c.right;
}

// ---- The outcome steps keep their employee ---------------------------------

TEST(TestOutcome, BadgeReadDuringTheVerdictPulseWaitsAndTheLogKeepsTheTestedEmployee)
{
    TestStation t;
    const qint32 tested = t.addEmployee();
    const qint32 next = t.addEmployee(QStringLiteral("Quorn"), QStringLiteral("Ada"), -1, -1, QStringLiteral("SMT-7"));
    // Adding the second employee made that one current, so the tested one is chosen again.
    t.program.employees.CurrentEmployee = tested;
    std::unique_ptr<SerialPort> port = t.serialPorts.createPort();
    OpenTesterPort(t.program, *port);

    QStringList events;
    // A badge arrives 50 ms into the signal; identification waits for the outcome.
    t.clock.schedule(50, [&] {
        RunAfterTestOutcome(t.program.test, [&] {
            events.append(QStringLiteral("identified"));
            t.program.employees.CurrentEmployee = next;
        });
    });
    // Filled directly, as no reception is attached in this test.
    t.program.test.TesterBuffer = kReply;
    {
        // The closing brace of this block ends the outcome and runs the waiting action. Judging,
        // sending and logging must therefore all happen inside it.
        const TestOutcomeScope scope(t.program.test);
        const TestOutcome judged = JudgeMeterReading(t.program);
        SendResultToTester(t.program, *port,
                           ResultPulseCode(judged.wristStatus, judged.leftFootStatus, judged.rightFootStatus));
        EXPECT_TRUE(events.isEmpty());
        // The log is written for the current employee, so a switch at this point would put the
        // result under Quorn's name.
        EXPECT_EQ(t.program.employees.CurrentEmployee, tested);
        LogTestResult(t.program, judged);
        events.append(QStringLiteral("logged"));
    }
    EXPECT_EQ(events, (QStringList{QStringLiteral("logged"), QStringLiteral("identified")}));
    EXPECT_EQ(t.program.employees.CurrentEmployee, next);
    EXPECT_TRUE(t.log().startsWith("Brandt, Odile"));
    EXPECT_FALSE(TestOutcomeRunning(t.program.test));
}

// Scopes may be nested, and a waiting action runs when the outermost one ends: the count stays 1
// after the inner scope and becomes 2 after the outer.
TEST(TestOutcome, ActionsRunAtOnceWhenNoOutcomeRuns)
{
    CurrentTest test;
    int runs = 0;
    RunAfterTestOutcome(test, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    {
        const TestOutcomeScope outer(test);
        {
            const TestOutcomeScope inner(test);
            RunAfterTestOutcome(test, [&] { ++runs; });
        }
        EXPECT_EQ(runs, 1);
    }
    EXPECT_EQ(runs, 2);
}

} // namespace
