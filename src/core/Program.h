#pragma once

#include "core/CurrentTest.h"
#include "core/EmployeeIndex.h"
#include "core/EmployeeTable.h"
#include "core/LogWriterState.h"
#include "core/NamesListModel.h"
#include "core/PasswordState.h"
#include "core/RemoteDatabaseServices.h"
#include "core/ReportSelection.h"
#include "core/Settings.h"
#include "core/StationTable.h"
#include "core/StringTable.h"
#include "platform/PasswordHashJob.h"

#include <memory>

class Clock;
class Database;
class Mailer;
class Printer;
class ProcessLauncher;
class SerialPortFactory;
class SingleInstance;
class SystemInfo;
class UserInterface;

// The services of the computer, real ones in the program and fakes in tests.
struct PlatformServices {
    Clock& clock;
    UserInterface& ui;
    SerialPortFactory& serialPorts;
    SystemInfo& system;
    Database& database;
    Printer& printer;
    SingleInstance& instances;
    ProcessLauncher& processes;
    Mailer& mail;
};

// All program-wide state, created once by main() and handed to every subsystem.
struct Program {
    Program(PlatformServices services, QString currentDirectory)
        : platform(services), currentDirectory(std::move(currentDirectory))
    {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    PlatformServices platform;
    // The directory the program was started in; the settings reader makes it the program directory.
    const QString currentDirectory;
    Settings settings;
    EmployeeTable employees;
    // The lookups of identification over the table.
    EmployeeIndex employeeIndex{employees};
    // The main window's names list shows this model of the table.
    NamesListModel namesList{employees};
    PasswordState passwords{platform.clock};
    // The hashing of an older names file's plain passwords, on worker threads.
    PasswordHashJob passwordMigration{platform.clock};
    StringTable strings;
    CurrentTest test;
    LogWriterState logWriter;
    StationTable stations;
    // What the next report covers; set by the report commands and the scheduler.
    ReportSelection reportSelection;
    // The remote-database subsystem replaces these do-nothing services with its own.
    std::unique_ptr<RemoteDatabaseServices> remoteDatabase = std::make_unique<RemoteDatabaseServices>();

    // The employee-facing text of an English id in the language in use.
    QString text(int englishId) const { return strings.text(englishId + settings.LanguageOffset); }
};
