#include "forms/KeyboardFocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// The window of this program that may take the keyboard, as its widget.
QWidget* TakerOf(const QWindow* window)
{
    if (!window || !window->isVisible())
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget->isVisible() && widget->isEnabled() && widget->windowType() != Qt::Popup
                           && widget->windowType() != Qt::ToolTip
                       ? widget
                       : nullptr;
    return nullptr;
}

} // namespace

KeyboardFocusReturn::KeyboardFocusReturn(QWidget& mainWindow) : mainWindow_(mainWindow)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &KeyboardFocusReturn::focusWindowChanged);
    qApp->installEventFilter(this);
}

void KeyboardFocusReturn::focusWindowChanged(QWindow* now)
{
    // The keyboard falls off a window that has closed: a window clicked just as it
    // closes (Simulate, which closes the simulator) takes it only after its Hide.
    if (!now && !history_.empty() && history_.back() && !history_.back()->isVisible())
        QTimer::singleShot(0, this, &KeyboardFocusReturn::giveBack);
    std::erase_if(history_, [now](const QPointer<QWindow>& window) { return window.isNull() || window == now; });
    if (now)
        history_.emplace_back(now);
}

bool KeyboardFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        // A window of this program closes while the program has the keyboard; looked
        // at once the closing has settled, as a window manager may be handing the
        // keyboard on meanwhile.
        if (widget && widget->isWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive)
            QTimer::singleShot(0, this, &KeyboardFocusReturn::giveBack);
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardFocusReturn::giveBack()
{
    if (TakerOf(QGuiApplication::focusWindow()))
        return;
    QWidget* taker = QApplication::activeModalWidget();
    for (auto window = history_.rbegin(); !taker && window != history_.rend(); ++window)
        taker = TakerOf(*window);
    // The main window may never have had it: a modal window shown with it took it first.
    if (!taker)
        taker = TakerOf(mainWindow_.windowHandle());
    if (taker)
        taker->activateWindow();
}
