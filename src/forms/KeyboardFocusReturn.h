#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <vector>

class QWidget;

// On a bare X display (a kiosk without a window manager) nobody hands the
// keyboard back when a window closes: it falls to the root window, and badge
// readers that type as a keyboard lose what they type. When the window that has
// the keyboard closes, this gives it to the window of this program that had it
// before, the last one still shown and enabled (a modal window first), else to
// the main window. A window
// manager does the same itself; a window closing while the person works in
// another program (this one inactive) changes nothing.
class KeyboardFocusReturn final : public QObject {
public:
    explicit KeyboardFocusReturn(QWidget& mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusWindowChanged(QWindow* now);
    void giveBack();

    QWidget& mainWindow_;
    // The windows that had the keyboard, the latest last, each once.
    std::vector<QPointer<QWindow>> history_;
};
