#include "platform/qt/QtClock.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtSingleInstance.h"
#include "platform/qt/QtSystemInfo.h"
#include "settings/Program.h"
#include "settings/SettingsFile.h"
#include "settings/forms/WidgetUserInterface.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);

    QtClock clock;
    WidgetUserInterface ui(clock);
    QtSerialPortFactory serialPorts(QDir::currentPath());
    QtSystemInfo system;
    QtPrinter printer(QDir::currentPath());
    QtSingleInstance instances;
    Program program(PlatformServices{clock, ui, serialPorts, system, printer, instances}, QDir::currentPath());
    ui.useSettings(program.settings);
    ReadSettingsFile(program);

    // Stands in for the main screen until it is built.
    QMainWindow window;
    window.setWindowTitle(program.settings.CompanyName + QStringLiteral(" ") + program.text(101));
    window.setCentralWidget(new QLabel(program.settings.AppDirectory, &window));
    window.showMaximized();
    return application.exec();
}
