#pragma once

#include <QRect>
#include <QSize>

// The countdown of the error window, one 250 ms tick at a time. The window
// hands in a display time and says whether to beep; the countdown tells it,
// tick by tick, whether to beep and when to close.
class ErrorWindowCountdown {
public:
    static constexpr int TickMilliseconds = 250;
    // Ticks and beeps a freshly loaded window allows before any display time is handed in.
    static constexpr int LoadTicks = 12;
    static constexpr int BeepBudget = 8;

    enum class TickAction { None, Beep, Close };

    // The load step: no display time handed in yet, beeping on.
    explicit ErrorWindowCountdown(qint16 barCodeFlag);

    // The display time in ticks (0: none given) for the next tick to take, and whether to beep
    // while counting. Handing in again restarts the count at the next tick; the beep budget stays.
    void hand(int ticks, bool beepWhileCounting);

    TickAction tick();

    // At a badge reader station nobody is at the keyboard to press OK.
    bool showsOkButton() const { return barCodeFlag_ == 0; }

private:
    qint16 barCodeFlag_;
    // Positive: waiting for the next tick; 0: no display time was given; -1: taken.
    int handedTicks_ = 0;
    bool beepWhileCounting_ = true;
    int ticksLeft_ = LoadTicks;
    int beepsLeft_ = BeepBudget;
};

// Places and sizes of the error window in twips.
struct ErrorWindowLayout {
    QSize window;
    QRect label;
    QRect okButton;

    bool operator==(const ErrorWindowLayout&) const = default;
};

// The design layout; a notice longer than 160 characters grows the window by the square root of
// its length over 160, so a long text still fits at the same font.
ErrorWindowLayout ErrorWindowLayoutFor(qsizetype textLength);
