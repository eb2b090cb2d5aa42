/*
 * Checks whether the default printer can be used and shows a message box if not; endDocument is
 * tried only after the device name, font name and font size have passed.
 */
#include "mainwindow/PrinterProbe.h"

#include "core/Program.h"
#include "platform/Printer.h"
#include "platform/UserInterface.h"

void ProbeDefaultPrinter(Program& program)
{
    Printer& printer = program.platform.printer;
    const bool usable = !printer.deviceName().isEmpty() && !printer.fontName().isEmpty() && printer.fontSize() != 0
                        && printer.endDocument();
    if (!usable)
        program.platform.ui.messageBox(
            QStringLiteral("Printer problem - Make sure a printer is selected and has the proper driver"),
            MessageButtons::Ok);
}
