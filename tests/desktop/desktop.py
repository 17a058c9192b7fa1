# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop for tests of the program as a user meets it: a session of its own
(session.py: Xvfb, a D-Bus session bus and the accessibility bus) for the whole run, which this
process uses too, stopped at the end. Import this module before pyatspi: the accessibility
client reads the bus address from the environment when it is loaded.
"""

import atexit
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import session  # noqa: E402
import xserver  # noqa: E402
from readback import wait_until  # noqa: E402,F401 (the tests use desktop.wait_until)

SCREEN = xserver.SCREEN
# One for the whole run; this process and pyatspi use it too.
_session = session.Session(SCREEN)
os.environ.update(_session.env)
atexit.register(_session.close)
signal.signal(signal.SIGTERM, lambda *_: (_session.close(), os._exit(1)))


def start(program, *, env=None):
    """Starts the program on this desktop with the accessibility bridge on."""
    child_env = dict(os.environ)
    child_env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                      "LANG": "bg_BG.UTF-8", "LC_ALL": "C.UTF-8"})
    child_env.update(env or {})
    return _session.start([program], env=child_env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                          text=True).stdout


def fill_clipboard(text):
    """Puts text on the X clipboard, served until the X server stops."""
    proc = _session.start(["xclip", "-quiet", "-selection", "clipboard"], stdin=subprocess.PIPE)
    proc.stdin.write(text.encode())
    proc.stdin.close()
    wait_until(lambda: subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                      capture_output=True).stdout.decode() == text,
               what="the clipboard to hold the text")


def window_of(proc, timeout=10):
    """The X window id of the program's visible top-level window."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return int(found[0])
        if proc.poll() is not None:
            raise RuntimeError("the program ended early: " + proc.stderr.read())
        time.sleep(0.05)
    raise RuntimeError("no window appeared")


def screenshot(window, path):
    subprocess.run(["import", "-window", str(window), path], check=True)


class X:
    """What the X server knows of a window, read with python-xlib."""

    def __init__(self):
        from Xlib import display
        self.display = display.Display()

    def _window(self, wid):
        return self.display.create_resource_object("window", wid)

    def geometry(self, wid):
        """Position on the screen and size of the window's client area."""
        window = self._window(wid)
        geometry = window.get_geometry()
        origin = window.translate_coords(self.display.screen().root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    def size_hints(self, wid):
        hints = self._window(wid).get_wm_normal_hints()
        return ((hints.min_width, hints.min_height), (hints.max_width, hints.max_height))

    def motif_hints(self, wid):
        """(functions, decorations) of _MOTIF_WM_HINTS."""
        atom = self.display.intern_atom("_MOTIF_WM_HINTS")
        prop = self._window(wid).get_full_property(atom, 0)
        return prop.value[1], prop.value[2]

    def wm_class(self, wid):
        """(instance, class) of WM_CLASS."""
        return self._window(wid).get_wm_class()

    def text_property(self, wid, name):
        """A UTF-8 text property of the window, or None."""
        prop = self._window(wid).get_full_property(self.display.intern_atom(name), 0)
        return None if prop is None else bytes(prop.value).decode()

    def close(self, wid):
        """Asks the window to close, as a window manager's close button does."""
        xserver.close_window(self.display, wid)


class FirstFrame:
    """Tells when a program's window has its first frame painted: its first XDamage report.

    Made before the program starts: it holds back the window's map, as a window manager may,
    to watch the window's contents from before they can be drawn, maps it as asked, and then
    steps aside. Configure requests are passed on unchanged meanwhile."""

    def __init__(self):
        from Xlib import X, display
        from Xlib.ext import damage
        self._X, self._damage = X, damage
        self.display = display.Display()
        self.display.damage_query_version()
        self._damage_event = (self.display.query_extension(damage.extname).first_event
                              + damage.DamageNotifyCode)
        self._root = self.display.screen().root
        self._root.change_attributes(
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.display.sync()

    def _pass_on(self, event):
        X = self._X
        changes = {}
        for bit, name in [(X.CWX, "x"), (X.CWY, "y"), (X.CWWidth, "width"),
                          (X.CWHeight, "height"), (X.CWBorderWidth, "border_width"),
                          (X.CWStackMode, "stack_mode")]:
            if event.value_mask & bit:
                changes[name] = getattr(event, name)
        if event.value_mask & X.CWSibling:
            changes["sibling"] = event.above_sibling
        event.window.configure(**changes)

    def wait(self, proc, timeout=10):
        """Returns the X id of the window proc maps first, once its first frame is painted."""
        X = self._X
        deadline = time.monotonic() + timeout
        window = None
        try:
            while time.monotonic() < deadline:
                while self.display.pending_events():
                    event = self.display.next_event()
                    if event.type == X.ConfigureRequest:
                        self._pass_on(event)
                    elif event.type == X.MapRequest and window is None:
                        window = event.window
                        window.damage_create(self._damage.DamageReportNonEmpty)
                        window.map()
                        self._root.change_attributes(event_mask=X.NoEventMask)
                    elif event.type == X.MapRequest:
                        event.window.map()
                    elif event.type == self._damage_event and window is not None and \
                            getattr(event.drawable, "id", event.drawable) == window.id:
                        return window.id
                self.display.flush()
                if proc.poll() is not None:
                    raise RuntimeError("the program ended early: " + proc.stderr.read())
                time.sleep(0.005)
            raise AssertionError("no frame painted" if window else "no window mapped")
        finally:
            self._root.change_attributes(event_mask=X.NoEventMask)
            self.display.close()


class Events:
    """Collects accessibility events of the given types, as a screen reader hears them."""

    def __init__(self, *types):
        import pyatspi
        self._pyatspi = pyatspi
        self._types = types
        self.seen = []
        pyatspi.Registry.registerEventListener(self._on_event, *types)

    def _on_event(self, event):
        self.seen.append(event)

    def pump(self, seconds):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.02)

    def wait_for(self, predicate, timeout=5, what="an event"):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for event in self.seen:
                if predicate(event):
                    return event
            self.pump(0.05)
        raise AssertionError("timed out waiting for " + what)

    def close(self):
        self._pyatspi.Registry.deregisterEventListener(self._on_event, *self._types)
