#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class Timer;
struct Program;

// The result pictures shown after a failed test: the wrist strap and the two
// foot straps, the failed ones blinking between their OK picture and their
// failure picture, half a second each.
class CartoonForm final : public QWidget {
    Q_OBJECT

public:
    explicit CartoonForm(Program& program, QWidget* parent = nullptr);
    ~CartoonForm() override;

    // The windows its placement follows: under the prompt on a wide screen,
    // ending with the test window on a narrow one.
    void placeBeside(const QWidget& prompt, const QWidget& testWindow);

    // Loads it unless loaded, and shows it.
    void showPictures();
    void Form_Load();
    void Form_Unload();
    bool isLoaded() const { return loaded_; }
    int tickCount() const { return tickCount_; }

    QLabel* ImageWOK;
    QLabel* ImageWLO;
    QLabel* ImageWHI;
    QLabel* ImageLOK;
    QLabel* ImageLLO;
    QLabel* ImageLHI;
    QLabel* ImageROK;
    QLabel* ImageRLO;
    QLabel* ImageRHI;
    std::unique_ptr<Timer> Timer1;

private:
    void Timer1_Timer();

    Program& program_;
    const QWidget* prompt_ = nullptr;
    const QWidget* testWindow_ = nullptr;
    int tickCount_ = 1;
    bool loaded_ = false;
};
