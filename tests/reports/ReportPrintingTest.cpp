/*
 * Tests printing from the report viewer and of the monthly report, first against a recording test
 * printer and then through QtPrinter into real PDF files. A test queues the answers to prompts and
 * to the print dialog, starts the print, then takes the shown texts and looks at the documents.
 * The answers must be queued before the call that uses them, because the dialogs are answered
 * while that call runs. The viewer's jobs carry a frame of blank lines and the caption, while the
 * monthly report is printed as its file stands.
 */
#include "reports/ReportPrinting.h"

#include "platform/qt/QtPrinter.h"
#include "support/FakeReportWindows.h"
#include "reports/ReportCommands.h"
#include "reports/ReportFixture.h"
#include "support/PdfText.h"
#include "support/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString hint =
    QStringLiteral("To only print a portion of this file, select the portion to be printed and click the Print button.");
const QString caption = QStringLiteral("ISO-9000 ESD Protection Exceptions Test Report");

// Each line of the report, blanks aside, in the PDF's text in the same order.
void ExpectLinesInOrder(const QStringList& reportLines, const QString& pdfText)
{
    // simplified() is applied to both sides, so differences in the spacing between columns do not
    // count.
    QStringList printed;
    for (const QString& line : pdfText.split(u'\n'))
        if (!line.trimmed().isEmpty())
            printed.append(line.simplified());
    // Where the next search starts. It moves past each match, so a line that occurs twice in the
    // report must also be printed twice.
    qsizetype at = 0;
    for (const QString& line : reportLines) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype found = printed.indexOf(line.simplified(), at);
        EXPECT_GE(found, 0) << "not printed: " << line.toStdString() << "\nPDF text:\n" << pdfText.toStdString();
        // Going on would set the start back to 0 and repeat the whole PDF text for each later
        // line.
        if (found < 0)
            return;
        at = found + 1;
    }
}

} // namespace

class ViewerPrinting : public ReportFixture {
protected:
    FakeReportWindows windows{program};
    // Ends with CR LF, which must not print as an additional line: three lines are expected, not
    // four.
    const QString text = QStringLiteral("first line\r\nsecond line\r\nthird line\r\n");
};

TEST_F(ViewerPrinting, PrintsTheSelectionOrAfterAHintTheWholeTextFramedByTheCaptionOncePerCopy)
{
    struct Case {
        const char* name;
        QString selected;
        int copies;
        QStringList printedText;
    };
    const Case cases[] = {
        {"nothing selected", QString(), 3, {"first line", "second line", "third line"}},
        // A selection in the text box separates its lines by paragraph marks.
        {"two lines selected", QStringLiteral("second line\u2029thi"), 1, {"second line", "thi"}},
        {"no copies", QString(), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The printer keeps the documents of the earlier cases, so each case counts from here.
        const size_t before = test.printer.documents().size();
        windows.answerPrintDialog(PrintChoice{c.copies, PrintOrientation::Portrait});
        PrintViewerText(program, windows, caption, c.selected, text);

        // The hint depends on the selection alone: it comes once for three copies and also when no
        // copy is asked for.
        EXPECT_EQ(test.ui.takeShownTexts(), c.selected.isEmpty() ? QStringList{hint} : QStringList{});
        const std::vector<PrintDocument>& documents = test.printer.documents();
        ASSERT_EQ(documents.size() - before, size_t(c.copies)) << "each copy a job of its own";
        // The frame is five lines: two blanks, the caption and a blank before the text, and one
        // blank after it. The page counts in the tests below build on this number.
        const QStringList expected = QStringList{"", "", caption, ""} + c.printedText + QStringList{""};
        for (size_t copy = before; copy < documents.size(); ++copy)
            EXPECT_EQ(documents[copy].lines(), expected);
    }
}

TEST_F(ViewerPrinting, CancelInThePrinterDialogPrintsNothingAndSaysNothing)
{
    windows.answerPrintDialog(std::nullopt);
    // Passes a selection, since without one the hint would be shown and nothingShown() could not
    // hold.
    PrintViewerText(program, windows, caption, QStringLiteral("second line"), text);
    EXPECT_TRUE(test.ui.nothingShown());
    EXPECT_TRUE(test.printer.documents().empty());
}

TEST_F(ViewerPrinting, APrinterThatFailsIsReportedOnceAndTheOtherCopiesAreNotTried)
{
    // The failure comes when a document is ended, after its lines were accepted. One such call for
    // three copies shows that the first failure stops the rest.
    test.printer.failEndDocument(true);
    windows.answerPrintDialog(PrintChoice{3, PrintOrientation::Portrait});
    PrintViewerText(program, windows, caption, QStringLiteral("second line"), text);
    const QStringList shown = test.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(" Error printing "))) << shown[0].toStdString();
    EXPECT_EQ(test.printer.endDocumentCalls(), 1);
}

