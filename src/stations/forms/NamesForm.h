#pragma once

#include "forms/RunWindow.h"
#include "stations/NamesMerge.h"

#include <memory>

class QLabel;
class QPushButton;
class Timer;
struct Program;

// "Combine Name Information": the names merge's own window. The run starts 50 ms
// after the window opens; 2 seconds after it ends the window closes itself. OK
// closes it at any time: during the run it first stops the run, before anything
// is written.
class NamesForm final : public RunWindow,
                        public NamesMergeView {
    Q_OBJECT

public:
    explicit NamesForm(Program& program, QWidget* parent = nullptr);
    ~NamesForm() override;

    void showStatus(const QString& text) override;
    void showInputFile(const QString& path) override;
    void showInputLines(const QString& count) override;
    void showOutputFile(const QString& path) override;
    void showOutputLines(const QString& count) override;
    bool cancelRequested() override;

    const NamesMergeOutcome& outcome() const { return outcome_; }
    bool finished() const { return finished_; }

    QLabel* FileLabel;
    QLabel* LinesLabel;
    QLabel* OutFileLabel;
    QLabel* OutLinesLabel;
    QLabel* StatusLabel;
    QPushButton* OkBut;
    // The close, two seconds after the run.
    std::unique_ptr<Timer> Timer2;

protected:
    void reject() override;

private:
    void run() override;
    void runEnded() override;
    void Timer2_Timer();

    Program& program_;
    NamesMergeOutcome outcome_;
    bool finished_ = false;
};

// The "Add new names entered from test stations" command: the password gate, the
// window modally, then NAMES.TXT loaded again so the table shows the result.
void GetNamesCommand(Program& program);
