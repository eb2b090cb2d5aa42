/*
 * Calls the idle tick Timer2_Timer on a test program whose clock and locale the tests control, and
 * checks both the display values it returns and the state it changes. One MainWindowState is
 * carried from tick to tick, because the blink phase and the poll counter depend on the ticks
 * before. DontShowNamesFlag chooses between entry mode and list mode, and a RemoteMeterCount of 3
 * leaves only the counting. The last test lets a running timer call the handler, so that the
 * counter, the reload of the names file and the current employee are checked together.
 */
#include "mainwindow/IdleTick.h"

#include "mainwindow/MainWindowState.h"
#include "settings/NamesFile.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// Starts in entry mode with two employees, so rows 0 and 1 are the valid ones. The timer is handed
// to the handler but not started here, so a tick happens only when a test calls tick().
struct IdleScreen {
    IdleScreen() : timer2(t.clock.createTimer())
    {
        t.program.settings.DontShowNamesFlag = -1;
        t.program.employees.EmployeeCount = 2;
        t.program.employees.changeRow(0).EmployeeFullName = QStringLiteral("Berg, Anna");
        t.program.employees.changeRow(1).EmployeeFullName = QStringLiteral("Lind, Oskar");
    }

    IdleTickDisplay tick() { return Timer2_Timer(t.program, state, *timer2); }

    // Must stay declared before timer2: members are built in the order of their declaration, and
    // timer2 is made from t.clock.
    TestProgram t;
    MainWindowState state;
    std::unique_ptr<Timer> timer2;
};

} // namespace

TEST(IdleTick, EntryModeShowsTheClockInTheLongFormsOfTheLocale)
{
    IdleScreen screen;
    screen.t.clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
    EXPECT_EQ(screen.tick().timeLabel, QStringLiteral("2:05:09 PM   Tuesday, December 15, 2026"));
    // The clock stands still between the two ticks, so the changed text can come only from the
    // locale, which must therefore be read at each tick.
    screen.t.system.setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(screen.tick().timeLabel, QStringLiteral("14:05:09   Dienstag, 15. Dezember 2026"));
}

TEST(IdleTick, ClockTextShowsNoTimeZoneInAnyLanguage)
{
    const QDateTime at(QDate(2026, 3, 2), QTime(9, 5, 7));
    for (const char* name : {"es_ES", "fr_FR", "zh_TW", "pl_PL", "hu_HU", "pt_BR", "it_IT"}) {
        const std::optional<QString> text = ClockText(QLocale(QString::fromLatin1(name)), at);
        ASSERT_TRUE(text) << name;
        EXPECT_FALSE(text->contains(QStringLiteral("UTC"))) << text->toStdString();
        EXPECT_FALSE(text->contains(u'[') || text->contains(u'(') || text->contains(u'B')) << text->toStdString();
        // Only minutes and seconds are compared, since the form of the hour and the text around it
        // differ between locales.
        EXPECT_TRUE(text->contains(QStringLiteral("05:07")) || text->contains(QStringLiteral("5:07")))
            << text->toStdString();
    }
}

TEST(IdleTick, ThePromptBlinksStartingWithItsOwnColour)
{
    IdleScreen screen;
    std::vector<quint32> colours;
    for (int tick = 0; tick < 4; ++tick) {
        const IdleTickDisplay display = screen.tick();
        EXPECT_EQ(display.blinkingPrompt, IdleTickDisplay::Prompt::TypeYourNameLabel);
        colours.push_back(display.promptColor);
    }
    const quint32 own = screen.state.TypeLabelColor;
    EXPECT_EQ(colours, (std::vector<quint32>{own, 208, own, 208}));

    // Four ticks make two full blinks, so this fifth one is again due in the prompt's own colour,
    // now that of the list prompt.
    screen.t.program.settings.DontShowNamesFlag = 0;
    const IdleTickDisplay list = screen.tick();
    EXPECT_EQ(list.blinkingPrompt, IdleTickDisplay::Prompt::SelectYourNameLabel);
    EXPECT_EQ(list.promptColor, screen.state.SelectLabelColor);
    EXPECT_FALSE(list.timeLabel);
}

