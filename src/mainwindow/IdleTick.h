#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

class Timer;
struct MainWindowState;
struct Program;

// What one idle tick changes on the main screen; what it leaves alone is unset.
struct IdleTickDisplay {
    enum class Prompt { None, TypeYourNameLabel, SelectYourNameLabel };

    std::optional<QString> timeLabel;
    std::optional<QString> lastPersonLabel;
    Prompt blinkingPrompt = Prompt::None;
    quint32 promptColor = 0;
};

// The once-a-second tick of Timer2: every 16th tick polls NAMES.TXT for a
// change by another computer (the current employee kept), then the clock, the
// last-person line and the blinking prompt of the main screen.
IdleTickDisplay Timer2_Timer(Program& program, MainWindowState& state, Timer& timer2);

// The clock line: the time and, three blanks on, the date, both in the long
// forms of the locale; nullopt when either cannot be written.
std::optional<QString> ClockText(const QLocale& locale, const QDateTime& now);
