#pragma once

#include "platform/Printer.h"

#include <functional>

class QPagedPaintDevice;
class QPdfWriter;

// Text starts at the corner of the printable area the printer reports (its page
// layout's least margins), never at the paper's edge, where many printers cannot print.
void UsePrintableArea(QPagedPaintDevice& device);

// The PDF files of a computer without printers are printed later on some printer:
// they keep clear of the edge an ordinary office printer cannot print on.
constexpr double OrdinaryUnprintableMillimetres = 6.35;
void UseOrdinaryPrintersArea(QPdfWriter& writer);

// The lines of the document's font that fit on a page of the device, in the document's orientation.
int LinesPerPage(const PrintDocument& document, QPagedPaintDevice& device);

enum class PaintResult { Painted, Failed, Cancelled };

// Paints the document onto a printer or PDF writer, from the top left of its
// printable area (UsePrintableArea), telling the progress after each page (counted on from
// pagesBefore, of pageCount); Failed when the device cannot be painted on.
PaintResult PaintPrintDocument(const PrintDocument& document, QPagedPaintDevice& device,
                               const PageProgress& progress = {}, int pagesBefore = 0, int pageCount = 0);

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
    PrintResult print(const PrintDocument& document, const PageProgress& progress, QString& error) override;
    int countPages(const PrintDocument& document) const override;
    static PrintResult printOnSystemPrinter(const QString& printerName, const PrintDocument& document,
                                            const PageProgress& progress, QString& error);
    PrintResult printToPdfFiles(const PrintDocument& document, const PageProgress& progress, QString& error);

    const QString programDirectory_;
    const DefaultPrinterName defaultPrinterName_;
};
