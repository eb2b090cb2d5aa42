/*
 * Runs RepairLogFile inside a progress window and acts as the view that the repair reports to and
 * asks about cancelling. ShowLogRepairWindow starts the timer and enters the dialog's event loop;
 * run() does the work and leaves its result in outcome_, which is read once the loop has ended.
 * RepairLogFileCommand puts the password and the confirmation in front of that.
 */
#include "admin/forms/LogRepairForm.h"

#include "core/Program.h"
#include "forms/GridLabel.h"
#include "platform/Clock.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "settings/PasswordGate.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Long enough for the window to be drawn before the work begins.
constexpr int StartDelayMilliseconds = 200;

} // namespace

LogRepairForm::LogRepairForm(Program& program, QWidget* parent)
    : RunWindow(program, StartDelayMilliseconds, parent), program_(program)
{
    setObjectName(QStringLiteral("LogRepairForm"));
    setWindowTitle(QStringLiteral("Repair log file"));
    auto* grid = new QGridLayout(this);
    FileLabel = AddGridLabel(grid, "FileLabel", 0, 0, program.settings.LogFilePath, 2);
    FileLabel->setMinimumWidth(360);
    FileLabel->setWordWrap(true);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // showProgress passes its percentage straight to the bar, which ignores values outside this
    // range.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    grid->addWidget(ProgressBar1, 1, 0, 1, 2);
    PercentLabel = AddGridLabel(grid, "PercentLabel", 2, 0);
    CancelBut = new QPushButton(QStringLiteral("Cancel"));
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    grid->addWidget(CancelBut, 2, 1);
    // Makes CancelBut the button behind stopRequested(), which cancelRequested() consults.
    setStopButton(CancelBut);
}

LogRepairForm::~LogRepairForm() = default;

void LogRepairForm::run()
{
    outcome_ = RepairLogFile(program_, *this);
}

// Without this, a window closed before run() would hand back outcome_ with its initial end value.
// The reason for closing makes no difference here.
void LogRepairForm::closedBeforeRun(bool)
{
    outcome_.end = LogRepairOutcome::End::Cancelled;
}

void LogRepairForm::showProgress(int percent)
{
    ProgressBar1->setValue(percent);
    PercentLabel->setText(FormatNumberText(percent) + QStringLiteral(" % complete"));
}

// Once the log is being replaced, Escape finds nothing to stop either.
bool LogRepairForm::cancelRequested()
{
    return stopRequested() && !tooLate_;
}

// The log is being replaced: Cancel could no longer keep it, so it is no longer offered.
void LogRepairForm::cancelTooLate()
{
    tooLate_ = true;
    CancelBut->setEnabled(false);
}

LogRepairOutcome ShowLogRepairWindow(Program& program, QWidget* parent)
{
    LogRepairForm form(program, parent);
    // Has to come before exec(), which blocks until the window closes; the timeout is delivered by
    // exec's own event loop.
    form.Timer1->start();
    form.exec();
    // The outcome is returned as a copy, since the form is destroyed on return.
    return form.outcome();
}

void RepairLogFileCommand(Program& program, QWidget* parent)
{
    // The password comes first, so a user who fails it does not even see the question.
    if (!CheckPassWord(program))
        return;
    if (program.platform.ui.messageBox(
            QStringLiteral("This will repair the log.txt file.  It will place the entries in correct chronological "
                           "order and remove duplicat entries.  You should back it up first.  Procede?"),
            MessageButtons::YesNo)
        == MessageResult::No)
        return;
    ShowLogRepairWindow(program, parent);
}
