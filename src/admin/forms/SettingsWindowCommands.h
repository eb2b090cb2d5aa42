#pragma once

#include <functional>

class Devices;
class QWidget;
struct Program;
struct SettingsCommand;

// A Setup command of a settings window: the gate, its window over parent, then
// the command's steps on the devices. The limits window opens modeless; asking
// again brings the open one forward. The database windows' OK sets the menus
// with enableMenues.
void RunSettingsWindowCommand(Program& program, Devices& devices, const SettingsCommand& command, QWidget* parent,
                              const std::function<void()>& enableMenues);
