#include "core/Program.h"
#include "forms/WidgetUserInterface.h"
#include "mainwindow/DemoProgramDirectory.h"
#include "mainwindow/forms/NameForm.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtOdbcDatabase.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtProcessLauncher.h"
#include "platform/qt/SendmailMailer.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtSingleInstance.h"
#include "platform/qt/QtSystemInfo.h"
#include "remotedb/RemoteDatabases.h"

#include <QApplication>
#include <QDir>

// The program runs in the directory it is started in. With --demo-if-empty a
// directory without a settings file first becomes a demo program directory.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    // Only File, Exit ends the program, not the closing of a start-up window.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString directory = QDir::currentPath();
    QtClock clock;
    WidgetUserInterface ui(clock);
    QtSerialPortFactory serialPorts(directory);
    QtSystemInfo system;
    QtOdbcDatabase database;
    QtPrinter printer(directory);
    QtSingleInstance instances;
    QtProcessLauncher processes;
    SendmailMailer mail(clock);
    Program program(
        PlatformServices{clock, ui, serialPorts, system, database, printer, instances, processes, mail}, directory);
    program.remoteDatabase = std::make_unique<RemoteDatabases>();
    ui.useSettings(program.settings);

    if (QApplication::arguments().contains(QStringLiteral("--demo-if-empty")))
        MakeDemoProgramDirectoryIfEmpty(program);

    NameForm window(program);
    if (window.Form_Load() == StartUpOutcome::AnotherCopyRunning)
        return 0;
    return QApplication::exec();
}
