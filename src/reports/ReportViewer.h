#pragma once

#include <QString>

class ReportWindows;
struct Program;
struct ProgramEnd;

// The viewer's own steps, apart from its window. The caller names the print
// macro (PrintMacroName) before it loads the viewer; closing the viewer empties it.

// The viewer's load: the printer takes the printer font and size, with a
// warning for each it refuses. True when "Print via macro" is offered: a macro
// is named and the program directory holds it.
bool LoadViewer(Program& program);

// "Print via macro": the macro started with /bin/sh in the program directory,
// without waiting for it; a failure to start it is ignored.
void StartPrintMacro(Program& program);

// The outside text viewer (AltViewerPath) started with the file's full path as
// its one argument. When it cannot be started the person is told, and false;
// when it ends with an error later, the person is told then (OutsideViewerFailure).
bool StartOutsideViewer(Program& program, const QString& filePath);
// What the person is told when the outside viewer ended with an error: which
// program, how it ended, and the setting that names the viewer.
QString OutsideViewerFailure(const QString& viewer, const ProgramEnd& end);

// HELP.TXT for the help window, whole; empty, after " Error opening help file", when it cannot be read.
QString ReadHelpText(Program& program);

// A text a window shows in the viewer: the caption, the print macro offered,
// and the steps above PrinterFontSize of the text box and of the printer.
struct ViewerText {
    QString caption;
    QString printMacro;
    double textFontStep = 0;
    double printerFontStep = 0;
};

// The viewer, modal, with the text; the print macro is forgotten when it closes.
void ShowTextInViewer(Program& program, ReportWindows& windows, const ViewerText& viewer, const QString& text);

// A help file of a window, whole, in the viewer with the help print macro; a
// warning of " Error opening " and its path, and no viewer, when it cannot be read.
void ShowHelpFile(Program& program, ReportWindows& windows, const QString& path, const QString& caption);
