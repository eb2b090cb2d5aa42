#include "platform/qt/QtClock.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtSystemInfo.h"
#include "settings/Program.h"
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
    Program program(PlatformServices{clock, ui, serialPorts, system}, QDir::currentPath());
    ui.useSettings(program.settings);
    program.employees.EnsureEmployeeCapacity(0);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tolvane"));
    window.setCentralWidget(new QLabel(QStringLiteral("Tolvane"), &window));
    window.showMaximized();
    return application.exec();
}
