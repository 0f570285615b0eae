#!/usr/bin/env python3
"""Moves the X keyboard focus as a window manager would, where a virtual display has none.

usage: take_focus.py TITLE SECONDS
Waits for the top-level window named TITLE, gives it the keyboard focus, and SECONDS later gives the
focus to a small window of its own, so that TITLE loses it; then stays a few seconds and ends. Uses
the X library itself (through ctypes), so it needs nothing that a display's clients do not have.
"""
import ctypes
import sys
import time

REVERT_TO_PARENT = 2
CURRENT_TIME = 0

x = ctypes.cdll.LoadLibrary("libX11.so.6")
Window = ctypes.c_ulong
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = Window
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                         ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
x.XSetInputFocus.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_ulong]
x.XCreateSimpleWindow.restype = Window
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x.XMapWindow.argtypes = [ctypes.c_void_p, Window]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]


def find(display, root, title):
    parent, kids, count = Window(), ctypes.POINTER(Window)(), ctypes.c_uint()
    x.XQueryTree(display, root, ctypes.byref(Window()), ctypes.byref(parent), ctypes.byref(kids),
                 ctypes.byref(count))
    for i in range(count.value):
        name = ctypes.c_char_p()
        if x.XFetchName(display, kids[i], ctypes.byref(name)) and name.value == title:
            return kids[i]
    return None


def focus(display, window):
    x.XSetInputFocus(display, window, REVERT_TO_PARENT, CURRENT_TIME)
    x.XSync(display, 0)


def main():
    title, seconds = sys.argv[1].encode(), float(sys.argv[2])
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("take_focus.py: no X display")
    root = x.XDefaultRootWindow(display)
    for _ in range(600):
        window = find(display, root, title)
        if window:
            break
        time.sleep(0.05)
    else:
        sys.exit("take_focus.py: no window named " + sys.argv[1])
    time.sleep(0.5)
    focus(display, window)
    time.sleep(seconds)
    other = x.XCreateSimpleWindow(display, root, 0, 0, 8, 8, 0, 0, 0)
    x.XMapWindow(display, other)
    x.XSync(display, 0)
    time.sleep(0.2)
    focus(display, other)
    time.sleep(3)


main()
