#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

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
QPoint SimulatorPlace(QPoint designed, QSize simulatorFrame, const QRect& testWindowFrame, const QRect& picturesFrame,
                      const QRect& screenArea);
