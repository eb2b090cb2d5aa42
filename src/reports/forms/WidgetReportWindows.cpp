/*
 * Puts the report commands' windows on the screen. The viewer and the picker live on the stack for
 * one call: each is built, filled and then blocks in exec until the user closes it. The picker
 * leaves its answer in the program's report selection, while the print question returns its choice
 * directly.
 */
#include "reports/forms/WidgetReportWindows.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Printer.h"
#include "reports/forms/DialogForm.h"
#include "reports/forms/DispForm.h"
#include "reports/forms/IndividualEmployeeSelectionForm.h"

#include <QApplication>

WidgetReportWindows::WidgetReportWindows(Program& program, QWidget* parent) : program_(program), parent_(parent) {}

void WidgetReportWindows::showViewer(const ViewerContent& content)
{
    DispForm viewer(program_, *this, parent_);
    {
        // A whole log takes seconds to lay out in the text box.
        const BusyPointer busy(program_.platform.ui);
        // The block ends before exec so that busy is destroyed once the text is in place, not when
        // the viewer closes.
        viewer.present(content);
    }
    viewer.exec();
}

void WidgetReportWindows::GetIndividualName(const PickerPreparation& preparation)
{
    IndividualEmployeeSelectionForm picker(program_, parent_);
    picker.prepare(preparation);
    picker.exec();
}

std::optional<PrintChoice> WidgetReportWindows::askPrintCopies(PrintOrientation current)
{
    // Over the viewer when it asks, else over the main window.
    QWidget* over = QApplication::activeModalWidget();
    const Printer& printer = program_.platform.printer;
    return DialogForm(over ? over : parent_, current,
                      printer.deviceName() + QStringLiteral(" in ") + printer.portName());
}
