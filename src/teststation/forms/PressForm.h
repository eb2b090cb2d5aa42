#pragma once

#include "teststation/PressPromptAndPictures.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class Timer;
struct Program;

// The button prompt beside the test window: what to do at the tester, and a
// short animation of the button being pressed. While it is loaded the tester's
// reply is taken (AcceptTesterInput).
class PressForm final : public QWidget {
    Q_OBJECT

public:
    explicit PressForm(Program& program, QWidget* parent = nullptr);
    ~PressForm() override;

    // Loads it unless loaded, and shows it.
    void showPrompt();
    // The load without showing: texts for CurrentEmployee, input taken, animation from its start.
    void Form_Load();
    // Hidden, the animation stopped, input no longer taken.
    void Form_Unload();
    bool isLoaded() const { return loaded_; }
    const PressAnimation& animation() const { return animation_; }

    QLabel* Label166;
    QLabel* Label167;
    QLabel* Label168;
    QLabel* Label169;
    QLabel* MainImage;
    // The frames of the animation.
    std::array<QPixmap, PressAnimation::FrameCount> Image1;
    std::unique_ptr<Timer> Timer1;

private:
    void Timer1_Timer();
    void stackShownLines();

    Program& program_;
    PressAnimation animation_;
    bool loaded_ = false;
};
