/*
 * Runs a Setup command: password gate, window, then the follow-up steps that the command's table
 * row switches on. The steps have a fixed order, in which the settings are written before they are
 * read and the screen and reader port come last, working from the final settings.
 */
#include "admin/SettingsCommands.h"

#include "core/Program.h"
#include "mainwindow/BadgeReaderPort.h"
#include "settings/NamesFile.h"
#include "settings/PasswordGate.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <iterator>

namespace {

// The unnamed values follow the member order of SettingsCommand, so moving a bool member there
// would silently switch on other steps here.
constexpr SettingsCommand settingsCommands[] = {
    {u"mnuCertExp", true},
    // The limits window stays open beside the main window and saves the employees itself.
    {u"mnuChangeAllLimits"},
    // The directories window writes and reads the settings and loads the employees itself.
    {u"mnuDirectories"},
    {u"mnuConfig", true, true, true, true, true},
    {u"mnuSelConfig", true, false, false, true, true},
    {u"mnuUnknownID", true, false, false, true},
    {.control = u"mnuRemoteDataBase", .writeSettings = true, .readSettings = true},
    {.control = u"mnuDbLog", .writeSettings = true, .readSettings = true},
};

bool IsSerialReader(qint16 readerType)
{
    return readerType >= 2 && readerType <= 5;
}

} // namespace

std::span<const SettingsCommand> SettingsCommands()
{
    return settingsCommands;
}

// Returns null for a control without a row; otherwise the pointer leads into the constant table
// and stays valid.
const SettingsCommand* FindSettingsCommand(QStringView control)
{
    const auto found = std::find_if(std::begin(settingsCommands), std::end(settingsCommands),
                                    [control](const SettingsCommand& command) { return command.control == control; });
    return found == std::end(settingsCommands) ? nullptr : found;
}

void RunSettingsCommand(Program& program, SettingsCommandHost& host, ProxComPortOpener& readerPort,
                        const SettingsCommand& command, const std::function<void()>& showWindow)
{
    if (!CheckPassWord(program))
        return;
    showWindow();
    // Writing comes before reading, or the older file would overwrite what the window has just
    // stored.
    if (command.writeSettings)
        WriteSettingsFile(program);
    if (command.readSettings)
        ReadSettingsFile(program);
    if (command.readSettingsKeepingPassword) {
        // The reader forgets the entered password; this command keeps it valid.
        PasswordState& passwords = program.passwords;
        const QString entered = passwords.EnteredPassword;
        const bool cancelled = passwords.EnteredPasswordCancelled;
        ReadSettingsFile(program);
        passwords.EnteredPassword = entered;
        passwords.EnteredPasswordCancelled = cancelled;
    }
    if (command.loadNames)
        LoadNamesFile(program);
    if (command.arrangeMainScreen)
        host.ArrangeMainScreen();
    // The type is looked up now, after the window and any reading, so a newly chosen serial reader
    // gets its port opened.
    if (command.reopenReaderPort && IsSerialReader(program.settings.BarCodeFlag))
        readerPort.OpenProxComPort();
}
