#include "reports/forms/WidgetReportWindows.h"

#include "reports/forms/DialogForm.h"
#include "reports/forms/DispForm.h"
#include "reports/forms/IndividualEmployeeSelectionForm.h"

#include <QApplication>

WidgetReportWindows::WidgetReportWindows(Program& program, QWidget* parent) : program_(program), parent_(parent) {}

void WidgetReportWindows::showViewer(const ViewerContent& content)
{
    DispForm viewer(program_, *this, parent_);
    viewer.present(content);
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
    return DialogForm(over ? over : parent_, current);
}
