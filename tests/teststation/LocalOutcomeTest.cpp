#include "teststation/LocalOutcome.h"

#include "TestStation.h"
#include "core/Program.h"
#include "teststation/LocalTester.h"
#include "teststation/ReadingJudge.h"
#include "teststation/TestOutcomeScope.h"
#include "teststation/TesterProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Step = FakeSerialPort::Step;

// The screen of a local test with no window: each call recorded with what the
// tester port and the log had seen by then.
class RecordingOutcomeScreen final : public LocalOutcomeScreen {
public:
    RecordingOutcomeScreen(TestStation& t, FakeSerialPort& port) : t_(t), port_(port) {}

    void showJudgedReply(const TestOutcome&) override { record("judged"); }
    void showAllGoodNote(const QString& note) override { record("note " + note); }
    void holdPressPrompt() override { record("hold prompt"); }
    void resumePressPrompt() override { record("resume prompt"); }
    void showPictures() override { record("pictures"); }
    void ShowTestInstruction(const TestInstruction& instruction) override
    {
        record("instruction " + instruction.title);
    }
    void followUp(const TestFollowUp& next) override
    {
        record(next.step == TestFollowUp::Step::Retest ? "retest" : "stay");
        outcomeRunning = TestOutcomeRunning(t_.program.test);
    }

    // Each call with the bytes written, the DTR changes and the log's line count at that moment.
    QStringList calls;
    bool outcomeRunning = false;

private:
    void record(const QString& call)
    {
        const auto dtrChanges = std::count_if(port_.timeline().begin(), port_.timeline().end(),
                                              [](const FakeSerialPort::Record& r) { return r.step == Step::Dtr; });
        calls << QStringLiteral("%1 | byte %2, dtr changes %3, log %4")
                     .arg(call, QString::fromLatin1(port_.written().toHex()))
                     .arg(dtrChanges)
                     .arg(t_.log().count("\r\n"));
    }

    TestStation& t_;
    FakeSerialPort& port_;
};

// The local outcome steps without the test window, as the station server's run:
// the verdict byte before anything is shown, the pulse ended before the log line,
// the pictures after a failure, then the instruction and what follows; a reply
// that breaks the validity rules gets no verdict, no log line and no pictures.
TEST(LocalOutcomeSteps, RunInTheTestersOrderWithNoWindow)
{
    struct Case {
        const char* name;
        QString reply;
        QStringList calls;
    };
    // clang-format off
    const Case cases[] = {
        {"pass", ReplyLine("05.67", "OK", "30.12", "OK", "50.45"),
         {"judged | byte ff, dtr changes 0, log 0", "note Foot Straps are good also. | byte ff, dtr changes 0, log 0",
          "hold prompt | byte ff, dtr changes 0, log 0", "resume prompt | byte ff, dtr changes 3, log 0",
          "instruction OK | byte ff, dtr changes 3, log 1", "stay | byte ff, dtr changes 3, log 1"}},
        {"wrist low", ReplyLine("00.10", "LO", "30.12", "OK", "50.45"),
         {"judged | byte fe, dtr changes 0, log 0", "hold prompt | byte fe, dtr changes 0, log 0",
          "resume prompt | byte fe, dtr changes 3, log 0", "pictures | byte fe, dtr changes 3, log 1",
          "instruction Wrist Low | byte fe, dtr changes 3, log 1", "retest | byte fe, dtr changes 3, log 1"}},
        // The judge itself logs the communication failure.
        {"garbled", QStringLiteral("W=05.67M"),
         {"judged | byte , dtr changes 0, log 1", "instruction Communications failure | byte , dtr changes 0, log 1",
          "retest | byte , dtr changes 0, log 1"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestStation t;
        t.addEmployee();
        t.program.settings.ShowNonRequiredStrapResults = -1;
        std::unique_ptr<SerialPort> port = t.serialPorts.createPort();
        FakeSerialPort& fake = *t.serialPorts.ports().back();
        LocalTester tester(t.program, *port);
        tester.OpenForTest();
        fake.clearTimeline();
        RecordingOutcomeScreen screen(t, fake);

        t.program.test.TesterBuffer = c.reply;
        RunLocalOutcomeSteps(t.program, tester, screen);
        EXPECT_EQ(screen.calls, c.calls);
        EXPECT_TRUE(screen.outcomeRunning) << "what follows runs inside the outcome steps";
        EXPECT_FALSE(TestOutcomeRunning(t.program.test));
    }
}

} // namespace
