/*
 * Asks how many copies to print and in which orientation, and returns just these two; no printing
 * happens here. The system's default printer decides the route: with one, Qt's print dialog is
 * shown on a temporary printer object, and without one, a small dialog is built by hand. Both open
 * with the caller's current orientation and one copy, block until they are closed, and return
 * nullopt unless accepted, so a caller need not know which was shown.
 */
#include "reports/forms/DialogForm.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Without a printer set up the program prints into PDF files; Qt's dialog would
// offer a file name of its own that nothing uses, so this one only names where
// the files go and asks the copies and the orientation.
std::optional<PrintChoice> AskPdfPrintChoice(QWidget* parent, PrintOrientation current, const QString& printerName)
{
    // The dialog lives on the stack and owns the widgets created below, so they go with it on
    // every return. The form layout has no parent until it is added to the outer layout.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PdfPrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Print"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* printer = new QLabel(QStringLiteral("Printer: ") + printerName, &dialog);
    printer->setObjectName(QStringLiteral("PrinterLabel"));
    printer->setWordWrap(true);
    layout->addWidget(printer);
    auto* form = new QFormLayout;
    auto* copies = new QSpinBox(&dialog);
    copies->setObjectName(QStringLiteral("Copies"));
    // A spin box starts at 0, so setting this range also lifts its value to 1, the number of
    // copies offered first.
    copies->setRange(1, 999);
    form->addRow(QStringLiteral("Copies:"), copies);
    // Radio buttons with the same parent exclude each other, so checking one is enough here, and
    // the landscape button alone tells the choice afterwards.
    auto* portrait = new QRadioButton(QStringLiteral("Portrait"), &dialog);
    portrait->setObjectName(QStringLiteral("Portrait"));
    auto* landscape = new QRadioButton(QStringLiteral("Landscape"), &dialog);
    landscape->setObjectName(QStringLiteral("Landscape"));
    (current == PrintOrientation::Landscape ? landscape : portrait)->setChecked(true);
    form->addRow(QStringLiteral("Orientation:"), portrait);
    form->addRow(QString(), landscape);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The controls still hold their values after exec returns, as closing the dialog only hides
    // it.
    return PrintChoice{copies->value(),
                       landscape->isChecked() ? PrintOrientation::Landscape : PrintOrientation::Portrait};
}

} // namespace

std::optional<PrintChoice> DialogForm(QWidget* parent, PrintOrientation current, const QString& printerName)
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        return AskPdfPrintChoice(parent, current, printerName);
    // The dialog only asks; the program's printer prints, on the printer shown here.
    QPrinter printer;
    printer.setPrinterName(defaultPrinter.printerName());
    // The orientation and copies are set before the dialog is made, so that it opens showing them.
    printer.setPageOrientation(current == PrintOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, parent);
    // This replaces the whole set of options rather than adding to it, so choices such as a page
    // range or printing to a file are not enabled.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted dialog stores its settings in the printer object it was given, so the answer is
    // read from there.
    return PrintChoice{printer.copyCount(), printer.pageLayout().orientation() == QPageLayout::Landscape
                                                ? PrintOrientation::Landscape
                                                : PrintOrientation::Portrait};
}
