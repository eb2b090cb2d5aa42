#pragma once

#include "platform/SystemInfo.h"

// Regional settings and time zone fixed by the test: United States English and
// UTC unless the test says otherwise.
class FakeSystemInfo final : public SystemInfo {
public:
    QLocale locale() const override { return locale_; }
    QTimeZone timeZone() const override { return zone_; }
    bool isScreenSaverActive() const override { return screenSaverActive_; }
    bool setScreenSaverActive(bool active) override
    {
        screenSaverActive_ = active;
        return true;
    }

    void setLocale(const QLocale& locale) { locale_ = locale; }
    void setTimeZone(const QTimeZone& zone) { zone_ = zone; }

private:
    QLocale locale_{QLocale::English, QLocale::UnitedStates};
    QTimeZone zone_{QTimeZone::utc()};
    bool screenSaverActive_ = true;
};
