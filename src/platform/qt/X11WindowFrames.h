#pragma once

#include <QObject>

// A window that names the buttons of its frame (Qt::CustomizeWindowHint) gets
// just those from an X window manager. Qt tells the manager the frame's
// functions (the Motif hints) only when a window asks for a minimise, maximise
// or close box, and otherwise allows every function, so a window with none of
// them got all three. This sets the functions to the ones the window's flags
// name (with resizing only when its size is not fixed) as each window is shown.
// Without X, or without a window manager to read them, it does nothing that shows.
class X11WindowFrames final : public QObject {
public:
    X11WindowFrames();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
