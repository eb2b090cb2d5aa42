#include "reports/forms/DialogForm.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

std::optional<PrintChoice> DialogForm(QWidget* parent, PrintOrientation current)
{
    // The dialog only asks; the program's printer prints, on the printer shown here or into Prints/.
    QPrinter printer;
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull())
        printer.setPrinterName(defaultPrinter.printerName());
    printer.setPageOrientation(current == PrintOrientation::Landscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PrintChoice{printer.copyCount(), printer.pageLayout().orientation() == QPageLayout::Landscape
                                                ? PrintOrientation::Landscape
                                                : PrintOrientation::Portrait};
}
