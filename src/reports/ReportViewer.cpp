/*
 * Prepares texts for the viewer window, starts the print macro and hands files to an outside
 * viewer program. The macro name in the settings is shared state: it must be set before
 * LoadViewer, which looks for the file, and it is emptied again once the modal window has closed.
 * The printer's font is set on the way, first at the configured size and then with the text's own
 * step. An outside viewer runs on its own, and its failure may be reported long after the call
 * that started it.
 */
#include "reports/ReportViewer.h"

#include "core/Program.h"
#include "platform/Printer.h"
#include "platform/ProcessLauncher.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "reports/ReportWindows.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

// The macro file in the program directory; empty when there is none.
QString PrintMacroPath(const Settings& settings)
{
    if (settings.PrintMacroName.isEmpty())
        return QString();
    const QString path = FindFileCaseBlind(settings.AppDirectory, settings.PrintMacroName);
    // A search that ends at nothing or at a directory gives an empty path, so callers need to test
    // only for empty.
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QString OutsideViewerFailure(const QString& viewer, const ProgramEnd& end)
{
    // The exit code is told only for a program that ended by itself, not for one that crashed.
    const QString how = end.crashed ? QStringLiteral("was stopped before it ended")
                                    : QStringLiteral("ended with the error code ") + QString::number(end.exitCode);
    return QStringLiteral(" The outside viewer ") + viewer + u' ' + how
           + QStringLiteral(", so the file may not be shown.  Name a text viewer that works on this computer "
                            "in the line \"Alternative text file viewer path\" of TOLVANE.INI, or in \"Alt. "
                            "viewer program\" of the Setup General Configuration window.");
}

bool LoadViewer(Program& program)
{
    Printer& printer = program.platform.printer;
    UserInterface& ui = program.platform.ui;
    const Settings& settings = program.settings;
    // A refusal is not fatal: the message names the font the printer really holds, which is why it
    // is asked after the attempt.
    if (!printer.setFontName(settings.PrinterFontName))
        ui.messageBox(settings.PrinterFontName
                          + QStringLiteral(" not accepted as a font name.  Try Courier or Courier New.  Will now use ")
                          + printer.fontName(),
                      MessageButtons::Ok, MessageIcon::Warning);
    if (!printer.setFontSize(settings.PrinterFontSize))
        ui.messageBox(FormatNumberText(settings.PrinterFontSize) + QStringLiteral(" not accepted as a font size"),
                      MessageButtons::Ok, MessageIcon::Warning);
    return !PrintMacroPath(settings).isEmpty();
}

void StartPrintMacro(Program& program)
{
    // Looked up again at the moment of use, so a macro file removed since the viewer was loaded is
    // passed over silently.
    const QString macro = PrintMacroPath(program.settings);
    if (!macro.isEmpty())
        program.platform.processes.startBatchFile(macro, NativePath(program.settings.AppDirectory));
}

bool StartOutsideViewer(Program& program, const QString& filePath)
{
    const Settings& settings = program.settings;
    // The viewer is started in the program directory, where a relative path could mean another
    // file, so the path is made absolute first.
    const QString file = QFileInfo(ResolvePath(filePath)).absoluteFilePath();
    // A viewer that starts can still fail at once (xdg-open without a desktop): the
    // person hears of it when it ends, the command having ended long before.
    UserInterface& ui = program.platform.ui;
    // Runs after this function has returned. The viewer's path is therefore copied, so a later
    // change of the setting does not alter the message; ui is held by reference and must outlive
    // the started program.
    const auto tellFailure = [&ui, viewer = settings.AltViewerPath](const ProgramEnd& end) {
        if (end.failed())
            ui.messageBox(OutsideViewerFailure(viewer, end), MessageButtons::Ok, MessageIcon::Warning);
    };
    // True says only that the program was started, not that it shows the file.
    if (program.platform.processes.startWatched(NativePath(settings.AltViewerPath), {file},
                                                NativePath(settings.AppDirectory), tellFailure))
        return true;
    program.platform.ui.messageBox(QStringLiteral(" Could not find ") + settings.AltViewerPath
                                       + QStringLiteral(". Please check the path of the alternate viewer in the Setup "
                                                        "General Configuration window."),
                                   MessageButtons::Ok);
    return false;
}

QString ReadHelpText(Program& program)
{
    const std::optional<QString> text = ReadTextFile(program.settings.HelpTxtPath);
    if (!text)
        program.platform.ui.messageBox(QStringLiteral(" Error opening help file ") + program.settings.HelpTxtPath,
                                       MessageButtons::Ok);
    // An empty help file gives the same empty text as a failed read; only the failure shows a
    // message.
    return text.value_or(QString());
}

void ShowTextInViewer(Program& program, ReportWindows& windows, const ViewerText& viewer, const QString& text)
{
    Settings& settings = program.settings;
    // Must come before LoadViewer, which offers the macro only when this name is set and its file
    // is found.
    settings.PrintMacroName = viewer.printMacro;
    // Clears the name on every way out, so the next text cannot inherit this one's macro.
    const auto forgetMacro = qScopeGuard([&settings] { settings.PrintMacroName.clear(); });
    ViewerContent content;
    // Also puts the printer back to the configured font size, so the stepped size below has to be
    // set after it.
    content.printViaMacro = LoadViewer(program);
    content.caption = viewer.caption;
    content.fontName = settings.PrinterFontName;
    content.fontSize = settings.PrinterFontSize + viewer.textFontStep;
    content.text = text;
    // With a configured size of 10 and the help steps 1 and 2, the text box shows 11 and the
    // printer gets 12.
    program.platform.printer.setFontSize(settings.PrinterFontSize + viewer.printerFontStep);
    windows.showViewer(content);
}

void ShowHelpFile(Program& program, ReportWindows& windows, const QString& path, const QString& caption)
{
    const std::optional<QString> text = ReadTextFile(path);
    if (!text) {
        program.platform.ui.messageBox(QStringLiteral(" Error opening ") + path, MessageButtons::Ok,
                                       MessageIcon::Warning);
        return;
    }
    ShowTextInViewer(program, windows, {caption, QStringLiteral("Help.bat"), 1, 2}, *text);
}
