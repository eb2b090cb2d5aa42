#include "teststation/TestCompanions.h"

#include "core/EmployeeTable.h"

#include <gtest/gtest.h>

namespace {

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

TEST(TestWindowPlacement, TheScreenWidthDecidesWhereTheWindowsStand)
{
    // Test window designed at 177, pictures at 4 and 171 wide.
    EXPECT_EQ(TestWindowLeft(800, 177, 4, 171), 175);
    EXPECT_EQ(TestWindowLeft(1920, 177, 4, 171), 175);
    EXPECT_EQ(TestWindowLeft(799, 177, 4, 171), 177);
    // Under the prompt (43 + 191), or ending with the test window (44 + 438).
    EXPECT_EQ(ResultPicturesTop(800, 43, 191, 44, 438, 332), 234);
    EXPECT_EQ(ResultPicturesTop(640, 43, 191, 44, 438, 332), 150);
}

} // namespace

// Frames as a window manager draws them around the designed windows at 15 twips a
// pixel: the test window right of the pictures, the pictures under the prompt.
TEST(TestWindowPlacement, TheSimulatorStandsBelowTheTestWindowAndThePicturesOnTheScreen)
{
    const QRect testWindow(175, 44, 454, 438 + 30);
    const QRect pictures(4, 234, 171, 332 + 30);
    const QSize simulator(298, 144 + 30);
    const QPoint designed(5, 490);
    const struct {
        QRect screen;
        QPoint place;
    } cases[] = {
        {QRect(0, 0, 1280, 1024), QPoint(5, 600)},
        {QRect(0, 0, 1920, 1080), QPoint(5, 600)},
        // A panel at the top moves the available area, not the windows above it.
        {QRect(0, 28, 1280, 996), QPoint(5, 600)},
        // Too low a screen: held on it, as high as it must.
        {QRect(0, 0, 800, 600), QPoint(5, 426)},
        {QRect(0, 0, 800, 100), QPoint(5, 0)},
    };
    for (const auto& c : cases) {
        const QPoint place = SimulatorPlace(designed, simulator, testWindow, pictures, c.screen);
        EXPECT_EQ(place, c.place) << c.screen.height();
        if (c.screen.height() >= 1000) {
            const QRect simulatorFrame(place, simulator);
            EXPECT_FALSE(simulatorFrame.intersects(testWindow));
            EXPECT_FALSE(simulatorFrame.intersects(pictures));
            EXPECT_TRUE(c.screen.contains(simulatorFrame));
        }
    }
}
