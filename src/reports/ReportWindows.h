#pragma once

#include "platform/Printer.h"

#include <QString>

#include <optional>

// What the viewer window shows: its caption, the text and the text's font, and
// whether it offers "Print via macro".
struct ViewerContent {
    QString caption;
    QString text;
    QString fontName;
    double fontSize = 0;
    bool printViaMacro = false;
};

// How a command prepares the employee picker before it is shown; by default it
// is shown as designed.
struct PickerPreparation {
    bool allButtonEnabled = true;
    // Empty: the window's own help text.
    QString helpText;
    // The first entry chosen, when the list has one.
    bool selectFirstEntry = false;
};

// What the person chose in the printer dialog.
struct PrintChoice {
    int copies = 1;
    PrintOrientation orientation = PrintOrientation::Portrait;
};

// The windows of the report commands, as the commands see them; the program
// opens its own, tests stand in for them.
class ReportWindows {
public:
    virtual ~ReportWindows() = default;

    // The viewer, modal: returns when the person has closed it.
    virtual void showViewer(const ViewerContent& content) = 0;

    // The employee picker, modal; its buttons set ReportEmployeeName and
    // ReportEmployeeIndex (EmployeePicker.h).
    virtual void GetIndividualName(const PickerPreparation& preparation) = 0;

    // The printer dialog, opened on the printer's orientation; nullopt when it
    // was cancelled or failed.
    virtual std::optional<PrintChoice> askPrintCopies(PrintOrientation current) = 0;
};
