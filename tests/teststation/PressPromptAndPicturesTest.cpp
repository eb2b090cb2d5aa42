/*
 * Checks what the screen shows while a person is asked to press and while the result blinks.
 * PressAnimation carries its counter and direction from one tick to the next, so its test runs a
 * whole cycle in order. The prompt lines and the result pictures are asked for with all their
 * inputs as arguments, so those cases do not build on each other.
 */
#include "teststation/PressPromptAndPictures.h"

#include "core/EmployeeTable.h"

#include <gtest/gtest.h>

namespace {

// The frame is the counter held within 0 to 4: counter 9 gives frame 4, and counter -1 gives frame
// 0.
TEST(PressAnimation, RisesHoldsFallsAndIsBackAtItsStartAfter20Ticks)
{
    PressAnimation animation;
    std::vector<int> frames;
    std::vector<int> counters;
    for (int tick = 0; tick < 20; ++tick) {
        frames.push_back(animation.tick());
        counters.push_back(animation.counter());
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, 0}));
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 2, 1, 0, 0, 0}));
    // The counter alone would not prove a full cycle, since it is also 0 at the 18th tick, on the
    // way down.
    EXPECT_EQ(animation.step(), 1);
    EXPECT_EQ(animation.tick(), 1);
}

TEST(PressPrompt, TheLinesFollowTheRequiredStraps)
{
    struct Case {
        qint16 wrist;
        qint16 foot;
        PressPromptLines lines;
    };
    // The flags use -1 for required and 0 for not required. The third line appears only when both
    // are 0.
    const Case cases[] = {
        {-1, -1, {true, true, false}},
        {-1, 0, {true, false, false}},
        {0, -1, {false, true, false}},
        {0, 0, {false, false, true}},
    };
    for (const Case& c : cases) {
        EmployeeRecord employee;
        employee.WristRequired = c.wrist;
        employee.FootRequired = c.foot;
        EXPECT_EQ(PressPromptLinesFor(employee), c.lines) << c.wrist << " " << c.foot;
    }
}

// At ticks 1 and 3 the pictures are all Ok; at the even ticks a low or high strap shows its
// failure. A strap that is not used, such as "L- ", stays Ok at even ticks too.
TEST(ResultPictures, OnlyTheFailedStrapsBlinkStartingWithTheirOkPicture)
{
    const ResultPictures allOk;
    EXPECT_EQ(ResultPicturesAtTick(1, "Wok", "Llo", "Rok"), allOk);
    EXPECT_EQ(ResultPicturesAtTick(2, "Wok", "Llo", "Rok"),
              (ResultPictures{StrapPicture::Ok, StrapPicture::Low, StrapPicture::Ok}));
    EXPECT_EQ(ResultPicturesAtTick(3, "Wok", "Llo", "Rok"), allOk);
    EXPECT_EQ(ResultPicturesAtTick(4, "Whi", "L- ", "Rhi"),
              (ResultPictures{StrapPicture::High, StrapPicture::Ok, StrapPicture::High}));
    EXPECT_EQ(ResultPicturesAtTick(6, "Wlo", "Lhi", "Rlo"),
              (ResultPictures{StrapPicture::Low, StrapPicture::High, StrapPicture::Low}));
    EXPECT_EQ(ResultPicturesAtTick(8, "W- ", "Lok", "R- "), allOk);
}

} // namespace
