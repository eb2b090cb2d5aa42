#pragma once

#include "teststation/LocalOutcome.h"

#include <QWidget>

#include <functional>
#include <memory>

class CartoonForm;
class PressForm;
class QGroupBox;
class QLabel;
class QMainWindow;
class LocalTester;
class QPushButton;
class SimForm;
class Timer;
struct Program;

// The test window: who is testing, the limits that apply, which straps are
// required, what to do, what the tester sent and, once judged, the result of
// each strap. It bounds the test with its close timer, gathers the reply with
// the tester's reception, and shows what the outcome steps of a judged reply
// (RunLocalOutcomeSteps) produce: result texts, pictures, the stay or the retest.
class RS232Form final : public QWidget,
                        private LocalOutcomeScreen {
    Q_OBJECT

public:
    RS232Form(Program& program, LocalTester& tester, PressForm& pressForm, CartoonForm& cartoonForm, SimForm& simForm,
              QMainWindow& mainWindow);
    ~RS232Form() override;

    // Loads the window for CurrentEmployee and shows it.
    void showTestWindow();
    bool isLoaded() const { return loaded_; }
    // Closes it as Cancel does; while outcome steps run, as soon as they end.
    void requestClose();
    // The Unload event: closes the window and its companions now; nothing when
    // it is not loaded.
    void Form_Unload();

    // Ready for a new reply: the tester's input dropped, nothing gathered.
    void ClearTesterInput();
    // Puts the test's windows on top in their order, from the bottom: the button
    // prompt, the result pictures, this window, the simulator. Mapped windows keep
    // their place when shown again, so a test that starts raises them above
    // whatever opened meanwhile (a help window), and the prompt never goes below
    // the main window.
    void raiseTestWindows();
    // The judge of the reply in TesterBuffer, and the outcome steps after it.
    void JudgeMeterReading();

    // The leave editor of the administration windows, shown modally from the
    // window; until there is one, VacationBut stays disabled.
    std::function<void()> showLeaveEditor;

    QGroupBox* OperatorFrame;
    QLabel* Label104;
    QLabel* NameLabel;
    QLabel* Label105;
    QLabel* DateLabel;
    QLabel* Label106;
    QLabel* TimeLabel;
    QLabel* Label107;
    QLabel* WristUsedLabel;
    QLabel* Label108;
    QLabel* FootUsedLabel;
    QLabel* Label109;
    QLabel* WristLoLabel;
    QLabel* Label110;
    QLabel* FootLoLabel;
    QLabel* Label111;
    QLabel* WristHiLabel;
    QLabel* Label112;
    QLabel* FootHiLabel;
    QGroupBox* ActionFrame;
    QLabel* InsTitleLabel;
    QLabel* InsLabel;
    QLabel* Label121;
    QLabel* RSinLabel;
    QGroupBox* ResultsFrame;
    QLabel* Label141;
    QLabel* Label142;
    QLabel* Label143;
    QLabel* WristResultLabel;
    QLabel* LeftResultLabel;
    QLabel* RightResultLabel;
    QLabel* OtherStrapLabel;
    QPushButton* CancelButton;
    QPushButton* VacationBut;
    QPushButton* PasswordBut;

    std::unique_ptr<Timer> BlinkIfOkToTestTimer;
    std::unique_ptr<Timer> LeaveFormTimer;
    std::unique_ptr<Timer> Timer1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void PrepareForReply();
    // LocalOutcomeScreen
    void showJudgedReply(const TestOutcome& outcome) override;
    void showAllGoodNote(const QString& note) override;
    void holdPressPrompt() override;
    void resumePressPrompt() override;
    void showPictures() override;
    void ShowTestInstruction(const TestInstruction& instruction) override;
    void followUp(const TestFollowUp& next) override;
    void retest();
    void CancelButton_Click();
    void PasswordBut_Click();
    void VacationBut_Click();
    void LeaveFormTimer_Timer();
    void rename();
    // Runs the dialog with the close timer stopped, then gives it its full interval again.
    void withCloseTimerPaused(const std::function<void()>& dialog);

    Program& program_;
    LocalTester& tester_;
    PressForm& pressForm_;
    CartoonForm& cartoonForm_;
    SimForm& simForm_;
    QMainWindow& mainWindow_;
    bool loaded_ = false;
    // One a load, so a close asked for during one test never closes the next.
    int session_ = 0;
};
