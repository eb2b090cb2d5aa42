#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class ReportWindows;
struct Program;

// The employee selection and test configuration window: the badge reader type,
// how employees identify, and the display and test options. Its OK changes the
// settings in memory only; a reader type clicked is taken at once.
class SelConfigForm final : public QDialog {
    Q_OBJECT

public:
    // The viewer of the reader help opens through windows.
    SelConfigForm(Program& program, ReportWindows& windows, QWidget* parent = nullptr);

    // Option1 to Option7 are readerOptions[0] to [6], BarCodeFlag 0 to 6.
    std::array<QRadioButton*, 7> readerOptions;
    QRadioButton*& Option1 = readerOptions[0];
    QRadioButton*& Option2 = readerOptions[1];
    QRadioButton*& Option3 = readerOptions[2];
    QRadioButton*& Option4 = readerOptions[3];
    QRadioButton*& Option5 = readerOptions[4];
    QRadioButton*& Option6 = readerOptions[5];
    QRadioButton*& Option7 = readerOptions[6];
    QPushButton* HelpBut;
    QPushButton* EditReaderBut;
    std::array<QRadioButton*, 5> Identify;
    QCheckBox* NoNumbersCheck;
    QCheckBox* NoMonitorCheckBox;
    QCheckBox* NoKeyboardCheckBox;
    QCheckBox* SimulateModeCheckBox;
    QCheckBox* EmployeeSelfChangeCheck;
    QCheckBox* ShowNonRequiredStrapCheck;
    QCheckBox* ShowLastPersonCheck;
    QCheckBox* TestPasswordCheck;
    QCheckBox* BlinkIfOkToTestCheck;
    QPushButton* OKBut;
    QPushButton* CancelBut;

    // The reader parameters window over this one; the program's own unless a test replaces it.
    std::function<void()> showReaderParameters;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Form_Load();
    void ReaderOption_Click(int readerType);
    void OKBut_Click();

    Program& program_;
    ReportWindows& windows_;
    QButtonGroup* readerGroup_;
    QButtonGroup* identifyGroup_;
};
