/*
 * Carries out the report menu's commands: a constant table holds, for each menu control, what to
 * ask, which generator to run and which file to show, and a single routine works through whichever
 * entry it is given. The prompts and the generators share program.reportSelection: answers are
 * left there first, checked and normalized here, and then the generator is called with the
 * Program. Afterwards the file is shown in the viewer, under a header and caption made here, or in
 * the outside viewer; an entry without a file to show prints copies instead. A cancelled step ends
 * the command before its generator runs.
 */
#include "reports/ReportCommands.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/Printer.h"
#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportPrompts.h"
#include "reports/ReportViewer.h"
#include "reports/ReportWindows.h"
#include "settings/NamesFileMaintenance.h"
#include "settings/PasswordGate.h"
#include "settings/TimedMessage.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

using S = Settings;

// The update report is the remote-database subsystem's.
void WriteUpdateReport(Program& program)
{
    // Wrapped in a function of the Program alone, so that the table can call it like the other
    // generators.
    program.remoteDatabase->ScrubEmployeesWithRemoteDatabase(program);
}

// A field left out of an entry keeps its default from ReportCommand, and the fields must follow
// their order of declaration there. Only mnuPrintReport has no shownFile, which sends it to the
// printing branch; only mnuViewLog has no generator, as it shows the log as it stands.
constexpr ReportCommand reportCommands[] = {
    {.control = u"mnuPrintReport",
     .prompts = MonthPrompt | WorkGroupPrompt,
     .employee = EmployeeStep::PickerWhenEveryGroup,
     .generator = WriteMonthlyReport},
    {.control = u"mnuDisplayReport",
     .prompts = MonthPrompt | WorkGroupPrompt,
     .employee = EmployeeStep::PickerWhenEveryGroup,
     .generator = WriteMonthlyReport,
     .shownFile = &S::ReportTxtPath,
     .printMacro = u"Report.bat",
     .landscape = true,
     .caption = u"ISO-9000 ESD Protection Monthly Test Report"},
    {.control = u"mnuViewLog",
     .shownFile = &S::LogFilePath,
     .printMacro = u"ViewLog.bat",
     .caption = u"ISO-9000 ESD Protection Test Log   ",
     .captionAsOf = true,
     .header = ReportHeader::EntireLog,
     .reloadNames = false,
     .textFontStep = 1,
     .printerFontStep = 2},
    {.control = u"mnuDaily",
     .prompts = DatePrompt | WorkGroupPrompt,
     .generator = WriteDailyLogReport,
     .shownFile = &S::DailyTxtPath,
     .printMacro = u"LogRep.bat",
     .caption = u"ISO-9000 ESD Protection Daily Log Report   ",
     .captionAsOf = true,
     .header = ReportHeader::Daily},
    {.control = u"mnuIndividualLog",
     .prompts = DateRangePrompt,
     .employee = EmployeeStep::Picker,
     .generator = WriteIndividualLogReport,
     .shownFile = &S::IndivTxtPath,
     .printMacro = u"Indiv.bat",
     .caption = u"ISO-9000 ESD Protection Individual Log Report   ",
     .captionAsOf = true,
     .header = ReportHeader::Individual,
     .everyWorkGroup = true},
    {.control = u"mnuExceptions",
     .prompts = DatePrompt | WorkGroupPrompt,
     .employee = EmployeeStep::PickerWhenEveryGroup,
     .generator = WriteExceptionReport,
     .shownFile = &S::ExceptTxtPath,
     .printMacro = u"Except.bat",
     .caption = u"ISO-9000 ESD Protection Exceptions Test Report"},
    {.control = u"mnuExceptions2",
     .prompts = DatePrompt | WorkGroupPrompt,
     .employee = EmployeeStep::PickerWhenEveryGroup,
     .generator = WriteTwiceTestedReport,
     .shownFile = &S::ExceptTxtPath,
     .printMacro = u"Except.bat",
     .caption = u"ISO-9000 ESD Protection Exceptions Test Report",
     .reportDateAtMostToday = true},
    {.control = u"mnuCertification",
     .prompts = DatePrompt | WorkGroupPrompt,
     .employee = EmployeeStep::PickerWhenEveryGroup,
     .generator = WriteCertificationReport,
     .shownFile = &S::CertifTxtPath,
     .printMacro = u"Certif.bat",
     .caption = u"ISO-9000 ESD Protection Certification Expiration Report"},
    {.control = u"mnuAttendance",
     .employee = EmployeeStep::OneEmployeePicker,
     .generator = WriteAttendanceReport,
     .shownFile = &S::AttendTxtPath,
     .printMacro = u"Attend.bat",
     .caption = u"ISO-9000 ESD Attendance Report   ",
     .captionAsOf = true,
     .generatorMayCancel = true},
    {.control = u"mnuVacation",
     .prompts = MonthPrompt | WorkGroupPrompt,
     .employee = EmployeeStep::PickerWhenEveryGroup,
     .generator = WriteVacationReport,
     .shownFile = &S::VacationTxtPath,
     .printMacro = u"Vacation.bat",
     .caption = u"ISO-9000 ESD Protection Monthly Vacation"},
    {.control = u"mnuTraining",
     .prompts = WorkGroupPrompt,
     .generator = WriteTrainingReport,
     .shownFile = &S::TrainingTxtPath,
     .printMacro = u"Report.bat",
     .landscape = true,
     .caption = u"ISO-9000 ESD Protection Certification Training Test Report"},
    {.control = u"mnuScrub",
     .generator = WriteUpdateReport,
     .shownFile = &S::RemovedTxtPath,
     .printMacro = u"Report.bat",
     .landscape = true,
     .caption = u"ISO-9000 ESD Employees removed from data base Report"},
};

