/*
 * Prints jobs through the Qt printer into temporary directories and reads the PDFs back for their
 * text, page counts and word positions. Tests that go through QtPrinter hand it a default-printer
 * lookup that finds none, so each job becomes files under "Prints". A job opens with beginDocument
 * or simply with its first printLine; endDocument then writes it, and abortDocument drops it. Two
 * tests pass a PrintDocument straight to PaintPrintDocument instead, to fix the paging and the
 * margins themselves.
 */
#include "platform/qt/QtPrinter.h"

#include "support/PdfText.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Given to the constructor as the lookup for the default printer, so the tests take the PDF path
// even on a machine that has a printer set up.
QString NoDefaultPrinter()
{
    return QString();
}

// Sorting by name keeps the result independent of the directory's own order. If "Prints" was never
// created the list is simply empty, so tests that expect no file need not look for the directory
// first.
QStringList PrintedFiles(const QTemporaryDir& directory)
{
    return QDir(directory.filePath(QStringLiteral("Prints"))).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(QtPrinter, WithoutASystemPrinterEachCopyOfAJobBecomesAPdfFileOfItsOwn)
{
    QTemporaryDir directory;
    QtPrinter printer(directory.path(), NoDefaultPrinter);
    EXPECT_FALSE(printer.deviceName().isEmpty());
    EXPECT_FALSE(printer.fontName().isEmpty());
    EXPECT_GT(printer.fontSize(), 0);

    // The title holds blanks and a slash, which a file name cannot carry. The names expected below
    // contain "Monthly_report_March", so the whole run " / " becomes a single underscore.
    printer.beginDocument(QStringLiteral("Monthly report / March"), 2);
    EXPECT_TRUE(printer.printLine(QStringLiteral("ESD FOOTWEAR TEST")));
    EXPECT_TRUE(printer.printLine(QStringLiteral("   PASS")));
    ASSERT_TRUE(printer.endDocument()) << printer.errorText().toStdString();
    // With no beginDocument before it, this line opens a new job of one copy; the lines of the job
    // just ended must not come along.
    printer.printLine(QStringLiteral("second job"));
    ASSERT_TRUE(printer.endDocument()) << printer.errorText().toStdString();

    const QStringList files = PrintedFiles(directory);
    // Two copies of the first job and one of the second make three files. Copies of one job must
    // get different names, or the later would overwrite the earlier.
    ASSERT_EQ(files.size(), 3) << files.join(u' ').toStdString();
    EXPECT_EQ(files.filter(QStringLiteral("Monthly_report_March")).size(), 2);
    // The last job, begun by its line under the program's name, names the file it went to.
    ASSERT_EQ(printer.writtenFiles().size(), 1);
    EXPECT_TRUE(printer.writtenFiles()[0].startsWith(directory.filePath(QStringLiteral("Prints/"))));
    EXPECT_TRUE(printer.writtenFiles()[0].contains(QStringLiteral("Tolvane")))
        << printer.writtenFiles()[0].toStdString();
    // Each copy is opened and read, because the count above would also accept a copy that holds no
    // text.
    for (const QString& file : files.filter(QStringLiteral("Monthly_report_March"))) {
        const QString text = PdfText(directory.filePath(QStringLiteral("Prints/") + file));
        EXPECT_TRUE(text.contains(QStringLiteral("ESD FOOTWEAR TEST"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("PASS"))) << text.toStdString();
    }
}

TEST(QtPrinter, EndingWhenNothingWasPrintedOrAfterAnAbortWritesNoFile)
{
    QTemporaryDir directory;
    QtPrinter printer(directory.path(), NoDefaultPrinter);
    // Ending with nothing printed counts as success, so a caller may end a document without
    // keeping track of whether a line was sent.
    EXPECT_TRUE(printer.endDocument());
    printer.printLine(QStringLiteral("Name: Berg Anna"));
    printer.abortDocument();
    // The abort threw the printed line away, so this is again the case of nothing to print: true,
    // and no file.
    EXPECT_TRUE(printer.endDocument());
    EXPECT_TRUE(PrintedFiles(directory).isEmpty());
}

TEST(QtPrinter, RefusedFontsAndSizesKeepTheFontInForce)
{
    QTemporaryDir directory;
    QtPrinter printer(directory.path(), NoDefaultPrinter);
    // These two values are accepted first so that the refusals have something to keep. A setter
    // that refuses returns false and leaves the earlier value: a name of blanks, a size of 0 and a
    // size of -3 are all turned down.
    ASSERT_TRUE(printer.setFontName(QStringLiteral("Courier")));
    ASSERT_TRUE(printer.setFontSize(7.5));
    EXPECT_FALSE(printer.setFontName(QStringLiteral("  ")));
    EXPECT_FALSE(printer.setFontSize(0));
    EXPECT_FALSE(printer.setFontSize(-3));
    EXPECT_EQ(printer.fontName(), QStringLiteral("Courier"));
    EXPECT_EQ(printer.fontSize(), 7.5);
}

TEST(QtPrinter, AFullPageBreaksOntoTheNextAndNewPageBreaksAtOnce)
{
    PrintDocument document;
    document.fontName = QStringLiteral("Courier New");
    document.fontSize = 10;
    // Each entry of pages begins on a fresh sheet. This one gets more lines than a sheet holds, so
    // the painter has to break it by itself.
    document.pages.emplace_back();
    for (int line = 1; line <= 150; ++line)
        document.pages.back().append(QStringLiteral("line %1").arg(line));
    document.pages.push_back({QStringLiteral("after the break")});

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("long.pdf"));
    {
        // The inner block ends the writer's life before the PDF is read back, so the file is
        // finished and closed by then.
        QPdfWriter writer(path);
        ASSERT_EQ(PaintPrintDocument(document, writer), PaintResult::Painted);
    }
    // 150 lines of 10 points need three A4 pages, and the explicit break a fourth.
    EXPECT_EQ(PdfPageCount(path), 4);
    const QString text = PdfText(path);
    // The last line of the overflowing entry must be there: a break that dropped the remainder
    // could still give the right page count.
    EXPECT_TRUE(text.contains(QStringLiteral("line 150"))) << text.toStdString();
}

namespace {

// A job of about as many A4 pages, 10-point lines.
void PrintLongJob(Printer& printer, int lines)
{
    printer.beginDocument(QStringLiteral("Entire log"), 1);
    for (int line = 1; line <= lines; ++line)
        printer.printLine(QStringLiteral("11/%1/2026, Berg, Anna, 100-1001, Wok, Lok, Rok").arg(line % 28 + 1));
}

} // namespace

// The page count said beforehand is the count painted, page by page, and the
// count the PDF holds.
TEST(QtPrinter, AJobTellsItsPagesBeforehandAndAsEachIsPrinted)
{
    QTemporaryDir directory;
    QtPrinter printer(directory.path(), NoDefaultPrinter);
    PrintLongJob(printer, 150);
    // Asked before endDocument, while the job is still open; once it has ended the count is 0, as
    // the last check shows.
    const int pages = printer.pageCount();
    EXPECT_EQ(pages, 3);
    std::vector<std::pair<int, int>> told;
    // The callback gets the pages done and the total, and its result decides whether printing goes
    // on; true lets the job run to its end.
    ASSERT_TRUE(printer.endDocument([&told](int done, int total) {
        told.emplace_back(done, total);
        return true;
    })) << printer.errorText().toStdString();
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_FALSE(printer.cancelled());
    ASSERT_EQ(printer.writtenFiles().size(), 1);
    EXPECT_EQ(PdfPageCount(printer.writtenFiles()[0]), pages);
    EXPECT_EQ(printer.pageCount(), 0) << "no document in progress";
}

// Stopped at any page, last included, the job leaves no PDF behind.
TEST(QtPrinter, AStoppedJobLeavesNoPartialPdf)
{
    // 150 lines make three pages, so these stops fall on the first, the middle and the last page.
    for (const int stopAt : {1, 2, 3}) {
        QTemporaryDir directory;
        QtPrinter printer(directory.path(), NoDefaultPrinter);
        PrintLongJob(printer, 150);
        // With stopAt 2 the callback returns true for page 1 and false for page 2, which ends the
        // job there.
        EXPECT_FALSE(printer.endDocument([stopAt](int done, int) { return done < stopAt; }));
        EXPECT_TRUE(printer.cancelled());
        // A stop is not an error: endDocument returns false, but the error text stays empty and
        // cancelled() tells the two apart.
        EXPECT_TRUE(printer.errorText().isEmpty());
        EXPECT_TRUE(printer.writtenFiles().isEmpty());
        EXPECT_TRUE(PrintedFiles(directory).isEmpty()) << PrintedFiles(directory).join(u' ').toStdString();

        // The next job prints as usual.
        printer.printLine(QStringLiteral("after the stop"));
        EXPECT_TRUE(printer.endDocument());
        // The mark of the stop belongs to one job and is cleared by the next.
        EXPECT_FALSE(printer.cancelled());
        EXPECT_EQ(PrintedFiles(directory).size(), 1);
    }
}

namespace {

// Where the first line's first word lands on paper, in points from the top left.
QRectF FirstWordBox(const QString& pdf)
{
    const std::vector<PdfWord> words = PdfWords(pdf);
    // front() on an empty vector is undefined, so a PDF without words is recorded as a failure and
    // an empty box goes back to the caller.
    if (words.empty()) {
        ADD_FAILURE() << "no text in " << pdf.toStdString();
        return {};
    }
    return words.front().box;
}

// An inch is 72 points or 25.4 mm, so a millimetre is about 2.83 points.
constexpr double pointsPerMillimetre = 72 / 25.4;

} // namespace

// Text begins at the corner of the printable area the printer reports, in either
// orientation: neither at the paper's edge nor at the wider margins a page layout
// may hold besides.
TEST(QtPrinter, TextBeginsAtThePrintableAreaThePrinterReports)
{
    // Left, top, right and bottom all differ, so a side taken for another shows up. The left 12 mm
    // are about 34 points and the top 9 mm about 25.5.
    const QMarginsF printable(12, 9, 7, 11);
    for (const PrintOrientation orientation : {PrintOrientation::Portrait, PrintOrientation::Landscape}) {
        SCOPED_TRACE(orientation == PrintOrientation::Portrait ? "portrait" : "landscape");
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("tag.pdf"));
        PrintDocument document;
        document.fontName = QStringLiteral("Courier New");
        document.fontSize = 10;
        document.orientation = orientation;
        document.pages.push_back({QStringLiteral("ESD FOOTWEAR TEST"), QStringLiteral("   PASS")});
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            // The printer's layout stays portrait in both rounds; only the document asks for
            // landscape. The layout margins of 20 mm are about 57 points, so text placed by them
            // would miss the expected 34 by far more than the tolerance.
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                              QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter, printable));
            ASSERT_EQ(PaintPrintDocument(document, printer), PaintResult::Painted);
        }
        const QRectF first = FirstWordBox(path);
        const double left = printable.left() * pointsPerMillimetre;
        const double top = printable.top() * pointsPerMillimetre;
        EXPECT_NEAR(first.left(), left, 1.5) << "printable area's left edge at " << left << " pt";
        // The top is checked as a band: the word's box may begin up to one font size below the
        // edge, but not above it.
        EXPECT_GE(first.top(), top);
        EXPECT_LT(first.top(), top + 10) << "the first line stands at the printable area's top";
    }
}

// Without a system printer the PDF files keep clear of an ordinary printer's unprintable edge.
TEST(QtPrinter, PdfFilesBeginInsideAnOrdinaryPrintersPrintableArea)
{
    QTemporaryDir directory;
    QtPrinter printer(directory.path(), NoDefaultPrinter);
    printer.printLine(QStringLiteral("ESD FOOTWEAR TEST"));
    ASSERT_TRUE(printer.endDocument()) << printer.errorText().toStdString();
    ASSERT_EQ(printer.writtenFiles().size(), 1);
    const QRectF first = FirstWordBox(printer.writtenFiles()[0]);
    const double edge = OrdinaryUnprintableMillimetres * pointsPerMillimetre;
    // No font is set here, so the first line comes in the printer's own default and may begin up
    // to 12 points below the edge.
    EXPECT_NEAR(first.left(), edge, 1.5);
    EXPECT_GE(first.top(), edge);
    EXPECT_LT(first.top(), edge + 12);
}
