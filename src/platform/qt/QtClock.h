#pragma once

#include "platform/Clock.h"

// The wall clock, QTimer timers and waits that run the event loop.
class QtClock final : public Clock {
public:
    QDateTime now() const override;
    std::unique_ptr<Timer> createTimer() override;
    void wait(int milliseconds) override;
    void sleep(int milliseconds) override;
    void processEvents() override;
};
