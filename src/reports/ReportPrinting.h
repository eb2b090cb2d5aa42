#pragma once

#include <QString>
#include <QStringList>

class ReportWindows;
struct Program;

// Printing from the viewer and the direct print of the monthly report, on the
// default printer in the font and orientation it holds.

// What one copy of a viewer print holds: two empty lines, the caption, an empty
// line, the text line by line (a last line break ends its line) and an empty line.
QStringList ViewerPrintLines(const QString& caption, const QString& text);

// The viewer's Print button: the selected text, or with nothing selected (after
// a hint) the whole text, in as many copies as the printer dialog gives, each
// copy a print job of its own. Cancel in the dialog prints nothing, quietly.
void PrintViewerText(Program& program, ReportWindows& windows, const QString& caption, const QString& selectedText,
                     const QString& wholeText);

// REPORT.TXT once, line by line as it stands, landscape in the printer font.
void PrintMonthlyReport(Program& program);

// "&Print Monthly" once its files are written: the printer dialog's copies of REPORT.TXT.
void PrintMonthlyReportCopies(Program& program, ReportWindows& windows);
