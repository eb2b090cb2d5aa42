#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct Program;

// The simulator beside the test window: typed readings, the rocker switch and
// a communication failure become a tester's reply line, judged as if the
// tester had sent it.
class SimForm final : public QWidget {
    Q_OBJECT

public:
    explicit SimForm(Program& program, QWidget* parent = nullptr);

    // The test window's: the judge of a line put into TesterBuffer, and its closing.
    std::function<void()> judge;
    std::function<void()> closeTestWindow;

    // The windows it must not cover; it is placed below them each time it shows.
    void placeBelow(const QWidget& testWindow, const QWidget& pictures);
    void showSimulator();
    // Below the windows of placeBelow, on the given screen area.
    void placeOn(const QRect& screenArea);
    void Form_Unload();

    QGroupBox* ResultsFrame;
    QLineEdit* WristText;
    QLineEdit* LeftText;
    QLineEdit* RightText;
    QCheckBox* ComFailCheck;
    QGroupBox* SwitchFrame;
    QRadioButton* WristOption;
    QRadioButton* MidOption;
    QRadioButton* FootOption;
    QPushButton* SimulateBut;

    void SimulateBut_Click();

protected:
    // Enter simulates, Esc closes the test window, wherever the focus is in the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Program& program_;
    const QWidget* testWindow_ = nullptr;
    const QWidget* pictures_ = nullptr;
};
