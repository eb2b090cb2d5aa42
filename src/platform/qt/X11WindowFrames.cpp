/*
 * Writes Motif hints on the program's windows as they are shown, and watches X property changes to
 * unroll a window that became shaded. The Qt event filter does the first through SetHints and
 * HintsOf, the native event filter the second through IsShaded and Unshade. Both only look on: the
 * native filter returns false throughout, so Qt still handles the events. Neither filter is
 * installed unless Qt runs on its xcb platform.
 */
#include "platform/qt/X11WindowFrames.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>

// Xlib's macros (Bool, None, Status ...) clash with Qt's names: after Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The Motif window manager hints: flags, functions, decorations, input mode, status.
constexpr long HintsFunctions = 1;
// This and the bit before it go into the first field and tell the manager that the functions and
// decorations fields hold values: 1 | 2 = 3.
constexpr long HintsDecorations = 2;
// The function bits start at 2. Bit 1 stands for all functions and turns the other bits into
// exceptions, so it must stay out of the sum.
constexpr long FunctionResize = 2;
constexpr long FunctionMove = 4;
constexpr long FunctionMinimize = 8;
constexpr long FunctionMaximize = 16;
constexpr long FunctionClose = 32;
constexpr long DecorationBorder = 2;
constexpr long DecorationResizeHandle = 4;
constexpr long DecorationTitle = 8;
constexpr long DecorationMenu = 16;
constexpr long DecorationMinimize = 32;
constexpr long DecorationMaximize = 64;
using MotifHints = std::array<long, 5>;

// Null when Qt does not run on X11, so callers test the result before any Xlib call.
Display* X11Display()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// A window whose minimum and maximum size are both 400 x 300 is fixed, whatever its flags. Of the
// others, a dialog counts as resizable only with a maximise box, and other window types do in any
// case.
bool Resizable(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    if (window.minimumSize() == window.maximumSize())
        return false;
    return window.windowType() != Qt::Dialog || (flags & Qt::WindowMaximizeButtonHint);
}

// A dialog with title, system menu and close box, but no maximise box, gets functions 4 | 32 = 36
// and decorations 2 | 8 | 16 = 26, so the result is {3, 36, 26, 0, 0}. Close has a function bit
// but no decoration bit. A frameless window loses its decorations but keeps its functions, which a
// manager may also offer by keyboard or menu.
MotifHints HintsOf(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    long functions = FunctionMove;
    long decorations = DecorationBorder | DecorationTitle;
    if (Resizable(window)) {
        functions |= FunctionResize;
        decorations |= DecorationResizeHandle;
    }
    if (flags & Qt::WindowSystemMenuHint)
        decorations |= DecorationMenu;
    if (flags & Qt::WindowMinimizeButtonHint) {
        functions |= FunctionMinimize;
        decorations |= DecorationMinimize;
    }
    if (flags & Qt::WindowMaximizeButtonHint) {
        functions |= FunctionMaximize;
        decorations |= DecorationMaximize;
    }
    if (flags & Qt::WindowCloseButtonHint)
        functions |= FunctionClose;
    // A window without a title bar keeps none.
    if ((flags & Qt::FramelessWindowHint) || ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowTitleHint)))
        decorations = 0;
    return {HintsFunctions | HintsDecorations, functions, decorations, 0, 0};
}

void SetHints(QWidget& window)
{
    Display* display = X11Display();
    if (!display)
        return;
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    const MotifHints hints = HintsOf(window);
    // For format 32 Xlib takes an array of long, even where long has 64 bits, hence the element
    // type of MotifHints. The property's own atom serves as its type as well.
    XChangeProperty(display, Window(window.winId()), property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints.data()), int(hints.size()));
    // Xlib only queues the request; flushing sends it to the server now instead of with some later
    // call.
    XFlush(display);
}

bool IsShaded(Display* display, Window window)
{
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom shaded = XInternAtom(display, "_NET_WM_STATE_SHADED", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // Reads at most 64 atoms of the state list. A window without the property also yields Success,
    // but with no data.
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data)
            == Success
        && data) {
        // Format 32 items come back as long, the size of an Atom, so the cast holds for this
        // format only.
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i)
                found = found || reinterpret_cast<const Atom*>(data)[i] == shaded;
        XFree(data);
    }
    return found;
}

// Asks the window manager to unroll the window, as a pager would.
void Unshade(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 0; // remove
    event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_SHADED", False));
    event.xclient.data.l[3] = 1; // from an application
    // Sent to the root window with the two substructure masks, the message reaches the window
    // manager, which owns the state; writing the property directly would not unroll a mapped
    // window.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

bool IsProgramWindow(Window window)
{
    // internalWinId only reads the id, where winId would create a native window for a widget that
    // has none yet.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->testAttribute(Qt::WA_WState_Created) && Window(widget->internalWinId()) == window)
            return true;
    return false;
}

} // namespace

X11WindowFrames::X11WindowFrames()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    qGuiApp->installEventFilter(this);
    qGuiApp->installNativeEventFilter(this);
}

X11WindowFrames::~X11WindowFrames()
{
    // The application object may already be gone here. Removing a filter that was never installed
    // does nothing.
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

// A window's Show comes before it is mapped, when the window manager reads the hints.
bool X11WindowFrames::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && widget->isWindow() && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip)
            SetHints(*widget);
    return QObject::eventFilter(watched, event);
}

bool X11WindowFrames::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client; masking it off lets both kinds match, as
    // 156 & 0x7f = 28.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    Display* display = X11Display();
    if (!display || change->atom != XInternAtom(display, "_NET_WM_STATE", False) || !IsProgramWindow(change->window))
        return false;
    // Unrolling changes the same property again, but that notice finds the window no longer
    // shaded, so the exchange ends there.
    if (IsShaded(display, change->window))
        Unshade(display, change->window);
    return false;
}