TEST_F(ViewerPrinting, TheOrientationChosenInTheDialogStaysWithThePrinter)
{
    windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Landscape});
    PrintViewerText(program, windows, caption, QStringLiteral("second line"), text);
    ASSERT_EQ(test.printer.documents().size(), 1u);
    EXPECT_EQ(test.printer.documents()[0].orientation, PrintOrientation::Landscape);
    // Checked on the printer as well as on the document, because the choice must outlast the job.
    EXPECT_EQ(test.printer.orientation(), PrintOrientation::Landscape);
}

namespace {

// A text of as many lines.
QString LinesOfText(int lines)
{
    QString text;
    // Numbered from 1, each line ended by CR LF, so no two lines are equal.
    for (int line = 1; line <= lines; ++line)
        text += QStringLiteral("log line %1\r\n").arg(line);
    return text;
}

} // namespace

// Pages of 10 lines: the 5 framing lines and the text make the job's pages.
TEST_F(ViewerPrinting, AJobOfMoreThanAFewPagesShowsItsProgressAndAShortOneDoesNot)
{
    test.printer.setLinesPerPage(10);
    const struct {
        int textLines;
        int pages;
        bool progress;
    } cases[] = {{45, 5, false}, {46, 6, true}, {95, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textLines);
        // Windows of earlier cases stay in the list, so only the growth is compared; the bool
        // counts as 0 or 1.
        const size_t windowsBefore = test.ui.progressWindows().size();
        windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
        // All of it selected: no hint.
        const QString lines = LinesOfText(c.textLines);
        PrintViewerText(program, windows, caption, lines, lines);
        EXPECT_TRUE(test.ui.nothingShown());
        ASSERT_EQ(test.ui.progressWindows().size() - windowsBefore, size_t(c.progress));
        if (!c.progress)
            continue;
        const ScriptedUserInterface::ProgressShown& shown = test.ui.progressWindows().back();
        EXPECT_EQ(shown.title, QStringLiteral("Printing ") + caption);
        EXPECT_FALSE(shown.open);
        // One step before the first page and one after each page: for 6 pages, 7 steps from (0, 6)
        // to (6, 6).
        ASSERT_EQ(shown.steps.size(), size_t(c.pages + 1));
        for (int page = 0; page <= c.pages; ++page)
            EXPECT_EQ(shown.steps[size_t(page)], std::make_pair(page, c.pages));
        // arg() replaces both places of %1, giving "Page 6 of 6".
        EXPECT_EQ(shown.texts.back(), QStringLiteral("Page %1 of %1").arg(c.pages));
        EXPECT_FALSE(test.ui.busy());
    }
}

TEST_F(ViewerPrinting, CancelInTheProgressWindowEndsTheJobAndTheCopiesStillToCome)
{
    test.printer.setLinesPerPage(10);
    test.ui.cancelProgressAfter(3);
    windows.answerPrintDialog(PrintChoice{3, PrintOrientation::Portrait});
    // 205 lines with the frame make 21 pages: enough for a progress window, too few for the
    // question asked above 100 pages.
    PrintViewerText(program, windows, caption, QString(), LinesOfText(200));
    EXPECT_EQ(test.ui.takeShownTexts(),
              (QStringList{hint, QStringLiteral("Printing ") + caption
                                     + QStringLiteral(" was stopped: nothing of it is printed.")}));
    // Nothing may remain of the job, neither as a finished document nor as an open one that a
    // later print would continue.
    EXPECT_TRUE(test.printer.documents().empty());
    EXPECT_FALSE(test.printer.documentInProgress());
    // One window for three requested copies: the second and third were not started.
    ASSERT_EQ(test.ui.progressWindows().size(), 1u);
    EXPECT_TRUE(test.ui.progressWindows()[0].cancelled);
    EXPECT_FALSE(test.ui.progressWindows()[0].open);
    EXPECT_FALSE(test.ui.busy());
}

