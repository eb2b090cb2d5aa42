#pragma once

#include "forms/RunWindow.h"
#include "stations/LogSort.h"

class QLabel;
class QPushButton;
struct Program;

// "Log Sort": the log sort's own window. It starts the run half a second after
// it opens, shows the files and the lines processed, and closes itself when the
// run ends. OK stays disabled meanwhile; Cancel (or closing the window) stops
// the run and leaves the station logs for the next one.
class LogSortForm final : public RunWindow,
                          public LogSortView {
    Q_OBJECT

public:
    explicit LogSortForm(Program& program, QWidget* parent = nullptr);
    ~LogSortForm() override;

    void showFiles(const QString& input1, const QString& input2, const QString& output) override;
    void showCounts(const QString& input1, const QString& input2, const QString& output) override;
    void showDuplicatesRemoved() override;
    bool cancelRequested() override;

    const LogSortOutcome& outcome() const { return outcome_; }

    QLabel* Label4; // input file 1
    QLabel* Label5; // input file 2
    QLabel* Label6; // output file
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* DuplicateLab;
    QPushButton* Command1;
    QPushButton* CancelBut;

private:
    void run() override;
    void closedBeforeRun(bool startPending) override;

    Program& program_;
    LogSortOutcome outcome_;
};

// Starts the run and shows the window modally; returns when the run has ended
// and the window has closed.
LogSortOutcome ShowLogSortWindow(Program& program, QWidget* parent = nullptr);

// The "Run Log&Sort" command: the password gate, the question, the window.
void RunLogSortCommand(Program& program);
