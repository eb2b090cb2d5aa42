/*
 * Switches the screen saver off and on again in two ways: by the X server's own settings, or by
 * asking the desktop over D-Bus to hold it back. Each way remembers what undoes its switching off,
 * the earlier settings in kept_ or the desktop's cookie_, so off and on must go through the same
 * object. The X side opens a connection for each call and closes it at the end.
 */
#include "platform/qt/ScreenSaverSwitches.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <memory>

// Xlib's macros (Bool, None, Status ...) clash with Qt's names: after Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace {

const QString inhibitService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString inhibitPath = QStringLiteral("/org/freedesktop/ScreenSaver");

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, CloseDisplay>;

DisplayConnection OpenDisplay(const QByteArray& name)
{
    // With a null name Xlib takes the display from the DISPLAY variable. A failed opening gives an
    // empty pointer, for which CloseDisplay is not called.
    return DisplayConnection(XOpenDisplay(name.isEmpty() ? nullptr : name.constData()));
}

bool HasPowerSaving(Display* display)
{
    int event = 0;
    int error = 0;
    // The server must know the extension before it can be asked whether the display is capable of
    // it.
    return DPMSQueryExtension(display, &event, &error) && DPMSCapable(display);
}

bool PowerSavingOn(Display* display)
{
    CARD16 level = 0;
    BOOL on = False;
    return HasPowerSaving(display) && DPMSInfo(display, &level, &on) && on;
}

XServerScreenSaver::Kept ReadServer(Display* display)
{
    XServerScreenSaver::Kept found;
    XGetScreenSaver(display, &found.timeout, &found.interval, &found.preferBlanking, &found.allowExposures);
    found.powerSaving = PowerSavingOn(display);
    return found;
}

QDBusMessage InhibitCall(const QString& method)
{
    // The service's name serves as the interface's name as well.
    return QDBusMessage::createMethodCall(inhibitService, inhibitPath, inhibitService, method);
}

} // namespace

bool XServerScreenSaver::isReachable() const
{
    return OpenDisplay(displayName_) != nullptr;
}

bool XServerScreenSaver::isActive() const
{
    const DisplayConnection display = OpenDisplay(displayName_);
    if (!display)
        return false;
    const Kept found = ReadServer(display.get());
    // A timeout of 0 means that the X server's screen saver is off. Power saving can darken the
    // screen by itself, so either one counts as active.
    return found.timeout > 0 || found.powerSaving;
}

bool XServerScreenSaver::setActive(bool active)
{
    const DisplayConnection display = OpenDisplay(displayName_);
    if (!display)
        return false;
    Display* server = display.get();
    const Kept found = ReadServer(server);
    if (!active) {
        // Turned off twice, the first settings are the ones to give back.
        if (!kept_)
            kept_ = found;
        // Only the timeout changes, to 0; the other values are passed back as they were read.
        XSetScreenSaver(server, 0, found.interval, found.preferBlanking, found.allowExposures);
        if (found.powerSaving)
            DPMSDisable(server);
    } else if (kept_) {
        // What was off before stays off: a kept timeout of 0 is set again as 0, and power saving
        // comes on only if it was on.
        XSetScreenSaver(server, kept_->timeout, kept_->interval, kept_->preferBlanking, kept_->allowExposures);
        if (kept_->powerSaving)
            DPMSEnable(server);
        kept_.reset();
    } else {
        // Nothing kept: -1 gives the server's own timeout and interval.
        XSetScreenSaver(server, -1, -1, DefaultBlanking, DefaultExposures);
        if (HasPowerSaving(server))
            DPMSEnable(server);
    }
    // Xlib only queues requests; this waits until the server has handled them.
    XSync(server, False);
    return true;
}

bool DesktopScreenSaverInhibit::isOffered() const
{
    const QDBusConnectionInterface* bus = bus_.interface();
    // Asks whether the service is running now; one that would first have to be started does not
    // count.
    return bus_.isConnected() && bus && bus->isServiceRegistered(inhibitService);
}

bool DesktopScreenSaverInhibit::setActive(bool active)
{
    if (!active) {
        // One cookie is enough. A second Inhibit would overwrite the first cookie, and its hold
        // could no longer be released.
        if (cookie_)
            return true;
        QDBusMessage call = InhibitCall(QStringLiteral("Inhibit"));
        call << QStringLiteral("Tolvane") << QStringLiteral("An ESD test point waits for the next employee");
        const QDBusReply<quint32> reply = bus_.call(call);
        if (!reply.isValid())
            return false;
        cookie_ = reply.value();
        return true;
    }
    // Nothing is held back by this object, so there is nothing to release and the call counts as
    // done.
    if (!cookie_)
        return true;
    QDBusMessage call = InhibitCall(QStringLiteral("UnInhibit"));
    call << *cookie_;
    const QDBusMessage reply = bus_.call(call);
    // The cookie is kept when the release fails, so that a later call can try again.
    if (reply.type() == QDBusMessage::ErrorMessage)
        return false;
    cookie_.reset();
    return true;
}
