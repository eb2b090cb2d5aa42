#pragma once

#include "platform/Printer.h"

#include <QStringList>

#include <functional>
#include <vector>

class QPagedPaintDevice;

// A document as it is printed: its lines, page by page as the program broke them
// (a full page breaks again when painted), in the font and orientation that were
// in force when it began.
struct PrintDocument {
    QString jobName;
    int copies = 1;
    QString fontName;
    double fontSize = 0;
    PrintOrientation orientation = PrintOrientation::Portrait;
    std::vector<QStringList> pages;
};

// Paints the document onto a printer or PDF writer, from the top left of its
// printable area; false when the device cannot be painted on.
bool PaintPrintDocument(const PrintDocument& document, QPagedPaintDevice& device);

// The system's default printer when one is set (CUPS's default), else a PDF
// printer that writes each job, and each copy of it, to a file of its own in
// Prints/ in the program directory, so a computer without printers still prints.
class QtPrinter final : public Printer {
public:
    // The name of the system's default printer; empty when none is set.
    using DefaultPrinterName = std::function<QString()>;
    static QString SystemDefaultPrinterName();

    explicit QtPrinter(QString programDirectory, DefaultPrinterName defaultPrinterName = SystemDefaultPrinterName);

    QString deviceName() const override;
    QString portName() const override;
    QString fontName() const override { return fontName_; }
    bool setFontName(const QString& name) override;
    double fontSize() const override { return fontSize_; }
    bool setFontSize(double points) override;
    PrintOrientation orientation() const override { return orientation_; }
    void setOrientation(PrintOrientation orientation) override { orientation_ = orientation; }

    void beginDocument(const QString& jobName, int copies) override;
    bool printLine(const QString& text) override;
    void newPage() override;
    bool endDocument() override;
    void abortDocument() override;
    QString errorText() const override { return error_; }

    QString printsDirectory() const;

private:
    bool printOnSystemPrinter(const QString& printerName, const PrintDocument& document);
    bool printToPdfFiles(const PrintDocument& document);

    const QString programDirectory_;
    const DefaultPrinterName defaultPrinterName_;
    QString fontName_ = QStringLiteral("Courier New");
    double fontSize_ = 10;
    PrintOrientation orientation_ = PrintOrientation::Portrait;
    bool inDocument_ = false;
    PrintDocument document_;
    QString error_;
};
