/*
 * Works out what the prompt and the result pictures show from ticks, an employee's requirements
 * and strap statuses, without touching a window. Only the animation keeps state between calls; the
 * two functions depend on their arguments alone.
 */
#include "teststation/PressPromptAndPictures.h"

#include "core/CurrentTest.h"
#include "core/EmployeeTable.h"

#include <algorithm>

int PressAnimation::tick()
{
    if (step_ != 1 && step_ != -1)
        step_ = 1;
    // The counter turns on the tick after it reaches an end: 9 becomes 8 and -1 becomes 0. It
    // therefore leaves the frame range at both ends, and the clamp below is needed.
    if (counter_ >= 9) {
        counter_ = 8;
        step_ = -1;
    } else if (counter_ < 0) {
        counter_ = 0;
        step_ = 1;
    } else {
        counter_ += step_;
    }
    return std::clamp(counter_, 0, FrameCount - 1);
}

void PressAnimation::reset()
{
    counter_ = 0;
    step_ = 1;
}

PressPromptLines PressPromptLinesFor(const EmployeeRecord& employee)
{
    PressPromptLines lines;
    lines.plugInWristStrap = employee.WristRequired == -1;
    lines.stepOnFootPlate = employee.FootRequired == -1;
    lines.selectSwitchPosition = employee.WristRequired == 0 && employee.FootRequired == 0;
    return lines;
}

namespace {

StrapPicture FailurePicture(const QString& status, const QString& low, const QString& high)
{
    if (status == low)
        return StrapPicture::Low;
    // A strap that was not used falls through to Ok.
    return status == high ? StrapPicture::High : StrapPicture::Ok;
}

} // namespace

ResultPictures ResultPicturesAtTick(int tickCount, const QString& wristStatus, const QString& leftFootStatus,
                                    const QString& rightFootStatus)
{
    if (tickCount % 2 != 0)
        return {};
    using namespace StrapStatusCode;
    return {FailurePicture(wristStatus, WristLow, WristHigh), FailurePicture(leftFootStatus, LeftFootLow, LeftFootHigh),
            FailurePicture(rightFootStatus, RightFootLow, RightFootHigh)};
}
