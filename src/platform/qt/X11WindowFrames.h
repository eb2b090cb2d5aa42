#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Under an X window manager each window's frame offers what the window's flags
// name and nothing more. Qt tells the manager the frame's functions (the Motif
// hints) only when a window asks for a minimise, maximise or close box, and
// otherwise allows every function, so a window with none of them got all three.
// This sets the functions and decorations to the ones the flags name as each
// window is shown: resizing (and with it maximising) only for a window of a
// size not fixed that is no dialog without a maximise box, as the program's
// dialogs are laid out at one size. A manager that offers more anyway (openbox
// keeps minimise, close and shade on every titled frame) is undone where it
// shows: a shaded window of the program unrolls at once. Without X, or without
// a window manager to read them, it does nothing that shows.
class X11WindowFrames final : public QObject,
                              public QAbstractNativeEventFilter {
public:
    X11WindowFrames();
    ~X11WindowFrames() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};
