/*
 * Lays text out as jobs on the program's one shared printer and tells the person how each job
 * went. The viewer print asks for copies, builds its lines once and sends them once per copy; the
 * monthly print sets font and orientation itself and reads its file anew on every call. Both end
 * in PrintJob, where a job is first laid out whole, then counted in pages, and only then sent or
 * discarded. Font and orientation are state of the printer and outlast the job that set them.
 */
#include "reports/ReportPrinting.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Printer.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "reports/ReportWindows.h"
#include "settings/TimedMessage.h"

#include <QRegularExpression>

namespace {

// A job longer than this is printed only when the person agrees; one longer than
// a few pages shows its progress and can be stopped.
constexpr int PagesToAskAbout = 100;
constexpr int PagesWithoutProgress = 5;

// A printer that writes files (no printer is set up) says where each job went.
void TellWhereThePrintWent(Program& program)
{
    const QStringList files = program.platform.printer.writtenFiles();
    if (!files.isEmpty())
        ShowTimedMessage(program.platform.ui,
                         QStringLiteral("No printer is set up: printed to the file ") + files.join(QStringLiteral(", ")),
                         4);
}

// Prints the lines as one job; false, after telling why, when the printer failed,
// and false when the person declined a long job or stopped it.
bool PrintJob(Program& program, const QString& jobName, const QStringList& lines, BusyPointer* busy = nullptr)
{
    Printer& printer = program.platform.printer;
    UserInterface& ui = program.platform.ui;
    printer.beginDocument(jobName, 1);
    // Stops at the first line the printer refuses, so nothing more is sent to a failed job. No
    // lines at all count as success.
    bool printed = std::all_of(lines.begin(), lines.end(), [&](const QString& line) { return printer.printLine(line); });
    // A failed layout counts as 0 pages: neither the question nor the progress window appears, and
    // the job goes on to be discarded and reported.
    const int pages = printed ? printer.pageCount() : 0;
    // The page count is known only after the layout, so the question comes after the lines are
    // sent. 100 pages print without asking, 101 ask.
    if (pages > PagesToAskAbout) {
        // The callers pass one BusyPointer for all copies, so release may be called on it more
        // than once.
        if (busy)
            busy->release();
        if (ui.messageBox(QStringLiteral("Printing ") + jobName
                              + QStringLiteral(" takes %1 pages. Print all %1 pages?").arg(pages),
                          MessageButtons::YesNo, MessageIcon::Question)
            != MessageResult::Yes) {
            // The laid-out job must be discarded before leaving, as nothing else here closes it.
            // The false also ends the viewer's remaining copies.
            printer.abortDocument();
            return false;
        }
    }
    std::unique_ptr<ProgressWindow> progress;
    // 5 pages print without a window, 6 open one.
    if (pages > PagesWithoutProgress) {
        if (busy)
            busy->release();
        progress = ui.openProgressWindow(QStringLiteral("Printing ") + jobName);
    }
    // Dereferences progress unchecked, so it may be called or handed on only while a window is
    // open. Its result carries the window's answer back to the printer.
    const PageProgress showPage = [&progress](int done, int total) {
        return progress->setProgress(QStringLiteral("Page %1 of %2").arg(done).arg(total), done, total);
    };
    if (progress)
        showPage(0, pages);
    bool stopped = false;
    if (printed) {
        printed = printer.endDocument(progress ? showPage : PageProgress());
        // Asked only after a failure, to tell a stop by the person from an error of the printer:
        // the two get different messages.
        stopped = !printed && printer.cancelled();
    } else {
        printer.abortDocument();
    }
    // Closes the progress window before any of the closing messages appears.
    progress.reset();
    if (printed) {
        TellWhereThePrintWent(program);
        return true;
    }
    if (stopped) {
        ShowTimedMessage(
            ui, QStringLiteral("Printing ") + jobName + QStringLiteral(" was stopped: nothing of it is printed."), 2);
        return false;
    }
    const QString reason = printer.errorText();
    if (busy)
        busy->release();
    ui.messageBox(QStringLiteral(" Error printing ") + jobName
                      + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason),
                  MessageButtons::Ok);
    return false;
}

