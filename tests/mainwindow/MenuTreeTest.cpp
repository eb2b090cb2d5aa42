/*
 * Checks the table that describes the main menu, the rules that enable its commands and the table
 * that runs its reports. The three are joined only by control names, so a name that is doubled, or
 * spelled differently in one of them, would break a command without a compile error. EnableMenues
 * answers with pairs of control and state for the commands it decides on, and the tests read a
 * missing control as one to leave alone.
 */
#include "mainwindow/MenuTree.h"

#include "core/Settings.h"
#include "reports/ReportCommands.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

// Turns the list of pairs into a lookup by control name. A control that is absent from the map was
// not decided on, which is different from one that maps to false.
std::map<QString, bool> EnabledStates(qint32 namesUsage, qint32 resultsUsage)
{
    Settings s;
    s.NamesDbUsage = namesUsage;
    s.ResultsDbUsage = resultsUsage;
    std::map<QString, bool> states;
    for (const auto& [control, enabled] : EnableMenues(s))
        states[control.toString()] = enabled;
    return states;
}

// Takes the first item with this control name, which is enough because the names are unique. An
// unknown name gives a null string, so a caption comparison fails instead of crashing.
QString CaptionOf(const QString& control)
{
    for (const MenuItemDesign& item : MainMenuTree())
        if (item.control == control)
            return item.caption.toString();
    return QString();
}

} // namespace

TEST(MainMenuTree, HoldsFiveMenusWithUniqueControlNames)
{
    QStringList titles;
    QSet<QString> controls;
    int items = 0;
    for (const MenuItemDesign& item : MainMenuTree()) {
        // Looked up before it is inserted, so the second use of a name fails and the message says
        // which one it is.
        EXPECT_FALSE(controls.contains(item.control.toString())) << item.control.toString().toStdString();
        controls.insert(item.control.toString());
        if (item.isTitle())
            titles.append(item.caption.toString());
        else
            ++items;
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Reports", "Setu&p", "&Tools", "&Help"}));
    // Everything that is not a title is counted, separators included, so adding a separator
    // changes this number as well.
    EXPECT_EQ(items, 47);
    EXPECT_EQ(CaptionOf(QStringLiteral("mnuMinimizw")), QStringLiteral("Minimize"));
    EXPECT_EQ(CaptionOf(QStringLiteral("mnuCertification")),
              QStringLiteral("View or Print &Certification Expiratation"));
}

TEST(EnableMenues, DisablesByTheDatabaseUsageModesAndReenables)
{
    // Every command the table decides on is enabled with both databases in usage 1.
    for (const auto& [control, enabled] : EnabledStates(1, 1))
        EXPECT_TRUE(enabled) << control.toStdString();

    struct Case {
        // The rows vary one database at a time to show which one a command depends on. mnuViewLog
        // follows the results alone: off for 1, 2 and on for 2, 1. mnuDisplayReport goes off when
        // either is 2 but is on at 3, 3, and mnuDirectories is still on at 2, 1 and off at 2, 2.
        qint32 names, results;
        const char* control;
        bool enabled;
    };
    // clang-format off
    const Case cases[] = {
        {2, 1, "mnuName", false},          {1, 2, "mnuName", true},
        {2, 1, "mnuSendNames", false},     {1, 2, "mnuViewLog", false},
        {2, 1, "mnuViewLog", true},        {2, 1, "mnuDisplayReport", false},
        {1, 2, "mnuDisplayReport", false}, {3, 3, "mnuDisplayReport", true},
        {2, 1, "mnuDirectories", true},    {2, 2, "mnuDirectories", false},
        {4, 1, "mnuImportNamesFromRemoteDatabase", false},
        {2, 1, "mnuExportNamesToRemoteDatabase", true},
        {1, 2, "mnuRunLogSort2", false},   {1, 2, "mnuFixLog", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto states = EnabledStates(c.names, c.results);
        const auto found = states.find(QString::fromLatin1(c.control));
        // Must be an ASSERT: it leaves the test before the next line reads through the end
        // iterator.
        ASSERT_NE(found, states.end()) << c.control;
        EXPECT_EQ(found->second, c.enabled) << c.control << " names " << c.names << " results " << c.results;
    }
    // Commands outside the table are left as they are.
    const auto states = EnabledStates(2, 2);
    // Checks for absence, not for false, since a false entry would disable the command.
    for (const char* untouched : {"mnuExit", "mnuAbout", "mnuTraining", "mnuConfig", "mnuUsePassWord"})
        EXPECT_EQ(states.count(QString::fromLatin1(untouched)), 0u) << untouched;
}

TEST(MainMenuTree, EveryReportCommandRunsByTheTable)
{
    // The report commands stand in the Reports menu before its first separator.
    QStringList commands;
    for (const MenuItemDesign& item : MainMenuTree()) {
        if (item.menu != u"mnuReports")
            continue;
        if (item.isSeparator())
            break;
        commands.append(item.control.toString());
    }
    QStringList tableCommands;
    for (const ReportCommand& command : ReportCommands())
        tableCommands.append(command.control.toString());
    // Without this count an empty list would pass the loop below. The check runs one way: the
    // command table may hold more than the menu shows.
    EXPECT_EQ(commands.size(), 12);
    for (const QString& control : commands)
        EXPECT_TRUE(tableCommands.contains(control)) << control.toStdString() << " runs by the report command table";
}
