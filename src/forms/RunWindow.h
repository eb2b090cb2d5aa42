#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class Timer;
struct Program;

// The window of a long run that starts itself: Timer1 starts the run a moment
// after the window opens, so the window is drawn first; the stop button (and
// closing the window) asks a running run to stop at its next step, and closes a
// window whose run has not started. When the run ends the window closes itself,
// unless the window has its own ending (runEnded).
class RunWindow : public QDialog {
public:
    ~RunWindow() override;

    std::unique_ptr<Timer> Timer1;

protected:
    RunWindow(Program& program, int startDelayMilliseconds, QWidget* parent);

    // The button that asks the run to stop, disabled once it has asked.
    void setStopButton(QPushButton* button);

    // Asked by the run between its steps.
    bool stopRequested() const { return stopRequested_; }

    void reject() override;

private:
    // The run itself, with events running in it.
    virtual void run() = 0;
    // The run has ended; the window closes.
    virtual void runEnded();
    // The window closes before the run started; Timer1 was still waiting when startPending.
    virtual void closedBeforeRun(bool startPending);

    void Timer1_Timer();

    QPushButton* stopButton_ = nullptr;
    bool running_ = false;
    bool stopRequested_ = false;
};
