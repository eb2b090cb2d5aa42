/*
 * Checks on simulated time that timers, waits, sleeps and scheduled actions run in the right order
 * and at the right instant. A test takes its timers from the clock, sets handler and interval,
 * starts them and then moves time itself. The handlers note clock.elapsed() as they run, which
 * must show the moment the callback fell due and not the end of the advance.
 */
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ManualClock, FiresTimersInTimeOrderAndNeverAtIntervalZero)
{
    ManualClock clock;
    std::vector<QString> fired;
    auto fast = clock.createTimer();
    auto slow = clock.createTimer();
    auto never = clock.createTimer();
    fast->setTimeoutHandler([&] { fired.push_back(QStringLiteral("fast@%1").arg(clock.elapsed())); });
    slow->setTimeoutHandler([&] { fired.push_back(QStringLiteral("slow@%1").arg(clock.elapsed())); });
    never->setTimeoutHandler([&] { fired.push_back(QStringLiteral("never")); });
    fast->setInterval(250);
    slow->setInterval(600);
    never->setInterval(0);
    fast->start();
    slow->start();
    never->start();
    clock.advance(1000);
    // The end of the advance counts: fast is due at 250, 500, 750 and 1000 and all four run, while
    // slow's second turn at 1200 lies beyond it.
    EXPECT_EQ(fired, (std::vector<QString>{"fast@250", "fast@500", "slow@600", "fast@750", "fast@1000"}));
}

TEST(ManualClock, AHandlerMayStopOrDestroyItsTimerAndWaitInside)
{
    ManualClock clock;
    int ticks = 0;
    auto once = clock.createTimer();
    once->setInterval(100);
    once->setTimeoutHandler([&] {
        ++ticks;
        // Destroys the timer while its own handler is still running, and the clock must cope with
        // that.
        once.reset();
    });
    once->start();
    auto waiter = clock.createTimer();
    waiter->setInterval(50);
    waiter->setTimeoutHandler([&] {
        // Stopped before the wait, or this 50 ms timer would fall due again inside it.
        waiter->stop();
        clock.wait(500); // a wait inside a handler keeps other timers running
    });
    waiter->start();
    clock.advance(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clock.elapsed(), 1000 + 0) << "the inner wait ends inside the outer advance";
}

TEST(ManualClock, ScheduledActionsRunAtTheirTime)
{
    ManualClock clock;
    qint64 ranAt = -1;
    clock.schedule(2000, [&] { ranAt = clock.elapsed(); });
    clock.advance(1999);
    EXPECT_EQ(ranAt, -1);
    clock.advance(1);
    EXPECT_EQ(ranAt, 2000);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 12, 15), QTime(9, 0, 2)));
}

// A sleep lets the world outside go on (scheduled actions) but runs no timer of the
// program's; a timer that fell due meanwhile fires at the next advance.
TEST(ManualClock, ASleepRunsScheduledActionsButNoTimer)
{
    ManualClock clock;
    std::vector<QString> ran;
    auto timer = clock.createTimer();
    timer->setTimeoutHandler([&] { ran.push_back(QStringLiteral("timer@%1").arg(clock.elapsed())); });
    timer->setInterval(100);
    timer->start();
    clock.schedule(150, [&] { ran.push_back(QStringLiteral("action@%1").arg(clock.elapsed())); });
    clock.sleep(200);
    EXPECT_EQ(clock.elapsed(), 200);
    EXPECT_EQ(ran, std::vector<QString>{"action@150"});
    // Moves no time, yet runs the timer that was due at 100; it sees 200 and runs once.
    clock.advance(0);
    EXPECT_EQ(ran, (std::vector<QString>{"action@150", "timer@200"}));
}
