/*
 * Supplies time through Qt: the current local time, timers and two kinds of waiting. A timer keeps
 * its own interval and enabled flag and matches its QTimer to both after a change, so they can be
 * set in either order. During wait and processEvents other handlers can run before the caller goes
 * on; sleep blocks the thread.
 */
#include "platform/qt/QtClock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

class QtTimer final : public Timer {
public:
    QtTimer()
    {
        // The verdict pulse is timed in tens of milliseconds.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // A copy, since the handler may destroy this timer.
            if (const std::function<void()> handler = handler_)
                handler();
        });
    }

    void setInterval(int milliseconds) override
    {
        // A negative interval becomes 0, which apply keeps stopped.
        interval_ = std::clamp(milliseconds, 0, MaxInterval);
        timer_.setInterval(interval_);
        apply();
    }
    int interval() const override { return interval_; }

    void setEnabled(bool enabled) override
    {
        // Enabling a running timer again must not restart its countdown, as start() would.
        if (enabled == enabled_)
            return;
        enabled_ = enabled;
        apply();
    }
    bool isEnabled() const override { return enabled_; }

    void setTimeoutHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

private:
    // QTimer fires continuously at 0 ms, while an interval of 0 must never fire.
    void apply()
    {
        if (enabled_ && interval_ > 0)
            timer_.start();
        else
            timer_.stop();
    }

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
    std::function<void()> handler_;
};

} // namespace

QDateTime QtClock::now() const
{
    return QDateTime::currentDateTime();
}

std::unique_ptr<Timer> QtClock::createTimer()
{
    return std::make_unique<QtTimer>();
}

void QtClock::wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(std::max(milliseconds, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtClock::sleep(int milliseconds)
{
    // Clamped before the cast: -1 as unsigned would sleep 4294967295 ms, about 49 days.
    QThread::msleep(unsigned(std::max(milliseconds, 0)));
}

void QtClock::processEvents()
{
    QCoreApplication::processEvents();
}