// More than 100 pages: the question names the count; No prints nothing, Yes all of it.
TEST_F(ViewerPrinting, AJobOfMoreThanAHundredPagesAsksFirstNamingThePageCount)
{
    test.printer.setLinesPerPage(10);
    const QString longText = LinesOfText(996); // with the frame, 1001 lines: 101 pages
    const QString question =
        QStringLiteral("Printing ") + caption + QStringLiteral(" takes 101 pages. Print all 101 pages?");
    // No comes first, so the single document and the single progress window found after the loop
    // must come from Yes.
    for (const MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
        test.ui.answerMessageBox(answer);
        windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
        PrintViewerText(program, windows, caption, longText, longText);
        const std::vector<ScriptedUserInterface::Shown> shown = test.ui.takeShown();
        // The question is the only thing shown, as all of the text is selected and the hint stays
        // away.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, question);
        EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
        EXPECT_FALSE(test.ui.busy());
    }
    EXPECT_FALSE(test.printer.documentInProgress());
    ASSERT_EQ(test.printer.documents().size(), 1u) << "printed after Yes only";
    EXPECT_EQ(test.ui.progressWindows().size(), 1u);
}

TEST_F(ViewerPrinting, APrinterThatWritesFilesNamesTheFileAfterPrinting)
{
    test.printer.writeFilesTo(test.path(QStringLiteral("Prints")));
    windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
    PrintViewerText(program, windows, caption, QStringLiteral("second line"), text);
    const std::vector<ScriptedUserInterface::Shown> shown = test.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    // The file name comes in an error window, but in its neutral style, because the print
    // succeeded.
    EXPECT_EQ(shown[0].kind, ScriptedUserInterface::Shown::Kind::ErrorWindow);
    EXPECT_EQ(shown[0].style, ErrorWindowRequest::Style::Neutral);
    EXPECT_EQ(shown[0].text, QStringLiteral("No printer is set up: printed to the file ")
                                 + test.path(QStringLiteral("Prints/print-1.pdf")));
}

class MonthlyPrinting : public ViewerPrinting {
protected:
    // The base constructor has already pointed ReportTxtPath at this name, so the print finds the
    // file without a report being run.
    MonthlyPrinting() { test.writeFile(QStringLiteral("REPORT.TXT"), "  Monthly\r\n\r\nBrandt, Odile  ok\r\n"); }
};

TEST_F(MonthlyPrinting, CancelInThePrinterDialogIsReported)
{
    windows.answerPrintDialog(std::nullopt);
    PrintMonthlyReportCopies(program, windows);
    // Unlike the viewer, which stays silent on Cancel, the monthly print shows a message.
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{" Cancel pressed or printer error"});
    EXPECT_TRUE(test.printer.documents().empty());
}

TEST_F(MonthlyPrinting, ADocumentInProgressIsEndedBeforeTheDialog)
{
    // Leaves a document open, as a print that has not ended its page would.
    test.printer.printLine(QStringLiteral("half a pass tag"));
    windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
    PrintMonthlyReportCopies(program, windows);
    // The open document becomes a job of its own. If it were not ended first, its line would stand
    // at the top of the report.
    ASSERT_EQ(test.printer.documents().size(), 2u);
    EXPECT_EQ(test.printer.documents()[0].lines(), QStringList{"half a pass tag"});
    // The lines of the file alone: no caption and no frame, and the blank line in the middle is
    // kept.
    EXPECT_EQ(test.printer.documents()[1].lines(), (QStringList{"  Monthly", "", "Brandt, Odile  ok"}));
}

