/*
 * Works out what the idle main screen shows after each timer tick and polls the names file now and
 * then. Timer2_Timer polls first, then returns the changes as an IdleTickDisplay for the caller to
 * apply. The tick count and the blink phase live in MainWindowState, so the same state must be
 * passed on each tick.
 */
#include "mainwindow/IdleTick.h"

#include "core/Program.h"
#include "mainwindow/MainWindowState.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextRoutines.h"
#include "settings/NamesChangeSaving.h"
#include "settings/NamesFileMaintenance.h"

#include <QRegularExpression>

namespace {

constexpr int pollEveryTicks = 16;
constexpr int lastTestedText = 116;

// The long time form of the locale without the time zone its Qt form ends in.
QString LongTimeFormat(const QLocale& locale)
{
    // Takes the zone with its blank and brackets: "HH:mm:ss t" and "HH:mm:ss (t)" both leave
    // "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*[(\\[]?\\bt+\\b[)\\]]?"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(zone);
    // Qt 6.4 knows no day-period letter B (Chinese forms use it); AM and PM stand in.
    format.replace(u'B', QStringLiteral("AP"));
    return format.trimmed();
}

void PollNamesFile(Program& program, MainWindowState& state, Timer& timer2)
{
    // The count runs from 0 to 15: fifteen ticks raise it and the sixteenth polls and resets it.
    if (state.Timer2Ticks < pollEveryTicks - 1) {
        ++state.Timer2Ticks;
        return;
    }
    // No tick may run inside the reload's own waits.
    timer2.setEnabled(false);
    {
        // The inner block ends the life of keep, and with it its work on CurrentEmployee, before
        // the timer can tick again.
        const CurrentEmployeeAcrossReload keep(program.employees);
        ReloadNamesIfChanged(program);
    }
    timer2.setEnabled(true);
    state.Timer2Ticks = 0;
}

std::optional<QString> LastPersonText(const Program& program)
{
    const Settings& s = program.settings;
    const EmployeeTable& employees = program.employees;
    // LastTestedEmployee just tells whether anyone was tested; the name shown is that of
    // CurrentEmployee, which must lie within the filled rows.
    const qint32 current = employees.CurrentEmployee;
    if (s.ShowLastPerson == 0 || program.test.LastTestedEmployee < 0 || current < 0
        || current > employees.MaxEmployees - 1 || current > employees.EmployeeCount - 1)
        return std::nullopt;
    QString label = TrimBlanks(program.text(lastTestedText)).toString();
    if (label.isEmpty())
        label = QStringLiteral(" Last tested:");
    return label + u' ' + employees[current].EmployeeFullName;
}

} // namespace

std::optional<QString> ClockText(const QLocale& locale, const QDateTime& now)
{
    const QString time = locale.toString(now.time(), LongTimeFormat(locale));
    const QString date = locale.toString(now.date(), QLocale::LongFormat);
    if (time.isEmpty() || date.isEmpty())
        return std::nullopt;
    return time + QStringLiteral("   ") + date;
}

IdleTickDisplay Timer2_Timer(Program& program, MainWindowState& state, Timer& timer2)
{
    IdleTickDisplay display;
    PollNamesFile(program, state, timer2);
    const Settings& s = program.settings;
    // Stations have no clock or prompt to update, but the poll above has still run for them.
    if (s.RemoteMeterCount > 1)
        return display;

    const quint32 ownColor = s.DontShowNamesFlag != 0 ? state.TypeLabelColor : state.SelectLabelColor;
    if (s.DontShowNamesFlag != 0) {
        display.timeLabel = ClockText(program.platform.system.locale(), program.platform.clock.now());
        if (!display.timeLabel) {
            display.timeLabel = QStringLiteral("DATE CONVERSION ERROR");
            // Leaves the prompt alone, and the blink phase stays as it was for the next tick.
            return display;
        }
        display.lastPersonLabel = LastPersonText(program);
        display.blinkingPrompt = IdleTickDisplay::Prompt::TypeYourNameLabel;
    } else {
        display.blinkingPrompt = IdleTickDisplay::Prompt::SelectYourNameLabel;
    }
    // Phase -1 means the prompt has its own colour. The phase flips each tick, so a full blink
    // takes two ticks.
    if (state.PromptBlinkPhase == -1) {
        state.PromptBlinkPhase = 0;
        display.promptColor = state.PromptBlinkColor;
    } else {
        state.PromptBlinkPhase = -1;
        display.promptColor = ownColor;
    }
    return display;
}
