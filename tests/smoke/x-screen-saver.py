#!/usr/bin/env python3
"""Reads the X server's screen-saver timeout and display power saving, through Xlib.

usage: x-screen-saver.py          prints "timeout=<seconds> dpms=<on|off|none>"
The display is $DISPLAY.
"""
import ctypes
import ctypes.util
import sys


def main():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xext = ctypes.CDLL(ctypes.util.find_library("Xext") or "libXext.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        print("cannot open the display", file=sys.stderr)
        return 1
    timeout, interval, blanking, exposures = (ctypes.c_int() for _ in range(4))
    xlib.XGetScreenSaver.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 4
    xlib.XGetScreenSaver(display, ctypes.byref(timeout), ctypes.byref(interval), ctypes.byref(blanking),
                         ctypes.byref(exposures))
    dpms = "none"
    event, error = ctypes.c_int(), ctypes.c_int()
    xext.DPMSQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    xext.DPMSCapable.argtypes = [ctypes.c_void_p]
    if xext.DPMSQueryExtension(display, ctypes.byref(event), ctypes.byref(error)) and xext.DPMSCapable(display):
        level, state = ctypes.c_ushort(), ctypes.c_ubyte()
        xext.DPMSInfo.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ushort), ctypes.POINTER(ctypes.c_ubyte)]
        xext.DPMSInfo(display, ctypes.byref(level), ctypes.byref(state))
        dpms = "on" if state.value else "off"
    print(f"timeout={timeout.value} dpms={dpms}")
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main())