// The prompts are bits of one mask: MonthPrompt | WorkGroupPrompt answers true for either of the
// two and false for DatePrompt.
bool Asks(const ReportCommand& command, ReportPrompt prompt)
{
    return (command.prompts & prompt) != 0;
}

// Step 3: the prompts and the employee; false when one was cancelled.
bool AskReportSelection(Program& program, ReportWindows& windows, const ReportCommand& command)
{
    // The prompts return nothing; each leaves its answer in this shared selection, where it is
    // tested right after. Answers given before a cancelled prompt stay in it.
    ReportSelection& selection = program.reportSelection;
    if (Asks(command, DatePrompt)) {
        GetReportDate(program);
        if (!selection.ReportDate.isValid())
            return false;
        const QDate today = program.platform.clock.today();
        // With today the 10th, an entered 12th brings the message and becomes the 10th, while the
        // 9th is kept. Only mnuExceptions2 asks for this limit.
        if (command.reportDateAtMostToday && selection.ReportDate > today) {
            ShowTimedMessage(program.platform.ui,
                             QStringLiteral("Report date is greater than todays date so will use todays date."), 2);
            selection.ReportDate = today;
        }
    }
    if (Asks(command, DateRangePrompt)) {
        GetReportStartDate(program);
        if (!selection.ReportStartDate.isValid())
            return false;
        GetReportStopDate(program);
        if (!selection.ReportStopDate.isValid())
            return false;
    }
    if (Asks(command, MonthPrompt)) {
        GetReportMonth(program);
        // Month 0 stands for a cancelled prompt.
        if (selection.ReportMonth == 0)
            return false;
    }
    if (Asks(command, WorkGroupPrompt)) {
        GetReportWorkGroup(program);
        // Two special answers are told apart here: empty text means cancelled, a single blank
        // means every group. The blank is then cleared, so from here on an empty group means every
        // group. The cancel test must therefore come first, or choosing every group would end the
        // command.
        if (selection.ReportWorkGroup.isEmpty())
            return false;
        if (selection.ReportWorkGroup == u" ")
            selection.ReportWorkGroup.clear();
    }
    if (command.employee == EmployeeStep::None)
        return true;
    // Drops the row of an earlier pick before a chosen work group can skip the picker; rows count
    // from 0, so -1 matches none.
    selection.ReportEmployeeIndex = -1;
    // The entries with this step also ask for the work group, so an empty group here was chosen as
    // every group. A named group needs no employee and returns at once.
    if (command.employee == EmployeeStep::PickerWhenEveryGroup && !selection.ReportWorkGroup.isEmpty())
        return true;
    PickerPreparation preparation;
    if (command.employee == EmployeeStep::OneEmployeePicker)
        preparation = {false, QStringLiteral("Click on the arrow and select an Employee."), true};
    windows.GetIndividualName(preparation);
    if (selection.ReportEmployeeName.isEmpty())
        return false;
    // The same convention as for the group: empty is cancelled, a blank is every employee and is
    // cleared. A command that needs one employee takes the blank as a cancel.
    if (selection.ReportEmployeeName == u" ") {
        if (command.employee == EmployeeStep::OneEmployeePicker)
            return false;
        selection.ReportEmployeeName.clear();
    }
    return true;
}

QString Caption(const Program& program, const ReportCommand& command)
{
    QString caption = command.caption.toString();
    // The table's captions that take this ending close with blanks, which set them apart from the
    // company name.
    if (command.captionAsOf)
        caption += program.settings.CompanyName + QStringLiteral(" as of ") + AsOfText(program);
    return caption;
}

// Steps 8 to 10: the file in the viewer, or in the outside viewer when it is large or cannot be read.
void ShowReportFile(Program& program, ReportWindows& windows, const ReportCommand& command, ViewerContent viewer)
{
    // shownFile is a pointer to a member of Settings, so the path is looked up at the time of
    // showing. It must not be null; RunReportCommand returns earlier for an entry without one.
    const QString storedPath = program.settings.*command.shownFile;
    const QFileInfo file(ResolvePath(storedPath));
    // A large file is not read unless the outside viewer fails.
    if (file.isFile() && file.size() > LargestFileForViewer && StartOutsideViewer(program, file.filePath()))
        return;
    BusyPointer busy(program.platform.ui);
    // A missing path or a directory gives no content and goes to the question below, just as a
    // failed read does.
    const std::optional<QString> content = file.isFile() ? ReadTextFile(file.filePath()) : std::nullopt;
    if (content) {
        viewer.text = ReportHeaderText(program.settings, command.header, viewer.caption) + *content;
        busy.release();
    } else {
        // The busy pointer is released before the message box, and likewise before the viewer,
        // since both wait for the user.
        busy.release();
        const MessageResult answer = program.platform.ui.messageBox(
            QStringLiteral(" Error opening ") + storedPath
                + QStringLiteral(" . The file may be too large. Open it with the viewer?"),
            MessageButtons::OkCancel);
        // Cancel ends here, and so does Ok when the outside viewer starts. Ok with a failed start
        // goes on to the program's own viewer, with no text set.
        if (answer != MessageResult::Ok || StartOutsideViewer(program, storedPath))
            return;
    }
    windows.showViewer(viewer);
}

} // namespace

