/*
 * Works out window positions from the numbers and frames passed in, without touching a window
 * itself.
 */
#include "teststation/TestWindowPlacement.h"

#include <algorithm>

int TestWindowLeft(int screenWidth, int designedLeft, int picturesLeft, int picturesWidth)
{
    return screenWidth >= WideScreenPixels ? picturesLeft + picturesWidth : designedLeft;
}

int ResultPicturesTop(int screenWidth, int promptTop, int promptHeight, int testWindowTop, int testWindowHeight,
                      int picturesHeight)
{
    if (screenWidth < WideScreenPixels)
        return testWindowTop + testWindowHeight - picturesHeight;
    return promptTop + promptHeight;
}

QPoint SimulatorPlace(QPoint designed, QSize simulatorFrame, const QRect& testWindowFrame, const QRect& picturesFrame,
                      const QRect& screenArea)
{
    constexpr int gap = 4;
    // QRect's bottom() is its last row, so the + 1 steps past it: bottoms of 399 and 349 give a
    // top of 404.
    int top = std::max(testWindowFrame.bottom(), picturesFrame.bottom()) + 1 + gap;
    top = std::min(top, screenArea.bottom() + 1 - simulatorFrame.height());
    // Applied last, so a simulator taller than the screen area keeps its top in view.
    return QPoint(designed.x(), std::max(top, screenArea.top()));
}
