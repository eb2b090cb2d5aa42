#pragma once

#include "reports/ReportWindows.h"

class QWidget;

// The printer dialog of the reports: the number of copies and the orientation,
// on the system's default printer; nullopt when the person cancelled.
std::optional<PrintChoice> DialogForm(QWidget* parent, PrintOrientation current);
