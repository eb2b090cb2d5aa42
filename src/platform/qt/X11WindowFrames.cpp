#include "platform/qt/X11WindowFrames.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <array>

// Xlib's macros (Bool, None, Status ...) clash with Qt's names: after Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The Motif window manager hints: flags, functions, decorations, input mode, status.
constexpr long HintsFunctions = 1;
constexpr long HintsDecorations = 2;
constexpr long FunctionResize = 2;
constexpr long FunctionMove = 4;
constexpr long FunctionMinimize = 8;
constexpr long FunctionMaximize = 16;
constexpr long FunctionClose = 32;
using MotifHints = std::array<long, 5>;

MotifHints ReadHints(Display* display, Window window, Atom property)
{
    MotifHints hints{};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, long(hints.size()), False, property, &type, &format, &count,
                           &after, &data)
            == Success
        && data) {
        if (format == 32)
            for (unsigned long i = 0; i < count && i < hints.size(); ++i)
                hints[i] = reinterpret_cast<const long*>(data)[i];
        XFree(data);
    }
    return hints;
}

long FunctionsOf(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    long functions = FunctionMove;
    if (window.minimumSize() != window.maximumSize())
        functions |= FunctionResize;
    if (flags & Qt::WindowMinimizeButtonHint)
        functions |= FunctionMinimize;
    if (flags & Qt::WindowMaximizeButtonHint)
        functions |= FunctionMaximize;
    if (flags & Qt::WindowCloseButtonHint)
        functions |= FunctionClose;
    return functions;
}

void SetFunctions(QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    const Window id = Window(window.winId());
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    MotifHints hints = ReadHints(display, id, property);
    hints[0] = (hints[0] & HintsDecorations) | HintsFunctions;
    hints[1] = FunctionsOf(window);
    XChangeProperty(display, id, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints.data()), int(hints.size()));
    XFlush(display);
}

} // namespace

X11WindowFrames::X11WindowFrames()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qGuiApp->installEventFilter(this);
}

// A window's Show comes before it is mapped, when the window manager reads the hints.
bool X11WindowFrames::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && widget->isWindow() && (widget->windowFlags() & Qt::CustomizeWindowHint)
            && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip)
            SetFunctions(*widget);
    return QObject::eventFilter(watched, event);
}
