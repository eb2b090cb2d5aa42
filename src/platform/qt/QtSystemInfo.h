#pragma once

#include "platform/SystemInfo.h"

// The computer's regional settings and time zone. The desktop's screen saver is
// left to the desktop: the switch is remembered, not applied.
class QtSystemInfo final : public SystemInfo {
public:
    QLocale locale() const override;
    QTimeZone timeZone() const override;
    bool isScreenSaverActive() const override;
    bool setScreenSaverActive(bool active) override;

private:
    bool screenSaverActive_ = true;
};
