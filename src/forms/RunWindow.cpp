/*
 * Carries a long run from its delayed start to the closing of its window. The stop button and
 * closing the window both arrive at reject(), which during a run just sets a flag that run() has
 * to poll through stopRequested().
 */
#include "forms/RunWindow.h"

#include "core/Program.h"
#include "platform/Clock.h"

#include <QPushButton>

RunWindow::RunWindow(Program& program, int startDelayMilliseconds, QWidget* parent)
    : QDialog(parent), Timer1(program.platform.clock.createTimer())
{
    Timer1->setInterval(startDelayMilliseconds);
    Timer1->setTimeoutHandler([this] { Timer1_Timer(); });
}

RunWindow::~RunWindow() = default;

void RunWindow::setStopButton(QPushButton* button)
{
    stopButton_ = button;
    connect(button, &QPushButton::clicked, this, &RunWindow::reject);
}

void RunWindow::Timer1_Timer()
{
    // Stopped first, since run() lets events in and another tick would start a second run inside
    // it.
    Timer1->stop();
    running_ = true;
    run();
    running_ = false;
    runEnded();
}

void RunWindow::runEnded()
{
    accept();
}

void RunWindow::closedBeforeRun(bool) {}

void RunWindow::reject()
{
    // A running run stops at its next step and then closes the window itself.
    if (running_) {
        stopRequested_ = true;
        if (stopButton_)
            stopButton_->setEnabled(false);
        return;
    }
    // Read before stop(), which would make it false.
    const bool startPending = Timer1->isEnabled();
    Timer1->stop();
    closedBeforeRun(startPending);
    QDialog::reject();
}
