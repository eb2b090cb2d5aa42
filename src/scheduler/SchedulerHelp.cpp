/*
 * Prepares the help text for the shared report viewer and shows it. The print macro is named in
 * the settings before LoadViewer is called, and a scope guard clears that name on both ways out,
 * including the return after a failed read.
 */
#include "scheduler/SchedulerHelp.h"

#include "core/Program.h"
#include "platform/Printer.h"
#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "reports/ReportViewer.h"
#include "reports/ReportWindows.h"

#include <QScopeGuard>

void ShowSchedulerHelp(Program& program, ReportWindows& windows)
{
    Settings& s = program.settings;
    s.PrintMacroName = QStringLiteral("Help.bat");
    // Closing the viewer forgets the macro.
    const auto forgetMacro = qScopeGuard([&s] { s.PrintMacroName.clear(); });
    ViewerContent viewer;
    viewer.printViaMacro = LoadViewer(program);
    viewer.caption = QStringLiteral("Help");
    viewer.fontName = s.PrinterFontName;
    // With a printer font size of 10, the viewer shows 11 and the printer gets 12.
    viewer.fontSize = s.PrinterFontSize + 1;
    program.platform.printer.setFontSize(s.PrinterFontSize + 2);
    const std::optional<QString> text = ReadTextFile(s.AutoGenHelpFile);
    if (!text) {
        program.platform.ui.messageBox(QStringLiteral(" Error opening ") + s.AutoGenHelpFile, MessageButtons::Ok,
                                       MessageIcon::Warning);
        return;
    }
    viewer.text = *text;
    windows.showViewer(viewer);
}
