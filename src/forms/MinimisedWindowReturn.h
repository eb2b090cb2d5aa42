#pragma once

#include <QObject>

class QWidget;

// A window manager may minimise a window of this program that has no minimise
// box (openbox keeps minimise on every frame, and minimises a dialog's whole
// family, the main window with it): on a kiosk without a task bar it is lost,
// and a black screen is left. Such a window of the main window's comes straight
// back, and the main window with it. The main window alone follows its own rule
// (it may stay minimised where the settings allow it), and its File, Minimize
// minimises the program: then the windows minimised with it stay so until the
// main window is brought back.
class MinimisedWindowReturn final : public QObject {
public:
    explicit MinimisedWindowReturn(QWidget& mainWindow);

    // File, Minimize.
    void minimiseMainWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& mainWindow_;
    bool minimisedByCommand_ = false;
};
