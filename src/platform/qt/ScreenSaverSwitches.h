#pragma once

#include <QByteArray>
#include <QDBusConnection>

#include <optional>

// The two screen savers a test point meets, each switched off and back on.

// The X server's own screen saver and display power saving (DPMS), which blank
// a display without a desktop (a kiosk started by xinit) after some minutes
// without input. Each call opens its own connection to the server, so a server
// that has gone away is only a failed call.
class XServerScreenSaver {
public:
    // The server of the display name; empty: $DISPLAY.
    explicit XServerScreenSaver(QByteArray displayName = {}) : displayName_(std::move(displayName)) {}

    // Whether a server answers on the display.
    bool isReachable() const;
    // A screen-saver timeout above 0, or power saving on.
    bool isActive() const;
    // Off: timeout 0 and power saving off, the settings found kept. On: the
    // settings kept, or the server's defaults when nothing was kept. True on success.
    bool setActive(bool active);

    // What the server had before the switch turned it off.
    struct Kept {
        int timeout = 0;
        int interval = 0;
        int preferBlanking = 0;
        int allowExposures = 0;
        bool powerSaving = false;
    };

private:
    QByteArray displayName_;
    std::optional<Kept> kept_;
};

// A desktop's screen saver, held off through its inhibit interface
// (org.freedesktop.ScreenSaver on the session bus). The desktop ends an inhibit
// by itself when this program's connection ends.
class DesktopScreenSaverInhibit {
public:
    explicit DesktopScreenSaverInhibit(QDBusConnection bus) : bus_(std::move(bus)) {}

    // Whether a desktop on the bus offers the interface.
    bool isOffered() const;
    bool isActive() const { return !cookie_; }
    // Off: Inhibit; on: UnInhibit of this program's inhibit. True on success.
    bool setActive(bool active);

private:
    QDBusConnection bus_;
    std::optional<quint32> cookie_;
};
