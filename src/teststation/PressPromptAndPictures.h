#pragma once

#include <QString>

struct EmployeeRecord;

// The two small windows beside the test window: the button prompt with its
// animation, and the result pictures that blink the failed straps. Their rules
// here, their windows in forms/; where the windows stand is in TestWindowPlacement.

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
    bool plugInWristStrap = false;     // the wrist strap is required
    bool stepOnFootPlate = false;      // the foot straps are required
    bool selectSwitchPosition = false; // neither is required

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
