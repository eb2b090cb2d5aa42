#include "teststation/TestWindowPlacement.h"

#include <gtest/gtest.h>

namespace {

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