TEST(IdleTick, LastPersonLineOnlyOnceATestWindowOpenedAndForARowInTheTable)
{
    IdleScreen screen;
    EmployeeTable& employees = screen.t.program.employees;
    screen.t.program.settings.ShowLastPerson = -1;
    employees.CurrentEmployee = 1;
    EXPECT_FALSE(screen.tick().lastPersonLabel) << "no test window since the settings were read";

    screen.t.program.test.LastTestedEmployee = 1;
    EXPECT_EQ(screen.tick().lastPersonLabel, QStringLiteral(" Last tested: Lind, Oskar"));
    screen.t.program.settings.LanguageOffset = 700;
    EXPECT_EQ(screen.tick().lastPersonLabel, QStringLiteral("Dernier Test Lind, Oskar"));

    // With two employees, 2 is the first row past the end and -1 the nearest before the start.
    // LastTestedEmployee is still 1, so the missing line is due to CurrentEmployee alone.
    for (const qint32 outside : {-1, 2, 65535}) {
        employees.CurrentEmployee = outside;
        EXPECT_FALSE(screen.tick().lastPersonLabel) << outside;
    }
    employees.CurrentEmployee = 0;
    screen.t.program.settings.ShowLastPerson = 0;
    EXPECT_FALSE(screen.tick().lastPersonLabel);
}

TEST(IdleTick, AStationServerOnlyPollsTheNamesFile)
{
    IdleScreen screen;
    screen.t.program.settings.RemoteMeterCount = 3;
    const IdleTickDisplay display = screen.tick();
    EXPECT_FALSE(display.timeLabel);
    EXPECT_EQ(display.blinkingPrompt, IdleTickDisplay::Prompt::None);
    // The tick is counted even though nothing is displayed; the names file is polled by this
    // count.
    EXPECT_EQ(screen.state.Timer2Ticks, 1);
}

TEST(IdleTick, EverySixteenthTickReloadsAChangedNamesFileKeepingTheCurrentEmployee)
{
    TestProgram t;
    t.writeSettings([](Settings& s) { s.EmployeeSelectionType = 2; });
    ReadSettingsFile(t.program);
    const QByteArray names = ReadTestData(QStringLiteral("mainwindow/NAMES.TXT"));
    t.writeFile(QStringLiteral("NAMES.TXT"), names);
    ASSERT_TRUE(LoadNamesFile(t.program));
    t.program.employees.CurrentEmployee = 1; // Lind, Oskar

    // Another station adds an employee before the current one.
    QList<QByteArray> lines = names.split('\n');
    lines.insert(2, lines[2].replace("Berg, Anna,", "Adams, Eve,").replace("100-1001:5001", "100-1000:5000"));
    t.writeFile(QStringLiteral("NAMES.TXT"), lines.join('\n'));

    MainWindowState state;
    std::unique_ptr<Timer> timer2 = t.clock.createTimer();
    timer2->setInterval(1000);
    timer2->setTimeoutHandler([&] { Timer2_Timer(t.program, state, *timer2); });
    timer2->start();
    // At one tick a second this gives ticks 1 to 15, and the changed file must still be unread.
    // The next second brings tick 16, which reloads it.
    t.clock.advance(15000);
    EXPECT_EQ(t.program.employees.EmployeeCount, 3) << "polled on the 16th tick only";
    t.clock.advance(1000);
    ASSERT_EQ(t.program.employees.EmployeeCount, 4);
    EXPECT_EQ(t.program.employees[0].EmployeeFullName, QStringLiteral("Adams, Eve"));
    // Lind, Oskar was row 1 and is row 2 after the reload. The selection follows the person, not
    // the row number, or the next test would be logged for somebody else.
    EXPECT_EQ(t.program.employees.CurrentEmployee, 2);
    EXPECT_EQ(t.program.employees[2].EmployeeFullName, QStringLiteral("Lind, Oskar"));
    // The sixteenth tick sets the count back to zero, so the next poll is again sixteen ticks
    // away.
    EXPECT_EQ(state.Timer2Ticks, 0);
    EXPECT_TRUE(timer2->isEnabled());
    EXPECT_TRUE(t.ui.nothingShown());
}