TEST_F(MonthlyPrinting, AFontSizeThePrinterRefusesIsReportedOncePerCopyAndNothingIsPrinted)
{
    program.settings.PrinterFontSize = 0;
    // Both the name and the size are refused. The two warnings come in this order for each copy,
    // so two copies give four.
    test.printer.rejectFontName(QStringLiteral("Courier"));
    windows.answerPrintDialog(PrintChoice{2, PrintOrientation::Portrait});
    PrintMonthlyReportCopies(program, windows);
    const QString nameWarning = QStringLiteral(
        "Courier not accepted as a printer font name.  Click Setup GeneralConfiguration and try Courier or Courier New");
    const QString sizeWarning = QStringLiteral(" 0 not accepted as a font size");
    EXPECT_EQ(test.ui.takeShownTexts(), (QStringList{nameWarning, sizeWarning, nameWarning, sizeWarning}));
    EXPECT_TRUE(test.printer.documents().empty());
    EXPECT_FALSE(test.ui.busy());
}

TEST_F(MonthlyPrinting, AMissingReportFileIsReportedAndThePointerRestored)
{
    // The constructor wrote the file, so it has to be removed to get the failure.
    QFile::remove(test.path(QStringLiteral("REPORT.TXT")));
    windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
    PrintMonthlyReportCopies(program, windows);
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{" Error opening report file to print it"});
    EXPECT_TRUE(test.printer.documents().empty());
    // The busy pointer must also be put back on the way out through the error.
    EXPECT_FALSE(test.ui.busy());
}

// The program's own printer on a computer without printers: each job a PDF in
// Prints/, read back with poppler's pdftotext.
class PdfPrinting : public ReportFixture {
protected:
    PdfPrinting()
    {
        addFixtureStaff();
        useFixtureLog();
        // Copied after the staff and the log are set up, so pdfProgram works with the same
        // employees and writes its reports to the same paths, where fileLines() finds them.
        pdfProgram.settings = program.settings;
        pdfProgram.employees = program.employees;
    }

    QStringList pdfFiles() const
    {
        QDir prints(pdf.printsDirectory());
        QStringList files;
        // Sorted by name, with full paths as the messages show them. A directory that does not
        // exist yields an empty list.
        for (const QString& name : prints.entryList(QDir::Files, QDir::Name))
            files.append(prints.filePath(name));
        return files;
    }

    // Members are built in the order of declaration: the printer must stand before pdfProgram,
    // which takes it, and pdfProgram before windows.
    QtPrinter pdf{test.directoryPath(), [] { return QString(); }};
    // Shares the clock, the user interface and the other services with the fixture's program; only
    // the printer differs. Answers queued in test.ui therefore reach this program too.
    Program pdfProgram{PlatformServices{test.clock, test.ui, test.serialPorts, test.system, test.database, pdf,
                                        test.instances, test.processes, test.mail},
                       test.directoryPath()};
    FakeReportWindows windows{pdfProgram};
};

TEST_F(PdfPrinting, PrintMonthlyPrintsTheReportLinesInLandscape)
{
    // The answers are queued in the order of the prompts: the month, then the work group.
    test.ui.answerInput(QStringLiteral("12"));
    test.ui.answerInput(QStringLiteral("SMT"));
    windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
    RunReportCommand(pdfProgram, windows, *FindReportCommand(u"mnuPrintReport"));
    const QStringList shown = test.ui.takeShownTexts();

    const QStringList files = pdfFiles();
    // Must hold before files[0] is used, here and in the expected message.
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    EXPECT_EQ(
        shown,
        QStringList(
            {QStringLiteral("Please enter the month number (1-12) for the report."),
             QStringLiteral(
                 "Please enter a work group designator of the employees to include in the report, or leave blank to include all employees."),
             QStringLiteral("No printer is set up: printed to the file ") + files[0]}));
    const QStringList report = fileLines(QStringLiteral("REPORT.TXT"));
    // Guards against a report so short that the comparison below would prove little.
    ASSERT_GT(report.size(), 3);
    ExpectLinesInOrder(report, PdfText(files[0]));
    // Portrait was answered in the dialog, yet the monthly report ends in landscape.
    EXPECT_EQ(pdf.orientation(), PrintOrientation::Landscape);
}

