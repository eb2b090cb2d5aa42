/*
 * Checks what follows once a tester's reply has been judged: the instruction shown, the extra note
 * that the other straps are good, and the step the window takes next. Most tests build a reply
 * line from three readings, run it through the real JudgeReply and hand the outcome to the
 * function under test, so a change in the judging can fail them too. Language, required straps and
 * timing come from the shared TestStation, and several tests change them between checks.
 */
#include "teststation/TestOutcomeSteps.h"

#include "teststation/ReadingJudge.h"
#include "teststation/TestStation.h"

#include <gtest/gtest.h>

namespace {

const QString simulatorLimits = QStringLiteral("00.75M<W<10.00M, 00.75M<F<50.00M");

// The constructor adds the employee that judged() reads as row 0, and the tests change that row in
// place.
class TestOutcomeStepsTest : public testing::Test {
protected:
    TestOutcomeStepsTest() { t.addEmployee(); }

    // The words passed are OK whatever the readings are, so a low or high outcome comes from
    // comparing the numbers with the limits. With the default limits a wrist passes from 00.75 to
    // 10.00 and a foot from 00.75 to 50.00.
    TestOutcome judged(const char* wrist, const char* left, const char* right,
                       const char* limits = "00.75M<W<10.00M, 00.75M<F<50.00M")
    {
        return JudgeReply(ReplyLine(wrist, "OK", left, "OK", right, limits), t.employee(0), t.program.test);
    }

    void useChinese()
    {
        t.program.settings.LanguageOffset = 400;
        t.program.settings.ChineseMode = -1;
    }

