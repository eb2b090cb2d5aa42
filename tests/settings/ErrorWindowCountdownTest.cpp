/*
 * Drives the error window's countdown tick by tick, without a window or a timer, and checks when
 * it beeps, when it closes and whether OK is offered. A countdown is built from the bar code flag,
 * optionally handed a display time and a beep choice, and then ticked; a helper turns the returned
 * actions into tick numbers that the tests compare. The remaining tests check how the window's
 * layout grows with the text length and what a timed message or an alarm asks of the scripted user
 * interface.
 */
#include "settings/ErrorWindow.h"
#include "settings/TimedMessage.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// What a run of ticks did: the ticks that beeped and the tick that closed (0: none did).
struct TickRun {
    std::vector<int> beepTicks;
    int closeTick = 0;
};

// Ticks are numbered from 1 in each call, so a second run on the same countdown counts from where
// that run began. The loop ends at the first Close, which leaves a later tick for the caller to
// make.
TickRun RunTicks(ErrorWindowCountdown& countdown, int ticks)
{
    TickRun run;
    for (int tick = 1; tick <= ticks && run.closeTick == 0; ++tick) {
        switch (countdown.tick()) {
        case ErrorWindowCountdown::TickAction::None: break;
        case ErrorWindowCountdown::TickAction::Beep: run.beepTicks.push_back(tick); break;
        case ErrorWindowCountdown::TickAction::Close: run.closeTick = tick; break;
        }
    }
    return run;
}

std::vector<int> TicksOneTo(int last)
{
    std::vector<int> ticks;
    for (int tick = 1; tick <= last; ++tick)
        ticks.push_back(tick);
    return ticks;
}

} // namespace

TEST(ErrorWindowCountdown, CountsBeepsAndClosesByDisplayTimeBeepAndReaderType)
{
    struct Case {
        const char* name;
        qint16 barCodeFlag;
        std::optional<int> handedTicks; // nullopt: the window was loaded and shown as it is
        bool beep;
        std::vector<int> beepTicks;
        int closeTick; // 0: still open after 400 ticks
    };
    // The close comes on the tick after the display time has run out: 8 handed ticks close on tick
    // 9, and 16 close on tick 17. Beeps stop at 8 even if ticks remain, and the closing tick does
    // not beep.
    const Case cases[] = {
        {"timed message of 2 seconds", 0, 8, false, {}, 9},
        {"timed message of 2 seconds at a reader station", 3, 8, false, {}, 9},
        {"no display time at the keyboard waits for OK", 0, 0, false, {}, 0},
        {"no display time at a reader station keeps the 12 load ticks", 1, 0, false, {}, 13},
        {"no display time at a USB reader station", 6, 0, false, {}, 13},
        {"a negative display time keeps the 12 load ticks and then closes", 0, -8, false, {}, 13},
        {"alarm of 16 ticks beeps 8 times in its first 2 seconds", 0, 16, true, TicksOneTo(8), 17},
        {"alarm of 4 ticks beeps on each", 2, 4, true, TicksOneTo(4), 5},
        {"loaded window beeps on its own: 8 of 12 ticks, then waits for OK", 0, std::nullopt, true, TicksOneTo(8), 0},
        {"loaded window at a reader station closes after its 12 ticks", 5, std::nullopt, true, TicksOneTo(8), 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorWindowCountdown countdown(c.barCodeFlag);
        // Leaving the call out is not the same as handing in 0 and false: the countdown as loaded
        // still beeps, while a handed false silences it.
        if (c.handedTicks)
            countdown.hand(*c.handedTicks, c.beep);
        const TickRun run = RunTicks(countdown, 400);
        EXPECT_EQ(run.beepTicks, c.beepTicks);
        EXPECT_EQ(run.closeTick, c.closeTick);
    }
}

TEST(ErrorWindowCountdown, ADisplayTimeHandedInAgainRestartsAtTheNextTickButKeepsTheBeepBudget)
{
    ErrorWindowCountdown countdown(0);
    countdown.hand(16, true);
    EXPECT_EQ(RunTicks(countdown, 6).beepTicks, TicksOneTo(6));

    // Six of the 8 beeps are spent by now, so two remain for this run, while the new 8 ticks count
    // in full and close on tick 9.
    countdown.hand(8, true);
    const TickRun run = RunTicks(countdown, 100);
    EXPECT_EQ(run.beepTicks, (std::vector<int>{1, 2})) << "only 8 beeps in all";
    EXPECT_EQ(run.closeTick, 9);
}

TEST(ErrorWindowCountdown, AfterClosingEveryFurtherTickClosesAgain)
{
    // A timer tick already queued when the window closed must not bring it back to counting.
    ErrorWindowCountdown countdown(0);
    countdown.hand(1, false);
    EXPECT_EQ(RunTicks(countdown, 10).closeTick, 2);
    EXPECT_EQ(countdown.tick(), ErrorWindowCountdown::TickAction::Close);
}

TEST(ErrorWindowCountdown, OkIsOfferedOnlyForKeyboardIdentification)
{
    EXPECT_TRUE(ErrorWindowCountdown(0).showsOkButton());
    for (qint16 flag = 1; flag <= 6; ++flag)
        EXPECT_FALSE(ErrorWindowCountdown(flag).showsOkButton()) << flag;
}

TEST(ErrorWindowLayout, LongTextsGrowTheWindowByTheRootOfTheirLengthOver160)
{
    const ErrorWindowLayout design{QSize(5265, 3495), QRect(240, 240, 4695, 2295), QRect(1560, 2760, 1695, 615)};
    EXPECT_EQ(ErrorWindowLayoutFor(0), design);
    EXPECT_EQ(ErrorWindowLayoutFor(160), design);

    // 640 is four times 160, so the root doubles both window sides. The text area is then the
    // window less 300 by 1215, and OK's top is 6990 - 615 - 500 = 5875.
    const ErrorWindowLayout doubled{QSize(10530, 6990), QRect(240, 240, 10230, 5775), QRect(1560, 5875, 1695, 615)};
    EXPECT_EQ(ErrorWindowLayoutFor(640), doubled);

    const ErrorWindowLayout justOver = ErrorWindowLayoutFor(161);
    EXPECT_EQ(justOver.window, QSize(5281, 3506));
    EXPECT_EQ(justOver.okButton.top(), 3506 - 615 - 500) << "the grown rule moves OK up from its design place";
}

TEST(TimedMessage, AsksForANeutralWindowWithoutCaptionOrBeepsForFourTicksASecond)
{
    TestProgram test;
    for (const auto& [seconds, ticks] : {std::pair{2, 8}, {0, 0}, {48, 192}}) {
        ShowTimedMessage(test.ui, QStringLiteral("Error writing x"), seconds);
        const auto shown = test.ui.takeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, ScriptedUserInterface::Shown::Kind::ErrorWindow);
        EXPECT_EQ(shown[0].text, QStringLiteral("Error writing x"));
        EXPECT_EQ(shown[0].caption, QString());
        EXPECT_EQ(shown[0].ticks, ticks) << seconds << " seconds";
        EXPECT_FALSE(shown[0].beepWhileCounting);
        EXPECT_EQ(shown[0].style, ErrorWindowRequest::Style::Neutral);
    }
}

TEST(TimedMessage, AlarmBeepsAreExactlyNine)
{
    TestProgram test;
    SoundAlarmBeeps(test.ui);
    EXPECT_EQ(test.ui.beeps(), 9);
    // Beeps are counted apart from shown windows, so nine of them still leave nothing shown.
    EXPECT_TRUE(test.ui.nothingShown());
}
