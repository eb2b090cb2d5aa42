#pragma once

#include "platform/SystemInfo.h"
#include "platform/qt/ScreenSaverSwitches.h"

#include <optional>

// The computer's regional settings, its time zone and its screen saver. The
// screen-saver switch acts where the screen saver is: through a desktop's
// inhibit interface when a desktop offers one, else on the X server of the
// display; with neither (a Wayland desktop without the interface) it is only
// remembered.
class QtSystemInfo final : public SystemInfo {
public:
    QLocale locale() const override;
    QTimeZone timeZone() const override;
    bool isScreenSaverActive() const override;
    bool setScreenSaverActive(bool active) override;

private:
    enum class ScreenSaverPlace { Desktop, XServer, Nowhere };
    // Found at the first use of the switch (start-up), kept for the run, so
    // shut-down switches back what start-up switched off.
    ScreenSaverPlace screenSaverPlace() const;

    mutable std::optional<ScreenSaverPlace> place_;
    mutable std::optional<DesktopScreenSaverInhibit> desktop_;
    XServerScreenSaver xServer_;
    bool rememberedActive_ = true;
};
