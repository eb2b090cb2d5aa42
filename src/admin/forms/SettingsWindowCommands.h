#pragma once

class QWidget;
class SettingsCommandHost;
struct Program;
struct SettingsCommand;

// A Setup command of a settings window: the gate, its window over parent, then
// the command's steps. The limits window opens modeless; asking again brings the
// open one forward.
void RunSettingsWindowCommand(Program& program, SettingsCommandHost& host, const SettingsCommand& command,
                              QWidget* parent);
