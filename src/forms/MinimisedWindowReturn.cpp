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

bool MinimisedWindowReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange)
        return QObject::eventFilter(watched, event);
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow())
        return QObject::eventFilter(watched, event);
    const bool minimised = window->windowState() & Qt::WindowMinimized;
    if (window == &mainWindow_ && !minimised)
        minimisedByCommand_ = false;
    if (minimised && !minimisedByCommand_ && !(window->windowFlags() & Qt::WindowMinimizeButtonHint))
        // Once the state change has settled, as the manager may still be minimising the rest.
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(window), this] {
            if (window && !minimisedByCommand_ && (window->windowState() & Qt::WindowMinimized)) {
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                window->raise();
            }
        });
    return QObject::eventFilter(watched, event);
}
