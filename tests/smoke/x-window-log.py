#!/usr/bin/env python3
"""Logs the top-level windows that show and hide on the display, through Xlib.

usage: x-window-log.py     prints "watching" once it sees every window made from then
                           on, then "shown <id> <title>" and "hidden <id>" as they come.
The display is $DISPLAY; it ends when the display does.

A window that shows and hides again between two looks of a test (the start-up's
title screen on a machine so busy that one look takes seconds) is in the log all
the same: each new window's own map and unmap events come here, with or without a
window manager (which maps a window inside its frame, out of the root window's sight).
"""
import ctypes
import ctypes.util
import sys

CREATE_NOTIFY, DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY = 16, 17, 18, 19
STRUCTURE_NOTIFY, SUBSTRUCTURE_NOTIFY = 1 << 17, 1 << 19
IS_VIEWABLE = 2


class WindowEvent(ctypes.Structure):
    # The fields that the create, destroy, map and unmap events share.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xany", WindowEvent), ("pad", ctypes.c_long * 24)]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window may be gone before it is looked at: its errors are no reason to stop.
ignore_errors = ERROR_HANDLER(lambda display, error: 0)


def load_xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                        ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_void_p)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XSetErrorHandler.argtypes = [ERROR_HANDLER]
    return xlib


def title(xlib, display, window):
    for name in (b"_NET_WM_NAME", b"WM_NAME"):
        kind, unit, count, left = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = xlib.XGetWindowProperty(display, window, xlib.XInternAtom(display, name, 0), 0, 1024, 0, 0,
                                         ctypes.byref(kind), ctypes.byref(unit), ctypes.byref(count),
                                         ctypes.byref(left), ctypes.byref(data))
        if status == 0 and data.value:
            text = ctypes.string_at(data.value, count.value).decode("utf-8", "replace") if unit.value == 8 else ""
            xlib.XFree(data)
            if text:
                return text
    return ""


def main():
    xlib = load_xlib()
    display = xlib.XOpenDisplay(None)
    if not display:
        print("cannot open the display", file=sys.stderr)
        return 1
    xlib.XSetErrorHandler(ignore_errors)
    root = xlib.XDefaultRootWindow(display)
    xlib.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)
    xlib.XSync(display, 0)
    print("watching", flush=True)
    shown = set()

    def show(window):
        if window not in shown:
            shown.add(window)
            print(f"shown {window} {title(xlib, display, window)}", flush=True)

    event = Event()
    while True:
        xlib.XNextEvent(display, ctypes.byref(event))
        window = event.xany.window
        if event.type == CREATE_NOTIFY and event.xany.event == root:
            # Its own map and unmap events, wherever a window manager puts it; one
            # shown before they were asked for is shown now.
            xlib.XSelectInput(display, window, STRUCTURE_NOTIFY)
            attributes = WindowAttributes()
            if xlib.XGetWindowAttributes(display, window, ctypes.byref(attributes)) and \
                    attributes.map_state == IS_VIEWABLE:
                show(window)
        elif event.type == MAP_NOTIFY:
            show(window)
        elif event.type in (UNMAP_NOTIFY, DESTROY_NOTIFY) and window in shown:
            shown.discard(window)
            print(f"hidden {window}", flush=True)


if __name__ == "__main__":
    sys.exit(main())
