#include "forms/MinimisedWindowReturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

MinimisedWindowReturn::MinimisedWindowReturn(QWidget& mainWindow) : QObject(&mainWindow), mainWindow_(mainWindow)
{
    qApp->installEventFilter(this);
}

void MinimisedWindowReturn::minimiseMainWindow()
{
    minimisedByCommand_ = true;
    mainWindow_.showMinimized();
}

namespace {

bool BelongsTo(const QWidget& window, const QWidget& mainWindow)
{
    const QWidget* ancestor = window.parentWidget();
    while (ancestor && ancestor != &mainWindow)
        ancestor = ancestor->parentWidget();
    return ancestor == &mainWindow;
}

} // namespace

bool MinimisedWindowReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange)
        return QObject::eventFilter(watched, event);
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow())
        return QObject::eventFilter(watched, event);
    const bool minimised = window->windowState() & Qt::WindowMinimized;
    // The main window's own rule decides whether it stays minimised.
    if (window == &mainWindow_) {
        if (!minimised)
            minimisedByCommand_ = false;
        return QObject::eventFilter(watched, event);
    }
    if (minimised && !minimisedByCommand_ && BelongsTo(*window, mainWindow_)
        && !(window->windowFlags() & Qt::WindowMinimizeButtonHint))
        // Once the state change has settled, as the manager may still be minimising the rest.
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(window), this] {
            if (window && !minimisedByCommand_ && (window->windowState() & Qt::WindowMinimized)) {
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                window->raise();
                // Openbox brings back the family with it; a manager that does not, the main window too.
                if (mainWindow_.windowState() & Qt::WindowMinimized)
                    mainWindow_.setWindowState(mainWindow_.windowState() & ~Qt::WindowMinimized);
            }
        });
    return QObject::eventFilter(watched, event);
}
