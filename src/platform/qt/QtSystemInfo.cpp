#include "platform/qt/QtSystemInfo.h"

QLocale QtSystemInfo::locale() const
{
    return QLocale::system();
}

QTimeZone QtSystemInfo::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

bool QtSystemInfo::isScreenSaverActive() const
{
    return screenSaverActive_;
}

bool QtSystemInfo::setScreenSaverActive(bool active)
{
    screenSaverActive_ = active;
    return true;
}
