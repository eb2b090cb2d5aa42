#include "platform/qt/QtPrinter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace {

constexpr double largestFontSize = 2160;

QPageLayout::Orientation PageOrientation(PrintOrientation orientation)
{
    return orientation == PrintOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A job name as part of a file name: letters, digits, "-" and "_" only.
QString FileNamePart(const QString& jobName)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]+"));
    QString part = jobName;
    part.replace(unsafe, QStringLiteral("_"));
    part.truncate(60);
    return part.isEmpty() ? QStringLiteral("print") : part;
}

} // namespace

bool PaintPrintDocument(const PrintDocument& document, QPagedPaintDevice& device)
{
    device.setPageOrientation(PageOrientation(document.orientation));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont font(document.fontName);
    font.setPointSizeF(document.fontSize);
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), &device);
    const double lineHeight = metrics.lineSpacing();
    const double pageHeight = device.height();
    bool firstPage = true;
    for (const QStringList& page : document.pages) {
        if (!firstPage && !device.newPage())
            return false;
        firstPage = false;
        double top = 0;
        for (const QString& line : page) {
            if (top > 0 && top + lineHeight > pageHeight) {
                if (!device.newPage())
                    return false;
                top = 0;
            }
            painter.drawText(QPointF(0, top + metrics.ascent()), line);
            top += lineHeight;
        }
    }
    return painter.end();
}

QString QtPrinter::SystemDefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

QtPrinter::QtPrinter(QString programDirectory, DefaultPrinterName defaultPrinterName)
    : DocumentPrinter(QStringLiteral("Courier New"), 10),
      programDirectory_(std::move(programDirectory)),
      defaultPrinterName_(std::move(defaultPrinterName))
{
}

QString QtPrinter::printsDirectory() const
{
    return QDir(programDirectory_).filePath(QStringLiteral("Prints"));
}

QString QtPrinter::deviceName() const
{
    const QString printer = defaultPrinterName_();
    return printer.isEmpty() ? QStringLiteral("PDF files") : printer;
}

QString QtPrinter::portName() const
{
    const QString printer = defaultPrinterName_();
    return printer.isEmpty() ? printsDirectory() : QStringLiteral("cups:") + printer;
}

bool QtPrinter::setFontName(const QString& name)
{
    // Fontconfig stands in a similar font for one that is not installed; a name counts as
    // missing only when nothing at all stands for it.
    if (name.trimmed().isEmpty() || QFontInfo(QFont(name)).family().isEmpty())
        return false;
    takeFontName(name);
    return true;
}

bool QtPrinter::setFontSize(double points)
{
    if (!(points > 0) || points > largestFontSize)
        return false;
    takeFontSize(points);
    return true;
}

bool QtPrinter::print(const PrintDocument& document, QString& error)
{
    const QString printer = defaultPrinterName_();
    return printer.isEmpty() ? printToPdfFiles(document, error) : printOnSystemPrinter(printer, document, error);
}

bool QtPrinter::printOnSystemPrinter(const QString& printerName, const PrintDocument& document, QString& error)
{
    QPrinter printer(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution);
    printer.setDocName(document.jobName);
    printer.setCopyCount(document.copies);
    if (!printer.isValid() || !PaintPrintDocument(document, printer)) {
        error = QStringLiteral("The printer ") + printerName + QStringLiteral(" could not print ")
                 + document.jobName;
        return false;
    }
    return true;
}

bool QtPrinter::printToPdfFiles(const PrintDocument& document, QString& error) const
{
    const QDir prints(printsDirectory());
    if (!prints.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("Could not make the folder ") + prints.path();
        return false;
    }
    const QString stem = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-"))
                         + FileNamePart(document.jobName);
    for (int copy = 1; copy <= document.copies; ++copy) {
        // A new file for every job and copy, never one written before.
        const QString name = stem + QStringLiteral("-%1").arg(copy);
        QString path = prints.filePath(name + QStringLiteral(".pdf"));
        for (int again = 2; QFile::exists(path) && again < 1000; ++again)
            path = prints.filePath(name + QStringLiteral("-%1.pdf").arg(again));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            error = QStringLiteral("Could not write ") + path + QStringLiteral(": ") + file.errorString();
            return false;
        }
        QPdfWriter writer(&file);
        writer.setTitle(document.jobName);
        writer.setCreator(QStringLiteral("Tolvane"));
        if (!PaintPrintDocument(document, writer)) {
            error = QStringLiteral("Could not write ") + file.fileName();
            return false;
        }
    }
    return true;
}
