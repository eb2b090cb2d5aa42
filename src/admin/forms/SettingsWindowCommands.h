#pragma once

#include <functional>

class LocalTester;
class ProxComPortOpener;
class SettingsCommandHost;
class QWidget;
struct Program;
struct SettingsCommand;

// A Setup command of a settings window: the gate, its window over parent, then
// the command's steps on the devices (host, readerPort). The configuration window tests the
// tester port; screenSaverWasActive is the state start-up found. The limits window
// opens modeless; asking again brings the open one forward. The database windows'
// OK sets the menus with enableMenues.
void RunSettingsWindowCommand(Program& program, SettingsCommandHost& host, ProxComPortOpener& readerPort,
                              LocalTester& tester, bool screenSaverWasActive, const SettingsCommand& command,
                              QWidget* parent, const std::function<void()>& enableMenues);
