#pragma once

#include "platform/Printer.h"

#include <functional>

class QPagedPaintDevice;

// Paints the document onto a printer or PDF writer, from the top left of its
// printable area; false when the device cannot be painted on.
bool PaintPrintDocument(const PrintDocument& document, QPagedPaintDevice& device);

// The system's default printer when one is set (CUPS's default), else a PDF
// printer that writes each job, and each copy of it, to a file of its own in
// Prints/ in the program directory, so a computer without printers still prints.
class QtPrinter final : public DocumentPrinter {
public:
    // The name of the system's default printer; empty when none is set.
    using DefaultPrinterName = std::function<QString()>;
    static QString SystemDefaultPrinterName();

    explicit QtPrinter(QString programDirectory, DefaultPrinterName defaultPrinterName = SystemDefaultPrinterName);

    QString deviceName() const override;
    QString portName() const override;
    bool setFontName(const QString& name) override;
    bool setFontSize(double points) override;

    QString printsDirectory() const;

private:
    bool print(const PrintDocument& document, QString& error) override;
    static bool printOnSystemPrinter(const QString& printerName, const PrintDocument& document, QString& error);
    bool printToPdfFiles(const PrintDocument& document, QString& error) const;

    const QString programDirectory_;
    const DefaultPrinterName defaultPrinterName_;
};