TEST_F(PdfPrinting, TheViewersPrintOfTheDailyLogHoldsTheCaptionAndTheReportOrOnlyTheSelection)
{
    test.ui.answerInput(QStringLiteral("12/14/26"));
    test.ui.answerInput(QStringLiteral("SMT"));
    QString shownText;
    QString shownCaption;
    // Only registered here; it runs while the command below has the viewer open. It prints from
    // inside the viewer and keeps text and caption for the second print.
    windows.whileViewerOpen([&](const ViewerContent& viewer) {
        shownText = viewer.text;
        shownCaption = viewer.caption;
        PrintViewerText(pdfProgram, windows, viewer.caption, QString(), viewer.text);
    });
    // Must be queued before the command, because the print dialog is opened from within the viewer
    // callback.
    windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
    RunReportCommand(pdfProgram, windows, *FindReportCommand(u"mnuDaily"));
    const QStringList shown = test.ui.takeShownTexts();

    QStringList files = pdfFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(
        shown,
        QStringList(
            {QStringLiteral("Please enter the date of the day to generate a report for "),
             QStringLiteral(
                 "Please enter a work group designator of the employees to include in the report, or leave blank to include all employees."),
             QStringLiteral(
                 "To only print a portion of this file, select the portion to be printed and click the Print button."),
             QStringLiteral("No printer is set up: printed to the file ") + files[0]}));
    const QString whole = PdfText(files[0]);
    const QStringList report = fileLines(QStringLiteral("DAILY.TXT"));
    const QStringList tests = report.filter(QStringLiteral("SMT-"));
    // Two test lines are needed: one to select, and one to show that it is not printed.
    ASSERT_GT(tests.size(), 1);
    // Putting the caption in front of the report lines also checks that it is printed above them.
    ExpectLinesInOrder(QStringList{shownCaption} + report, whole);
    EXPECT_TRUE(whole.contains(QStringLiteral("Stat key: ok=in range"))) << "the viewer's header is printed too";

    // Only the selected line: the other report lines stay off the page.
    QFile::remove(files[0]);
    windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
    PrintViewerText(pdfProgram, windows, shownCaption, tests[0], shownText);
    files = pdfFiles();
    // The first PDF was deleted before this print, so the one file left is that of the selection.
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(test.ui.takeShownTexts(),
              QStringList{QStringLiteral("No printer is set up: printed to the file ") + files[0]});
    const QString selected = PdfText(files[0]);
    ExpectLinesInOrder({shownCaption, tests[0]}, selected);
    // simplified() turns line breaks into blanks as well, so the other test line would be found
    // even if it were wrapped.
    EXPECT_FALSE(selected.simplified().contains(tests[1].simplified())) << selected.toStdString();
    EXPECT_FALSE(selected.contains(QStringLiteral("Stat key"))) << selected.toStdString();
}

// Cancel in the progress window of a long job: no PDF, not even a partial one;
// the same job printed to its end is one PDF of the pages it said, named after printing.
TEST_F(PdfPrinting, ACancelledJobLeavesNoPdfAndAFinishedOneIsNamed)
{
    // Long enough to pass the limit of 5 pages with the real printer too; without a progress
    // window there would be nothing to cancel.
    const QString text = LinesOfText(400);
    test.ui.cancelProgressAfter(3);
    windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
    PrintViewerText(pdfProgram, windows, caption, text, text);
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{QStringLiteral("Printing ") + caption
                                                    + QStringLiteral(" was stopped: nothing of it is printed.")});
    EXPECT_TRUE(pdfFiles().isEmpty()) << pdfFiles().join(u' ').toStdString();

    windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
    // The same call again without a cancel shows that the stopped job left nothing behind that
    // hinders the next one.
    PrintViewerText(pdfProgram, windows, caption, text, text);
    const QStringList files = pdfFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(test.ui.takeShownTexts(),
              QStringList{QStringLiteral("No printer is set up: printed to the file ") + files[0]});
    ASSERT_EQ(test.ui.progressWindows().size(), 2u);
    // Index 0 is the window of the cancelled job. Each step holds the pages done and the total.
    const auto& finished = test.ui.progressWindows()[1];
    ASSERT_FALSE(finished.steps.empty());
    EXPECT_GT(finished.steps.back().second, 5);
    EXPECT_EQ(finished.steps.back().first, finished.steps.back().second);
    // The total announced in the window is compared with the pages really in the PDF, so a wrong
    // page estimate fails here.
    EXPECT_EQ(PdfPageCount(files[0]), finished.steps.back().second);
}