// The span refers to the constant table itself, so it stays valid for the whole run.
std::span<const ReportCommand> ReportCommands()
{
    return reportCommands;
}

// The name must match exactly, case included: "mnuDaily" is found, "mnudaily" gives null. The
// pointer leads into the constant table and is not the caller's to free.
const ReportCommand* FindReportCommand(QStringView control)
{
    const auto found = std::find_if(std::begin(reportCommands), std::end(reportCommands),
                                    [control](const ReportCommand& command) { return command.control == control; });
    return found == std::end(reportCommands) ? nullptr : found;
}

// The text goes above the file's content in the viewer and is not written to the file. The caption
// is its first line for the daily and individual reports; the entire log's header leaves it out.
QString ReportHeaderText(const Settings& settings, ReportHeader header, const QString& caption)
{
    const QString crLf = QStringLiteral("\r\n");
    const QString statKey =
        QStringLiteral("          Stat key: ok=in range, hi=resistance too high, lo=resistance too low, -=not used");
    const QString exitColumns = settings.LogExitTime != 0 ? QStringLiteral(" Exit date, Exit time") : QString();
    switch (header) {
    case ReportHeader::None: return QString();
    case ReportHeader::Daily:
        // Both optional endings can apply: the station columns come first, giving "RightR Station
        // GmtDiff Exit date, Exit time".
        return caption + crLf + statKey + crLf
               + QStringLiteral("LastName,  FirstName,     ID#,         Date, Time, WristStat, LeftStat, RightStat, "
                                "WristR, LeftR, RightR")
               + (settings.TestStationId.isEmpty() ? QString() : QStringLiteral(" Station GmtDiff")) + exitColumns
               + crLf + crLf;
    case ReportHeader::Individual:
        return caption + crLf + statKey + crLf
               + QStringLiteral("LastName,  FirstName,     ID#,         Date, Time, WristStat, LeftStat, RightStat, "
                                "WristMegs, LeftMegs, RightMegs")
               + exitColumns + crLf + crLf;
    case ReportHeader::EntireLog:
        return QStringLiteral("LastName, FirstName, ID#, Date, Time, WristStat, LeftStat, RightStat, WristMegs, "
                              "LeftMegs, RightMegs")
               + crLf + statKey + crLf + QStringLiteral("                    Date is in mm-dd-yyyy format") + crLf
               + crLf;
    }
    return QString();
}

void RunReportCommand(Program& program, ReportWindows& windows, const ReportCommand& command)
{
    if (!CheckPassWord(program))
        return;
    if (command.reloadNames)
        ReloadNamesIfChanged(program);
    if (!AskReportSelection(program, windows, command))
        return;
    // mnuIndividualLog asks for no work group, so one left in the selection by an earlier command
    // is cleared before the generator sees it.
    if (command.everyWorkGroup)
        program.reportSelection.ReportWorkGroup.clear();
    if (command.generator) {
        command.generator(program);
        // The generator reports a cancel by month 0. The flag is needed because a cancelled month
        // prompt also leaves 0 behind, and a later mnuDaily, which asks for no month, must still
        // show its file.
        if (command.generatorMayCancel && program.reportSelection.ReportMonth == 0)
            return;
    }
    if (!command.shownFile) {
        PrintMonthlyReportCopies(program, windows);
        return;
    }

    Settings& settings = program.settings;
    // The name lives in the shared settings until this function ends, so it is there throughout
    // ShowReportFile.
    settings.PrintMacroName = command.printMacro.toString();
    // Closing the viewer forgets the macro, so a later viewer without one offers none.
    const auto forgetMacro = qScopeGuard([&settings] { settings.PrintMacroName.clear(); });
    ViewerContent viewer;
    viewer.printViaMacro = LoadViewer(program);
    viewer.caption = Caption(program, command);
    viewer.fontName = settings.PrinterFontName;
    // The steps are added to the one configured size: at size 8, mnuViewLog shows its text at 9
    // and sets the printer to 10.
    viewer.fontSize = settings.PrinterFontSize + command.textFontStep;
    Printer& printer = program.platform.printer;
    // The load has warned about a size the printer refuses.
    printer.setFontSize(settings.PrinterFontSize + command.printerFontStep);
    if (command.landscape)
        printer.setOrientation(PrintOrientation::Landscape);
    ShowReportFile(program, windows, command, viewer);
}
