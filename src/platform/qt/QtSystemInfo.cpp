/*
 * Regional settings and time zone come straight from Qt, while the screen-saver calls first ask
 * screenSaverPlace where to go. Its answer is settled once, because the object that switched the
 * screen saver off holds what is needed to switch it on again.
 */
#include "platform/qt/QtSystemInfo.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A desktop session names its bus; without one, asking for the session bus
// could start a bus of its own.
bool SessionBusAnnounced()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A session may have its bus at this usual socket without setting the variable.
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

} // namespace

QLocale QtSystemInfo::locale() const
{
    return QLocale::system();
}

QTimeZone QtSystemInfo::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

QtSystemInfo::ScreenSaverPlace QtSystemInfo::screenSaverPlace() const
{
    if (!place_) {
        if (SessionBusAnnounced()) {
            desktop_.emplace(QDBusConnection::sessionBus());
            // desktop_ stays filled only when the place is Desktop, so the switches below may use
            // it without a check.
            if (desktop_->isOffered())
                return *(place_ = ScreenSaverPlace::Desktop);
            desktop_.reset();
        }
        place_ = xServer_.isReachable() ? ScreenSaverPlace::XServer : ScreenSaverPlace::Nowhere;
    }
    return *place_;
}

bool QtSystemInfo::isScreenSaverActive() const
{
    switch (screenSaverPlace()) {
    case ScreenSaverPlace::Desktop: return desktop_->isActive();
    case ScreenSaverPlace::XServer: return xServer_.isActive();
    case ScreenSaverPlace::Nowhere: break;
    }
    return rememberedActive_;
}

bool QtSystemInfo::setScreenSaverActive(bool active)
{
    switch (screenSaverPlace()) {
    case ScreenSaverPlace::Desktop: return desktop_->setActive(active);
    case ScreenSaverPlace::XServer: return xServer_.setActive(active);
    case ScreenSaverPlace::Nowhere: break;
    }
    // With nothing to switch, this only changes what isScreenSaverActive answers.
    rememberedActive_ = active;
    return true;
}
