/*
 * Builds the log merge's window and connects it to RunLogSort. ShowLogSortWindow starts Timer1 and
 * enters the modal loop, from which the base class calls run. RunLogSort gets this form as its
 * view: it writes files and counts through the show methods and learns of a stop through
 * cancelRequested. The result stays in outcome_ until the loop ends and the caller fetches it.
 */
#include "stations/forms/LogSortForm.h"

#include "core/Program.h"
#include "forms/GridLabel.h"
#include "platform/Clock.h"
#include "platform/UserInterface.h"
#include "settings/PasswordGate.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int StartDelayMilliseconds = 500;

} // namespace

LogSortForm::LogSortForm(Program& program, QWidget* parent)
    : RunWindow(program, StartDelayMilliseconds, parent), program_(program)
{
    setObjectName(QStringLiteral("LogSortForm"));
    setWindowTitle(QStringLiteral("Log Sort"));
    auto* grid = new QGridLayout(this);
    AddGridLabel(grid, "Label1", 0, 0, QStringLiteral("Combining two log files."), 3);
    AddGridLabel(grid, "Label7", 1, 1, QStringLiteral("File Name"));
    AddGridLabel(grid, "Label10", 1, 2, QStringLiteral("Lines Processed"));
    AddGridLabel(grid, "Label2", 2, 0, QStringLiteral("Input file 1"));
    AddGridLabel(grid, "Label3", 3, 0, QStringLiteral("Input File 2"));
    AddGridLabel(grid, "Label8", 4, 0, QStringLiteral("Output file"));
    Label4 = AddGridLabel(grid, "Label4", 2, 1);
    Label5 = AddGridLabel(grid, "Label5", 3, 1);
    Label6 = AddGridLabel(grid, "Label6", 4, 1);
    Label11 = AddGridLabel(grid, "Label11", 2, 2);
    Label12 = AddGridLabel(grid, "Label12", 3, 2);
    Label13 = AddGridLabel(grid, "Label13", 4, 2);
    // Paths can be long, so these cells get a minimum width of 360 pixels and wrap instead of
    // widening the window.
    for (QLabel* name : {Label4, Label5, Label6}) {
        name->setMinimumWidth(360);
        name->setWordWrap(true);
    }
    DuplicateLab = AddGridLabel(grid, "DuplicateLab", 5, 0, QStringLiteral("*** Duplicate lines were removed ***"), 3);
    // Hidden until showDuplicatesRemoved is called; nothing here hides it again, so it stays up
    // for the rest of the run.
    DuplicateLab->hide();
    Command1 = new QPushButton(QStringLiteral("OK"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setEnabled(false);
    CancelBut = new QPushButton(QStringLiteral("Cancel"));
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    grid->addWidget(Command1, 6, 1);
    grid->addWidget(CancelBut, 6, 2);
    // Gives the base class the button whose stop request cancelRequested later reports.
    setStopButton(CancelBut);
}

LogSortForm::~LogSortForm() = default;

void LogSortForm::run()
{
    // run returns nothing, so the result is kept in the member for outcome() to give out after the
    // window has closed.
    outcome_ = RunLogSort(program_, *this);
}

void LogSortForm::closedBeforeRun(bool startPending)
{
    // RunLogSort never ran here, so nobody else has filled outcome_. A start still pending counts
    // as a cancel; otherwise the outcome is left as it was.
    if (startPending)
        outcome_.cancelled = true;
}

void LogSortForm::showFiles(const QString& input1, const QString& input2, const QString& output)
{
    Label4->setText(input1);
    Label5->setText(input2);
    Label6->setText(output);
    // The counts belong to the files shown before, so they are emptied until showCounts brings
    // those of the new files.
    Label11->clear();
    Label12->clear();
    Label13->clear();
}

void LogSortForm::showCounts(const QString& input1, const QString& input2, const QString& output)
{
    Label11->setText(input1);
    Label12->setText(input2);
    Label13->setText(output);
}

void LogSortForm::showDuplicatesRemoved()
{
    DuplicateLab->show();
}

bool LogSortForm::cancelRequested()
{
    return stopRequested();
}

LogSortOutcome ShowLogSortWindow(Program& program, QWidget* parent)
{
    LogSortForm form(program, parent);
    // The constructor leaves Timer1 alone, so a form made without this call does not begin a run
    // by itself.
    form.Timer1->start();
    form.exec();
    // outcome() refers into the local form; returning by value copies it before the form is
    // destroyed.
    return form.outcome();
}

void RunLogSortCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    if (program.platform.ui.messageBox(QStringLiteral("Run LogSort to combine and sort all the log.txt files?"),
                                       MessageButtons::YesNo)
        == MessageResult::No)
        return;
    ShowLogSortWindow(program);
}
