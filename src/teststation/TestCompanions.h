#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

struct EmployeeRecord;

// The two small windows beside the test window: the button prompt with its
// animation, and the result pictures that blink the failed straps. Their rules
// here, their windows in forms/.

// The prompt's animation, one tick every 100 ms: the counter runs 1, 2, ... 9,
// 8, ... 0, -1, 0, 1 ..., and the frame shown is the counter held to 0 to 4, so
// the picture rises through the five frames, holds the last, falls and holds the
// first: 20 ticks a cycle.
class PressAnimation {
public:
    static constexpr int FrameCount = 5;

    // The next tick; returns the frame to show.
    int tick();
    void reset();

    int counter() const { return counter_; }
    int step() const { return step_; }

private:
    int counter_ = 0;
    int step_ = 1;
};

// Which of the prompt's instruction lines an employee sees; "Press and hold the
// button" always.
struct PressPromptLines {
    bool plugInWristStrap = false;   // the wrist strap is required
    bool stepOnFootPlate = false;    // the foot straps are required
    bool selectSwitchPosition = false;  // neither is required

    bool operator==(const PressPromptLines&) const = default;
};

PressPromptLines PressPromptLinesFor(const EmployeeRecord& employee);

// The picture of each strap at a tick of the result pictures' 500 ms timer:
// on odd tick counts every strap shows OK, on even ones a failed strap its
// failure. The count starts at 1 when the window loads.
enum class StrapPicture { Ok, Low, High };

struct ResultPictures {
    StrapPicture wrist = StrapPicture::Ok;
    StrapPicture leftFoot = StrapPicture::Ok;
    StrapPicture rightFoot = StrapPicture::Ok;

    bool operator==(const ResultPictures&) const = default;
};

ResultPictures ResultPicturesAtTick(int tickCount, const QString& wristStatus, const QString& leftFootStatus,
                                    const QString& rightFootStatus);

// Placement of the test windows, in pixels, by the width of the screen. On a
// screen 800 pixels wide or more the test window stands right of the result
// pictures and they stand under the prompt; on a narrower one the test window
// keeps its designed place and the pictures end where it ends.
inline constexpr int WideScreenPixels = 800;

int TestWindowLeft(int screenWidth, int designedLeft, int picturesLeft, int picturesWidth);
int ResultPicturesTop(int screenWidth, int promptTop, int promptHeight, int testWindowTop, int testWindowHeight,
                      int picturesHeight);

// The simulator's place (its frame's top left): its designed left, just below the
// lower of the test window and the result pictures (their frames), so that it
// covers neither the test window's title nor the failing straps; held on the
// screen where the screen is too low for that.
QPoint SimulatorPlace(QPoint designed, QSize simulatorFrame, const QRect& testWindowFrame,
                      const QRect& picturesFrame, const QRect& screenArea);
