#pragma once

#include "platform/Clock.h"

#include <functional>
#include <memory>
#include <vector>

// The clock of every test: time stands still until the test advances it, and
// then due timers and scheduled events fire in time order. Waits advance it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    ~ManualClock() override;

    QDateTime now() const override;
    std::unique_ptr<Timer> createTimer() override;
    void wait(int milliseconds) override;
    // Moves time forward, running the scheduled actions that fall due on the way
    // (the world outside goes on) but no timer: those fire at the next advance.
    void sleep(int milliseconds) override;
    void processEvents() override;

    // Moves time forward, firing everything that falls due on the way.
    void advance(qint64 milliseconds);
    // Milliseconds since the clock's start.
    qint64 elapsed() const { return elapsed_; }
    // Sets the wall clock without firing anything, for dates and times of day.
    void setNow(const QDateTime& now);

    // Runs an action after the given time, as a device's input would arrive.
    void schedule(qint64 milliseconds, std::function<void()> action);

    // The enabled timers with an interval above 0.
    int runningTimerCount() const;

    struct TimerState;

private:
    struct ScheduledAction {
        qint64 due;
        quint64 order;
        std::function<void()> action;
    };
    void moveForward(qint64 milliseconds, bool timersToo);
    bool fireNextDueBy(qint64 target, bool timersToo);

    QDateTime start_;
    qint64 elapsed_ = 0;
    quint64 nextOrder_ = 0;
    std::vector<std::shared_ptr<TimerState>> timers_;
    std::vector<ScheduledAction> actions_;
};
