#pragma once

#include <QStringView>

#include <functional>
#include <span>

class ProxComPortOpener;
struct Program;

// The main screen arranged for the new settings after a Setup command's window
// (the devices' owner, which also opens the station ports of a station server).
class SettingsCommandHost {
public:
    virtual ~SettingsCommandHost() = default;
    virtual void ArrangeMainScreen() = 0;
};

// What a Setup command does after its window has closed, by OK or Cancel alike.
struct SettingsCommand {
    QStringView control;
    bool writeSettings = false;
    // Read back, keeping the entered administrator password valid.
    bool readSettingsKeepingPassword = false;
    bool loadNames = false;
    bool arrangeMainScreen = false;
    // For the serial reader types 2 to 5 only.
    bool reopenReaderPort = false;
    // Read back as the file now holds it, which forgets the entered password.
    bool readSettings = false;
};

// The Setup commands of the settings windows, by their menu item's control name.
std::span<const SettingsCommand> SettingsCommands();
const SettingsCommand* FindSettingsCommand(QStringView control);

// The command: the administrator password gate, the window (showWindow returns
// when a modal window has closed), then the command's own steps: the main screen
// arranged through host, the badge reader port reopened through readerPort.
void RunSettingsCommand(Program& program, SettingsCommandHost& host, ProxComPortOpener& readerPort,
                        const SettingsCommand& command, const std::function<void()>& showWindow);
