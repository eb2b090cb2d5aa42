/*
 * Times the error window's beeps and closing, and sizes it for its text. hand() only leaves a
 * display time; the next tick() picks it up, so a running count changes on a tick.
 */
#include "settings/ErrorWindow.h"

#include <QtMath>

ErrorWindowCountdown::ErrorWindowCountdown(qint16 barCodeFlag) : barCodeFlag_(barCodeFlag) {}

void ErrorWindowCountdown::hand(int ticks, bool beepWhileCounting)
{
    handedTicks_ = ticks;
    beepWhileCounting_ = beepWhileCounting;
}

ErrorWindowCountdown::TickAction ErrorWindowCountdown::tick()
{
    if (handedTicks_ > 0) {
        ticksLeft_ = handedTicks_;
        // From here on the time counts as given, so the window closes once the count runs out:
        // hand(4) counts four ticks and closes on the fifth.
        handedTicks_ = -1;
    }
    if (ticksLeft_ > 0) {
        const bool beep = beepWhileCounting_ && beepsLeft_ > 0;
        --ticksLeft_;
        // Falls on silent ticks too, so beeps can come only in the first 8 counted ticks.
        --beepsLeft_;
        return beep ? TickAction::Beep : TickAction::None;
    }
    // Without a display time a keyboard station's notice waits for OK.
    if (barCodeFlag_ == 0 && handedTicks_ == 0)
        return TickAction::None;
    handedTicks_ = -1;
    return TickAction::Close;
}

ErrorWindowLayout ErrorWindowLayoutFor(qsizetype textLength)
{
    constexpr int OkHeight = 615;
    ErrorWindowLayout layout{QSize(5265, 3495), QRect(240, 240, 4695, 2295), QRect(1560, 2760, 1695, OkHeight)};
    constexpr qsizetype DesignLength = 160;
    if (textLength <= DesignLength)
        return layout;

    // Both sides grow by this root, so the area follows the length: 640 characters give factor 2,
    // a window of 10530 by 6990.
    const double factor = qSqrt(double(textLength) / DesignLength);
    layout.window = QSize(qRound(layout.window.width() * factor), qRound(layout.window.height() * factor));
    layout.label.setWidth(layout.window.width() - 300);
    layout.label.setHeight(layout.window.height() - OkHeight - 600);
    layout.okButton.moveTop(layout.window.height() - OkHeight - 500);
    return layout;
}
