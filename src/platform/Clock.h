#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>
#include <memory>

// An interval timer whose ticks arrive on the user-interface thread, as the
// windows' timers do. An interval of 0 never fires.
class Timer {
public:
    static constexpr int MaxInterval = 65535;

    virtual ~Timer() = default;

    // Clamped to 0..MaxInterval. Changing the interval of a running timer
    // starts its count again.
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    // Enabling a running timer leaves its count alone; stop and start to restart it.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setTimeoutHandler(std::function<void()> handler) = 0;

    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }
    void restart(int milliseconds)
    {
        stop();
        setInterval(milliseconds);
        start();
    }
};

// Time for the whole program: the wall clock, timers, and waits that keep
// events running (file retries and the verdict pulse wait this way).
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    virtual std::unique_ptr<Timer> createTimer() = 0;

    // Returns after the given time; timers, ports and windows run meanwhile.
    virtual void wait(int milliseconds) = 0;
    // Returns after the given time with nothing of this program run meanwhile: a
    // wait under a file's lock, which an event could want for itself.
    virtual void sleep(int milliseconds) = 0;
    // Lets pending events run once and returns.
    virtual void processEvents() = 0;
};
