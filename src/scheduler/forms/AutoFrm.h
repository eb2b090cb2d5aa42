#pragma once

#include "scheduler/ReportScheduler.h"
#include "scheduler/ScheduleUndoRing.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ReportScheduler;
struct Program;

// "Automatically generate and email reports": the schedule edited as text, the
// parts of a report to mail, and the buttons that start, pause and end the
// report scheduler, which runs on its own; the window shows it. Modeless,
// without a close box.
class AutoFrm final : public QDialog,
                      public SchedulerWindowHost {
public:
    AutoFrm(Program& program, ReportScheduler& scheduler, QWidget* parent = nullptr);
    ~AutoFrm() override;

    // Load: every opening of the window; starts the scheduler when it is to run with the system.
    void Form_Load();

    ReportScheduler& scheduler() { return scheduler_; }
    const ScheduleUndoRing& undoRing() const { return undo_; }
    bool isScheduleChanged() const { return changed_; }

    QPlainTextEdit* GenEdit;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QCheckBox* AttachBodyCheck;
    QCheckBox* AttachCsvFileCheck;
    QCheckBox* AttachTxtFileCheck;
    QPushButton* StartBut;
    QPushButton* PauseBut;
    QPushButton* SaveBut;
    QPushButton* UndoBut;
    QPushButton* ClearBut;
    QPushButton* CancelBut;
    QPushButton* HelpBut;

    void StartBut_Click();
    void PauseBut_Click();
    void SaveBut_Click();
    void UndoBut_Click();
    void ClearBut_Click();
    void CancelBut_Click();
    void HelpBut_Click();

    // SchedulerWindowHost
    QString scheduleText() const override;
    void setScheduleText(const QString& text) override;
    void scheduleSaved() override;
    void setWindowBusy(bool busy) override;
    void schedulerStopped() override;
    bool showLogSortWindow() override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape does not close it: only Cancel does.
    void reject() override {}

private:
    void GenEdit_Change();
    void AttachCheck_Click(QCheckBox* check, qint16 bit);
    void AskSaveSchedule();
    void Form_Unload();

    Program& program_;
    ReportScheduler& scheduler_;
    ScheduleUndoRing undo_;
    bool changed_ = false;
};
