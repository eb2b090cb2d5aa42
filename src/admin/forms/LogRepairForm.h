#pragma once

#include "admin/LogRepair.h"
#include "forms/RunWindow.h"

class QLabel;
class QProgressBar;
class QPushButton;
struct Program;

// "Repair log file": the log repair's window. The repair starts a moment after
// the window opens, shows how far it has come, and the window closes itself when
// it ends. Cancel (or closing the window) stops the repair before the log is
// replaced, and the log stays as it was.
class LogRepairForm final : public RunWindow,
                            public LogRepairView {
    Q_OBJECT

public:
    explicit LogRepairForm(Program& program, QWidget* parent = nullptr);
    ~LogRepairForm() override;

    void showProgress(int percent) override;
    bool cancelRequested() override;
    void cancelTooLate() override;

    const LogRepairOutcome& outcome() const { return outcome_; }

    QLabel* FileLabel;
    QProgressBar* ProgressBar1;
    QLabel* PercentLabel;
    QPushButton* CancelBut;

private:
    void run() override;
    void closedBeforeRun(bool startPending) override;

    Program& program_;
    LogRepairOutcome outcome_;
    bool tooLate_ = false;
};

// Starts the repair and shows its window modally; returns when the repair has
// ended and the window has closed.
LogRepairOutcome ShowLogRepairWindow(Program& program, QWidget* parent = nullptr);

// The Tools command "Repair log file": the password gate, the question, the window.
void RepairLogFileCommand(Program& program, QWidget* parent = nullptr);
