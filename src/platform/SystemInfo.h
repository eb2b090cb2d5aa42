#pragma once

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

// What the program asks of the computer it runs on: its regional settings, its
// time zone and its screen saver.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    // The regional settings: the short and long date forms of report lines and titles.
    virtual QLocale locale() const = 0;
    virtual QTimeZone timeZone() const = 0;

    virtual bool isScreenSaverActive() const = 0;
    // True on success.
    virtual bool setScreenSaverActive(bool active) = 0;
};

// The Windows language identifier of a locale (1033 English, 3082 Spanish ...);
// a language without an identifier of its own here gives English, 1033.
qint32 WindowsLanguageId(const QLocale& locale);

// Hours to add to local time to reach UTC, positive west of Greenwich (5.5 hours are 5.5).
float GmtOffsetHoursWest(const QTimeZone& zone, const QDateTime& at);
bool IsDaylightSavingTime(const QTimeZone& zone, const QDateTime& at);
