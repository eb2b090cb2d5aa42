#pragma once

#include "core/Program.h"
#include "platform/qt/QtOdbcDatabase.h"
#include "support/CapturingMailer.h"
#include "support/CapturingPrinter.h"
#include "support/CapturingProcessLauncher.h"
#include "support/FakeSerialPort.h"
#include "support/FakeSingleInstance.h"
#include "support/FakeSystemInfo.h"
#include "support/ManualClock.h"

// The computer a whole program runs on in a test or a fuzz run: fakes for what
// no machine here has, the embedded SQLite3 ODBC driver as its database. The
// person at the screen is the user's own.
struct ProgramFakes {
    PlatformServices services(UserInterface& ui)
    {
        return PlatformServices{clock, ui, serialPorts, system, database, printer, instances, processes, mail};
    }

    ManualClock clock;
    FakeSerialPortFactory serialPorts{clock};
    FakeSystemInfo system;
    QtOdbcDatabase database;
    CapturingPrinter printer;
    FakeSingleInstance instances;
    CapturingProcessLauncher processes;
    CapturingMailer mail;
};
