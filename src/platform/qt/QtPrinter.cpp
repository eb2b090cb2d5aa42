/*
 * Print jobs go to the system's default printer when a name for one is given, and otherwise into
 * PDF files, one per copy. Both ways measure with LinesPerPage and paint with PaintPrintDocument;
 * countPages sets up the same kind of device, so that a count made beforehand agrees with the
 * pages that come out. The printer's name is asked for again on each call, so the answer may
 * change between two calls. LinesPerPage also sets the device's orientation and margins and has to
 * run before painting begins.
 */
#include "platform/qt/QtPrinter.h"

#include <QBuffer>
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

#include <algorithm>

namespace {

// In points, and itself still allowed: setFontSize refuses only what lies above it.
constexpr double largestFontSize = 2160;

QPageLayout::Orientation PageOrientation(PrintOrientation orientation)
{
    return orientation == PrintOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A job name as part of a file name: letters, digits, "-" and "_" only.
QString FileNamePart(const QString& jobName)
{
    // The "+" turns a whole run of other characters into one underscore: "Label: 5/8" becomes
    // "Label_5_8".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]+"));
    QString part = jobName;
    part.replace(unsafe, QStringLiteral("_"));
    part.truncate(60);
    // Only an empty job name ends up as "print"; one made wholly of other characters has become
    // "_".
    return part.isEmpty() ? QStringLiteral("print") : part;
}

// Measuring and painting both take their font from here; two different fonts would make the lines
// overrun the page or the count wrong.
QFont DocumentFont(const PrintDocument& document)
{
    QFont font(document.fontName);
    font.setPointSizeF(document.fontSize);
    return font;
}

} // namespace

void UsePrintableArea(QPagedPaintDevice& device)
{
    // The least margins come in the layout's own unit, so that unit is passed along with them.
    // Points read as millimetres would make the margins nearly three times too wide.
    const QPageLayout layout = device.pageLayout();
    device.setPageMargins(layout.minimumMargins(), layout.units());
}

void UseOrdinaryPrintersArea(QPdfWriter& writer)
{
    const QMarginsF margins(OrdinaryUnprintableMillimetres, OrdinaryUnprintableMillimetres,
                            OrdinaryUnprintableMillimetres, OrdinaryUnprintableMillimetres);
    // The margins are given twice: first as those in use, then as the least ones allowed.
    // UsePrintableArea later reads the least ones, and without the second would move the text to
    // the paper's edge.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter, margins));
}

int LinesPerPage(const PrintDocument& document, QPagedPaintDevice& device)
{
    // The orientation comes first, because turning the page changes its height and its margins.
    // The height and the metrics are both in the device's own dots: a height of 1000 with a line
    // spacing of 47.5 gives 21 lines.
    device.setPageOrientation(PageOrientation(document.orientation));
    UsePrintableArea(device);
    const QFontMetricsF metrics(DocumentFont(document), &device);
    // At least one line, even for a font taller than the page: PaintPrintDocument divides by this
    // number.
    return std::max(1, int(device.height() / metrics.lineSpacing()));
}

// A page of the document with more lines than fit runs on over further sheets: 70 lines at 30 to a
// sheet take three. The next page of the document then starts on a new sheet.
PaintResult PaintPrintDocument(const PrintDocument& document, QPagedPaintDevice& device, const PageProgress& progress,
                               int pagesBefore, int pageCount)
{
    // Called before the painter begins, since it also sets the layout that the first sheet is to
    // have.
    const int linesPerPage = LinesPerPage(document, device);
    QPainter painter;
    if (!painter.begin(&device))
        return PaintResult::Failed;
    painter.setFont(DocumentFont(document));
    // The metrics the page count was made with.
    const QFontMetricsF metrics(DocumentFont(document), &device);
    const double lineHeight = metrics.lineSpacing();
    int pagesDone = pagesBefore;
    // Beginning to paint already opens the first sheet; asking for a new one before the first page
    // would leave a blank sheet in front.
    bool onFreshPage = true;
    // A stopped job at a printer is dropped by its spooler rather than printed in part.
    const auto cancel = [&] {
        if (auto* printer = dynamic_cast<QPrinter*>(&device))
            printer->abort();
        // A PDF writer has nothing to abort; printToPdfFiles removes its file when it sees this
        // result.
        return PaintResult::Cancelled;
    };
    // A page is done when the next one begins, and the last when painting ends.
    const auto nextPage = [&] {
        ++pagesDone;
        // The progress is told before the next sheet is opened, so a stop asked for here starts no
        // further sheet. Without a progress function a job cannot be stopped.
        if (progress && !progress(pagesDone, pageCount))
            return cancel();
        return device.newPage() ? PaintResult::Painted : PaintResult::Failed;
    };
    for (const QStringList& page : document.pages) {
        if (!onFreshPage)
            if (const PaintResult result = nextPage(); result != PaintResult::Painted)
                return result;
        for (qsizetype line = 0; line < page.size(); ++line) {
            const int row = int(line % linesPerPage);
            if (row == 0 && line > 0)
                if (const PaintResult result = nextPage(); result != PaintResult::Painted)
                    return result;
            // drawText takes the baseline, so the ascent is added; without it the first line would
            // stand above the printable area.
            painter.drawText(QPointF(0, row * lineHeight + metrics.ascent()), page[line]);
        }
        // Also set after a page without lines, which so keeps a blank sheet of its own.
        onFreshPage = false;
    }
    // The last sheet has no successor to count it, so it is counted here. The job can still be
    // stopped at this point, as painting has not ended.
    ++pagesDone;
    if (progress && !progress(pagesDone, pageCount))
        return cancel();
    return painter.end() ? PaintResult::Painted : PaintResult::Failed;
}

QString QtPrinter::SystemDefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

QtPrinter::QtPrinter(QString programDirectory, DefaultPrinterName defaultPrinterName)
    : DocumentPrinter(QStringLiteral("Courier New"), 10),
      programDirectory_(std::move(programDirectory)),
      defaultPrinterName_(std::move(defaultPrinterName))
{}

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
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    if (!(points > 0) || points > largestFontSize)
        return false;
    takeFontSize(points);
    return true;
}