    TestStation t;
};

TEST_F(TestOutcomeStepsTest, EachOutcomeHasItsTextsColourSizeAndAlarmInEnglish)
{
    struct Case {
        const char* wrist;
        const char* left;
        const char* right;
        TestInstruction instruction;
    };
    // The failures differ only in title and text; colour, size 12 and the alarm are the same for
    // each of them.
    const auto failure = [](const char* title, const char* text) {
        return TestInstruction{QString::fromLatin1(title), QString::fromLatin1(text), InstructionColor::Failure, 12,
                               true};
    };
    // clang-format off
    const Case cases[] = {
        {"05.00", "30.00", "30.00",
         {QStringLiteral("OK"), QStringLiteral("Readings OK thank you.  Please press the Enter key or click on Cancel."),
          InstructionColor::Pass, 12, false}},
        {"00.10", "30.00", "30.00", failure("Wrist Low", "Wrist strap is low. Check and try again.")},
        {"05.00", "00.10", "30.00", failure("Left Foot Low", "Left heel is low.  Check and try again.")},
        {"05.00", "30.00", "00.10", failure("Right Foot Low", "Right heel is low.  Check and try again.")},
        {"12.00", "30.00", "30.00",
         failure("Wrist high", "Wrist strap is high.  Make sure it is connected and try again.")},
        {"05.00", "60.00", "30.00",
         failure("Left foot high", "Left heel is high.  Make sure it is connected and try again.")},
        {"05.00", "30.00", "99.99",
         failure("Right foot high", "Right heel is high. Make sure it is connected and try again.")},
        {"00.10", "60.00", "30.00", failure("Multiple problems", " Wrist is Low. Left foot is high.")},
        {"12.00", "00.10", "70.00",
         failure("Multiple problems", " Wrist is high. Left foot is low. Right foot is high.")},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(OutcomeInstruction(t.program, judged(c.wrist, c.left, c.right)), c.instruction)
            << c.wrist << " " << c.left << " " << c.right;

    // The line breaks off inside the left foot's reading, so no strap can be judged and the
    // communication text is shown instead.
    const TestOutcome garbled = JudgeReply(u"W=05.00M=OK, L=30", t.employee(0), t.program.test);
    EXPECT_EQ(OutcomeInstruction(t.program, garbled),
              failure("Communications failure", "Communications failure.  Try pressing the switch longer."));
}

// Each Chinese text carries its own line end. With several problems every piece therefore keeps
// both its leading blank and its line end, so the pieces stand on separate lines.
TEST_F(TestOutcomeStepsTest, ChineseTextsCarryTheirLineEnds)
{
    useChinese();
    const QString end = QStringLiteral("\r\n");
    const TestInstruction pass = OutcomeInstruction(t.program, judged("05.00", "30.00", "30.00"));
    EXPECT_EQ(pass.title, QStringLiteral("通過") + end);
    EXPECT_EQ(pass.text, QStringLiteral("讀數正常，謝謝。請按 Enter 鍵或點選「取消」。") + end);
    EXPECT_EQ(pass.color, InstructionColor::Pass);

    const TestInstruction several = OutcomeInstruction(t.program, judged("00.10", "30.00", "70.00"));
    EXPECT_EQ(several.title, QStringLiteral("多項問題") + end);
    EXPECT_EQ(several.text, u' ' + QStringLiteral("手環過低。") + end + u' ' + QStringLiteral("右腳過高。") + end);
    EXPECT_EQ(several.fontSize, 12);
    EXPECT_TRUE(several.alarm);

    const TestOutcome garbled = JudgeReply(u"W=", t.employee(0), t.program.test);
    EXPECT_EQ(OutcomeInstruction(t.program, garbled).title, QStringLiteral("通訊失敗") + end);
}

TEST_F(TestOutcomeStepsTest, AnotherLanguageTakesItsOwnBlock)
{
    // Only the offset is changed, not ChineseMode. The expected texts are looked up in the
    // program's string table, so the test pins which entries are used, 237 for the title and 230
    // for the text, and not their wording.
    t.program.settings.LanguageOffset = 100;
    const TestInstruction pass = OutcomeInstruction(t.program, judged("05.00", "30.00", "30.00"));
    EXPECT_EQ(pass.title, t.program.strings.text(237));
    EXPECT_EQ(pass.text, t.program.strings.text(230));
}

TEST_F(TestOutcomeStepsTest, AFailureTextOf100CharactersOrMoreShowsSmaller)
{
    EXPECT_EQ(FailureInstruction(QString(99, u'x'), QStringLiteral("t")).fontSize, 12);
    EXPECT_EQ(FailureInstruction(QString(100, u'x'), QStringLiteral("t")).fontSize, 10);
}

// The wrist setting picks the note: with the wrist required it speaks of the feet, even if the
// feet are required too, and with only the feet required it speaks of the wrist.
TEST_F(TestOutcomeStepsTest, TheAllGoodNoteNeedsEveryReadingInsideItsLimits)
{
    t.program.settings.ShowNonRequiredStrapResults = -1;
    const QString footNote = QStringLiteral("Foot Straps are good also.");
    const QString wristNote = QStringLiteral("Wrist Strap is good also.");
    struct Case {
        qint16 wrist;
        qint16 foot;
        const char* wristReading;
        const char* left;
        const char* right;
        std::optional<QString> note;
    };
    // The last row sits exactly on the low limits and still gets the note, so the low limit counts
    // as inside although the high one does not.
    const Case cases[] = {
        {-1, 0, "05.00", "30.00", "30.00", footNote},
        {-1, -1, "05.00", "30.00", "30.00", footNote},
        {0, -1, "05.00", "30.00", "30.00", wristNote},
        // A foot not used still counts.
        {-1, 0, "05.00", "30.00", "99.99", std::nullopt},
        // The high limit itself passes, but is not inside.
        {-1, -1, "05.00", "30.00", "50.00", std::nullopt},
        {-1, -1, "00.75", "00.75", "00.75", footNote},
    };
    for (const Case& c : cases) {
        t.employee(0).WristRequired = c.wrist;
        t.employee(0).FootRequired = c.foot;
        const TestOutcome outcome = judged(c.wristReading, c.left, c.right);
        // Every case has to pass first. A missing note is then due to the note's own stricter
        // limits and not to a failed test.
        ASSERT_EQ(outcome.resultState, 0) << c.wristReading << c.left << c.right;
        EXPECT_EQ(AllGoodNote(t.program.settings, outcome), c.note) << c.wrist << c.foot << " " << c.right;
    }
    // The employee still requires both straps from the last case, and these readings earned a note
    // above, so only the setting can remove it.
    t.program.settings.ShowNonRequiredStrapResults = 0;
    EXPECT_EQ(AllGoodNote(t.program.settings, judged("05.00", "30.00", "30.00")), std::nullopt);
}

// After a pass NoMonitorFlag decides: 0 stays for GoodReadingSeconds, -1 retests after
// SecondsToRetest, and the other value tried, 2, leaves the close timer as it is set. After a
// failure the flag makes no difference and a retest follows.
TEST_F(TestOutcomeStepsTest, TheFollowUpIsAStayARetestOrTheCloseTimerAsSet)
{
    using Step = TestFollowUp::Step;
    Settings& s = t.program.settings;
    s.SecondsToRetest = 7;
    struct Case {
        const char* name;
        const char* wrist;
        qint16 noMonitor;
        float goodReadingSeconds;
        TestFollowUp followUp;
    };
    // Seconds in the settings become milliseconds in the result, fractions included: 2.5 gives
    // 2500, and the retest's 7 gives 7000.
    const Case cases[] = {
        {"pass, stay", "05.00", 0, 5, {Step::GoodReadingStay, true, 5000}},
        {"pass, stay of 2.5 s", "05.00", 0, 2.5f, {Step::GoodReadingStay, true, 2500}},
        {"pass, stay of 30 s", "05.00", 0, 30, {Step::GoodReadingStay, true, 30000}},
        {"pass, no monitor", "05.00", -1, 5, {Step::Retest, true, 7000}},
        {"pass, other monitor value", "05.00", 2, 5, {Step::CloseTimerAsSet, true, 0}},
        {"failure", "12.00", 0, 5, {Step::Retest, false, 7000}},
        {"failure, no monitor", "12.00", -1, 5, {Step::Retest, false, 7000}},
    };
    for (const Case& c : cases) {
        s.NoMonitorFlag = c.noMonitor;
        s.GoodReadingSeconds = c.goodReadingSeconds;
        EXPECT_EQ(FollowUpOf(s, judged(c.wrist, "30.00", "30.00")), c.followUp) << c.name;
    }
    // The loop leaves the flag at -1, where even a pass leads to a retest. Back at 0, the retest
    // below can only come from the garbled reply.
    s.NoMonitorFlag = 0;
    const TestOutcome garbled = JudgeReply(u"W=05", t.employee(0), t.program.test);
    EXPECT_EQ(FollowUpOf(s, garbled), (TestFollowUp{Step::Retest, false, 7000}));
}

} // namespace