// The dialog's orientation stays with the printer, as every choice made on it does.
std::optional<int> AskCopies(Program& program, ReportWindows& windows)
{
    Printer& printer = program.platform.printer;
    // A cancel returns before setOrientation, so the printer keeps the orientation it had.
    const std::optional<PrintChoice> choice = windows.askPrintCopies(printer.orientation());
    if (!choice)
        return std::nullopt;
    printer.setOrientation(choice->orientation);
    return choice->copies;
}

} // namespace

QStringList ViewerPrintLines(const QString& caption, const QString& text)
{
    // The pair \r\n stands first so that it counts as one break: "a\r\nb" gives two lines, not
    // three. U+2029 and U+2028 are the breaks Qt uses inside selected text.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n\u2029\u2028]"));
    QStringList lines{QString(), QString(), caption, QString()};
    QStringList textLines = text.split(lineBreak);
    // "a\n" splits into "a" and an empty text, which is dropped; "a\n\n" keeps one empty line. An
    // empty text stays as one empty line, because of the size test.
    if (textLines.size() > 1 && textLines.last().isEmpty())
        textLines.removeLast();
    lines += textLines;
    lines.append(QString());
    return lines;
}

void PrintViewerText(Program& program, ReportWindows& windows, const QString& caption, const QString& selectedText,
                     const QString& wholeText)
{
    if (selectedText.isEmpty())
        program.platform.ui.messageBox(QStringLiteral("To only print a portion of this file, select the portion to "
                                                      "be printed and click the Print button."),
                                       MessageButtons::Ok);
    const std::optional<int> copies = AskCopies(program, windows);
    if (!copies)
        return;
    // A whole log takes a while to break into lines and pages.
    BusyPointer busy(program.platform.ui);
    const QStringList lines = ViewerPrintLines(caption, selectedText.isEmpty() ? wholeText : selectedText);
    // A copy that fails, is declined or is stopped ends the loop, so the person is not asked again
    // for the rest.
    for (int copy = 1; copy <= *copies; ++copy)
        if (!PrintJob(program, caption, lines, &busy))
            return;
}

void PrintMonthlyReport(Program& program)
{
    Printer& printer = program.platform.printer;
    UserInterface& ui = program.platform.ui;
    const Settings& settings = program.settings;
    // A refused font name only warns and printing goes on, while a refused size below ends the
    // print.
    if (!printer.setFontName(settings.PrinterFontName))
        ui.messageBox(settings.PrinterFontName
                          + QStringLiteral(" not accepted as a printer font name.  Click Setup GeneralConfiguration "
                                           "and try Courier or Courier New"),
                      MessageButtons::Ok, MessageIcon::Warning);
    // Set on each call, so it holds whatever orientation an earlier dialog left on the printer.
    printer.setOrientation(PrintOrientation::Landscape);
    if (!printer.setFontSize(settings.PrinterFontSize)) {
        ui.messageBox(FormatNumberText(settings.PrinterFontSize) + QStringLiteral(" not accepted as a font size"),
                      MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    BusyPointer busy(ui);
    const std::optional<QString> report = ReadTextFile(settings.ReportTxtPath);
    if (!report) {
        busy.release();
        ui.messageBox(QStringLiteral(" Error opening report file to print it"), MessageButtons::Ok);
        return;
    }
    PrintJob(program, QStringLiteral("REPORT.TXT"), SplitTextLines(*report), &busy);
}

void PrintMonthlyReportCopies(Program& program, ReportWindows& windows)
{
    program.platform.printer.endDocument();
    const std::optional<int> copies = AskCopies(program, windows);
    if (!copies) {
        program.platform.ui.messageBox(QStringLiteral(" Cancel pressed or printer error"), MessageButtons::Ok);
        return;
    }
    for (int copy = 1; copy <= *copies; ++copy)
        PrintMonthlyReport(program);
}