QtPrinter::PrintResult QtPrinter::print(const PrintDocument& document, const PageProgress& progress, QString& error)
{
    const QString printer = defaultPrinterName_();
    return printer.isEmpty() ? printToPdfFiles(document, progress, error)
                             : printOnSystemPrinter(printer, document, progress, error);
}

// Measures on the device that print would use. A default printer that turns out not to be valid is
// counted as for the PDF files, so there is still a number, though printing on it would fail.
int QtPrinter::countPages(const PrintDocument& document) const
{
    const QString printerName = defaultPrinterName_();
    if (!printerName.isEmpty()) {
        QPrinter printer(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution);
        if (printer.isValid())
            return CountPages(document, LinesPerPage(document, printer));
    }
    // The writer needs somewhere to write, but is only measured with and not painted on.
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter writer(&nowhere);
    UseOrdinaryPrintersArea(writer);
    return CountPages(document, LinesPerPage(document, writer));
}

QtPrinter::PrintResult QtPrinter::printOnSystemPrinter(const QString& printerName, const PrintDocument& document,
                                                       const PageProgress& progress, QString& error)
{
    // The same resolution as in countPages: another one could round the font's metrics differently
    // and change the lines per page.
    QPrinter printer(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution);
    printer.setDocName(document.jobName);
    // The printer makes the copies itself, so the pages and the progress are those of a single
    // copy, unlike in printToPdfFiles.
    printer.setCopyCount(document.copies);
    const int pages = printer.isValid() ? CountPages(document, LinesPerPage(document, printer)) : 0;
    const PaintResult result =
        printer.isValid() ? PaintPrintDocument(document, printer, progress, 0, pages) : PaintResult::Failed;
    if (result == PaintResult::Cancelled)
        return PrintResult::Cancelled;
    if (result == PaintResult::Failed) {
        error = QStringLiteral("The printer ") + printerName + QStringLiteral(" could not print ") + document.jobName;
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}

QtPrinter::PrintResult QtPrinter::printToPdfFiles(const PrintDocument& document, const PageProgress& progress,
                                                  QString& error)
{
    const QDir prints(printsDirectory());
    // Makes missing parent folders as well, and succeeds when the folder is already there.
    if (!prints.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("Could not make the folder ") + prints.path();
        return PrintResult::Failed;
    }
    // Taken once before the loop, so all copies of a job carry the same time.
    const QString stem =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-")) + FileNamePart(document.jobName);
    const int pagesPerCopy = countPages(document);
    const int pages = pagesPerCopy * document.copies;
    for (int copy = 1; copy <= document.copies; ++copy) {
        // A new file for every job and copy, never one written before.
        const QString name = stem + QStringLiteral("-%1").arg(copy);
        QString path = prints.filePath(name + QStringLiteral(".pdf"));
        // The second copy of the job "Label 5" ends in "-Label_5-2.pdf", or in "-Label_5-2-2.pdf"
        // when that name is taken.
        for (int again = 2; QFile::exists(path) && again < 1000; ++again)
            path = prints.filePath(name + QStringLiteral("-%1.pdf").arg(again));
        QFile file(path);
        // NewOnly refuses a file that exists, also one that appeared after the check above or when
        // the numbers ran out.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            error = QStringLiteral("Could not write ") + path + QStringLiteral(": ") + file.errorString();
            return PrintResult::Failed;
        }
        PaintResult result;
        {
            // The writer lives in a block of its own: it writes to the file and must be gone
            // before the file is closed.
            QPdfWriter writer(&file);
            UseOrdinaryPrintersArea(writer);
            writer.setTitle(document.jobName);
            writer.setCreator(QStringLiteral("Tolvane"));
            // The progress runs on over the copies: with 4 pages each, the third of 3 copies
            // starts from 8 of 12.
            result = PaintPrintDocument(document, writer, progress, (copy - 1) * pagesPerCopy, pages);
        }
        file.close();
        // Closing writes out what is still buffered, and that can fail too, so the file's error is
        // looked at only afterwards.
        if (result != PaintResult::Painted || file.error() != QFileDevice::NoError) {
            // No half-written file is left behind.
            file.remove();
            if (result == PaintResult::Cancelled)
                return PrintResult::Cancelled;
            error = QStringLiteral("Could not write ") + path;
            return PrintResult::Failed;
        }
        // Reached only by a finished file. When a later copy fails or is stopped, the earlier ones
        // stay on the disk.
        noteWrittenFile(path);
    }
    return PrintResult::Printed;
}
