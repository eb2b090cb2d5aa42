/*
 * Time here is a count of milliseconds that moves only when a test moves it, and whatever falls
 * due on the way is run. Timers and scheduled actions take their numbers from one counter, and
 * each move goes through moveForward, which fires one due item after another until none is left up
 * to the target. A timer's state is shared between the handle the caller owns and the clock's
 * list. The handle also refers back to the clock, so the clock must outlive it.
 */
#include "support/ManualClock.h"

#include <algorithm>

struct ManualClock::TimerState {
    bool alive = true;
    bool enabled = false;
    int interval = 0;
    // Counted on the elapsed scale, not the wall clock, so setNow shifts no deadline.
    qint64 due = 0;
    quint64 order = 0;
    std::function<void()> handler;
};

namespace {

class ManualTimer final : public Timer {
public:
    ManualTimer(std::shared_ptr<ManualClock::TimerState> state, const ManualClock& clock)
        : state_(std::move(state)), clock_(clock)
    {}
    ~ManualTimer() override { state_->alive = false; }

    void setInterval(int milliseconds) override
    {
        state_->interval = std::clamp(milliseconds, 0, MaxInterval);
        // A new interval restarts the countdown, even of a running timer: 50 set at 100 elapsed
        // makes it due at 150.
        state_->due = clock_.elapsed() + state_->interval;
    }
    int interval() const override { return state_->interval; }

    void setEnabled(bool enabled) override
    {
        // Enabling a timer that already runs leaves its due time alone.
        if (enabled && !state_->enabled)
            state_->due = clock_.elapsed() + state_->interval;
        state_->enabled = enabled;
    }
    bool isEnabled() const override { return state_->enabled; }

    void setTimeoutHandler(std::function<void()> handler) override { state_->handler = std::move(handler); }

private:
    std::shared_ptr<ManualClock::TimerState> state_;
    const ManualClock& clock_;
};

bool Fires(const ManualClock::TimerState& timer)
{
    // Interval 0 must not fire: its due time would never pass the target, and moveForward would
    // loop forever.
    return timer.alive && timer.enabled && timer.interval > 0;
}

} // namespace

ManualClock::ManualClock(QDateTime start) : start_(std::move(start)) {}

ManualClock::~ManualClock() = default;

QDateTime ManualClock::now() const
{
    return start_.addMSecs(elapsed_);
}

std::unique_ptr<Timer> ManualClock::createTimer()
{
    auto state = std::make_shared<TimerState>();
    state->order = nextOrder_++;
    timers_.push_back(state);
    return std::make_unique<ManualTimer>(state, *this);
}

void ManualClock::wait(int milliseconds)
{
    advance(std::max(milliseconds, 0));
}

void ManualClock::sleep(int milliseconds)
{
    moveForward(milliseconds, false);
}

void ManualClock::processEvents()
{
    advance(0);
}

void ManualClock::setNow(const QDateTime& now)
{
    // Taking off the elapsed time makes now() return exactly the given moment.
    start_ = now.addMSecs(-elapsed_);
}

void ManualClock::schedule(qint64 milliseconds, std::function<void()> action)
{
    actions_.push_back({elapsed_ + std::max<qint64>(milliseconds, 0), nextOrder_++, std::move(action)});
}

int ManualClock::runningTimerCount() const
{
    return int(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return Fires(*t); }));
}

void ManualClock::advance(qint64 milliseconds)
{
    moveForward(milliseconds, true);
}

void ManualClock::moveForward(qint64 milliseconds, bool timersToo)
{
    const qint64 target = elapsed_ + std::max<qint64>(milliseconds, 0);
    while (fireNextDueBy(target, timersToo)) {}
    // A handler may have advanced the clock beyond the target itself; time must not run back.
    elapsed_ = std::max(elapsed_, target);
}

bool ManualClock::fireNextDueBy(qint64 target, bool timersToo)
{
    std::erase_if(timers_, [](const auto& t) { return !t->alive; });

    std::shared_ptr<TimerState> timer;
    for (const auto& candidate : timers_)
        if (timersToo && Fires(*candidate) && candidate->due <= target
            && (!timer || candidate->due < timer->due
                || (candidate->due == timer->due && candidate->order < timer->order)))
            timer = candidate;

    auto action = actions_.end();
    for (auto it = actions_.begin(); it != actions_.end(); ++it)
        if (it->due <= target
            && (action == actions_.end() || it->due < action->due
                || (it->due == action->due && it->order < action->order)))
            action = it;

    // On a tie the action goes before the timer, whichever was created first.
    const bool actionFirst = action != actions_.end() && (!timer || action->due <= timer->due);
    if (actionFirst) {
        elapsed_ = std::max(elapsed_, action->due);
        // Taken out and erased before it runs, because the action may schedule another and so
        // invalidate the iterator.
        const std::function<void()> run = std::move(action->action);
        actions_.erase(action);
        run();
        return true;
    }
    if (!timer)
        return false;
    elapsed_ = std::max(elapsed_, timer->due);
    // Counted from the moment of firing, so missed periods are not made up: with interval 100,
    // sleep(350) and then advance(0) fire once, and the next is due at 450. It is set before the
    // handler runs, so that the handler can still change it.
    timer->due = elapsed_ + timer->interval;
    if (const std::function<void()> handler = timer->handler)
        handler();
    return true;
}
