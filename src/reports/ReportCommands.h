#pragma once

#include <QString>
#include <QStringView>

#include <span>

class ReportWindows;
struct Program;
struct Settings;

// The report commands of the main window's Reports menu: one table says what
// each command asks, runs and shows, and one sequence runs every command by it.

// The prompts a command asks, in this order.
enum ReportPrompt : unsigned {
    NoPrompt = 0,
    DatePrompt = 1,
    DateRangePrompt = 2,
    MonthPrompt = 4,
    WorkGroupPrompt = 8,
};

// How a command chooses the employee once its prompts are answered.
enum class EmployeeStep {
    None,
    // The picker when every work group was chosen; with work groups, every employee of them.
    PickerWhenEveryGroup,
    Picker,
    // The picker without All and with the first entry chosen: one employee is required.
    OneEmployeePicker,
};

// What the viewer shows before the file's content (never written into the file).
enum class ReportHeader { None, Daily, Individual, EntireLog };

struct ReportCommand {
    QStringView control{};
    unsigned prompts = NoPrompt;
    EmployeeStep employee = EmployeeStep::None;
    // nullptr: the command shows a file no generator writes.
    void (*generator)(Program&) = nullptr;
    // The file shown; nullptr: REPORT.TXT is printed directly instead.
    QString Settings::*shownFile = nullptr;
    QStringView printMacro{};
    bool landscape = false;
    QStringView caption{};
    // The caption goes on with the company name and the date and time now.
    bool captionAsOf = false;
    ReportHeader header = ReportHeader::None;
    bool reloadNames = true;
    // A report date after today becomes today, after telling so.
    bool reportDateAtMostToday = false;
    // The report is not limited to work groups, whatever an earlier report asked.
    bool everyWorkGroup = false;
    // The generator asks a value of its own; when that is cancelled it leaves ReportMonth at 0.
    bool generatorMayCancel = false;
    // Added to the printer font size for the viewer's text and for the printer.
    int textFontStep = 0;
    int printerFontStep = 0;
};

// The commands in menu order.
std::span<const ReportCommand> ReportCommands();
// nullptr when the control is no report command of the table.
const ReportCommand* FindReportCommand(QStringView control);

// The viewer shows files up to this size; larger ones go to the outside viewer.
constexpr qint64 LargestFileForViewer = 32000;

// The command's whole sequence: password gate, names reload, prompts, generator,
// print macro, viewer load, fonts, then the file in the viewer (or the outside
// viewer for a large file), or the direct print. A cancel at any step ends it quietly.
void RunReportCommand(Program& program, ReportWindows& windows, const ReportCommand& command);

// The text the viewer shows before the file, for the settings in force.
QString ReportHeaderText(const Settings& settings, ReportHeader header, const QString& caption);
