#include "app/RunningProgram.h"
#include "core/Program.h"
#include "forms/KeyboardFocusReturn.h"
#include "forms/WidgetUserInterface.h"
#include "mainwindow/DemoProgramDirectory.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtOdbcDatabase.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtProcessLauncher.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtSingleInstance.h"
#include "platform/qt/QtSystemInfo.h"
#include "platform/qt/SendmailMailer.h"
#include "platform/qt/TerminationSignals.h"
#include "platform/qt/X11WindowFrames.h"
#include "remotedb/RemoteDatabases.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

struct Options {
    bool demoIfEmpty = false;
};

// The command line, read before any window: --help and a mistyped option need no
// display. Qt's own settings come from its environment variables (QT_QPA_PLATFORM ...).
std::optional<Options> ReadCommandLine(int argc, char* argv[], int& exitCode)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption demo(QStringLiteral("demo-if-empty"));
    parser.addOption(help);
    parser.addOption(demo);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "tolvane: %s\nTry tolvane --help.\n", qPrintable(parser.errorText()));
        exitCode = 2;
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "tolvane: unexpected argument %s\nTry tolvane --help.\n",
                     qPrintable(parser.positionalArguments().front()));
        exitCode = 2;
        return std::nullopt;
    }
    if (parser.isSet(help)) {
        std::fputs("Usage: tolvane [--demo-if-empty]\n"
                   "Runs an ESD test point in the current directory, its program directory.\n"
                   "\n"
                   "  --demo-if-empty  makes a directory without TOLVANE.INI a demo first: default\n"
                   "                   settings with the simulator on, a few sample employees\n"
                   "  -h, --help       shows these options\n",
                   stdout);
        exitCode = 0;
        return std::nullopt;
    }
    return Options{parser.isSet(demo)};
}

// The running program while the event loop runs, for the exit that the
// lost X connection makes (the window system's library calls exit()): even then
// the ports are closed and their lock files removed.
RunningProgram* runningProgram = nullptr;

void ShutDownAtExit()
{
    if (runningProgram)
        runningProgram->shutDown();
}

// Without a graphical session Qt would only say that no platform plugin could start.
bool HasGraphicalSession()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

} // namespace

// The program runs in the directory it is started in. With --demo-if-empty a
// directory without a settings file first becomes a demo program directory.
int main(int argc, char* argv[])
{
    int exitCode = 0;
    const std::optional<Options> options = ReadCommandLine(argc, argv, exitCode);
    if (!options)
        return exitCode;
    if (!HasGraphicalSession()) {
        std::fputs("tolvane: no graphical session (DISPLAY is not set). Start it on a desktop, over ssh -X, or on a "
                   "kiosk display started by xinit.\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    // Only File, Exit (or a termination signal) ends the program, not the closing of a start-up window.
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
    Program program(PlatformServices{clock, ui, serialPorts, system, database, printer, instances, processes, mail},
                    directory);
    program.remoteDatabase = std::make_unique<RemoteDatabases>();
    ui.useSettings(program.settings);

    if (options->demoIfEmpty)
        MakeDemoProgramDirectoryIfEmpty(program);

    const X11WindowFrames windowFrames;
    // The devices live beside the program and outlast the windows that show them.
    RunningProgram running(program);
    const KeyboardFocusReturn keyboardFocusReturn(running.window);
    // Every way of ending leaves the event loop and goes through the one shut-down below;
    // a signal during start-up ends the program once start-up has run.
    bool signalled = false;
    const TerminationSignals signals([&signalled](int) {
        signalled = true;
        QCoreApplication::exit(0);
    });
    // File, Exit ends the event loop whatever other window is open (quit would ask
    // each window to close, and the scheduler window refuses).
    QObject::connect(&running.window, &NameForm::exitChosen, [] { QCoreApplication::exit(0); });
    if (running.startUp() == StartUpOutcome::AnotherCopyRunning)
        return 0;
    if (signalled) {
        running.shutDown();
        return 0;
    }
    runningProgram = &running;
    std::atexit(ShutDownAtExit);
    const int code = QApplication::exec();
    running.shutDown();
    runningProgram = nullptr;
    return code;
}
