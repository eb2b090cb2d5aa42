#pragma once

#include "reports/ReportWindows.h"

class QWidget;

// The printer dialog of the reports: the number of copies and the orientation,
// on the system's default printer, or, without one, on the program's PDF printer,
// which the dialog names (printerName); nullopt when the person cancelled.
std::optional<PrintChoice> DialogForm(QWidget* parent, PrintOrientation current, const QString& printerName);
