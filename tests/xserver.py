# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the tests that run a real window share: their own X server, and a close request as
a window manager's close button sends it."""

import os
import subprocess

SCREEN = (1280, 1024)


def start(screen=SCREEN):
    """Starts Xvfb (96 dpi, no window manager) on a free display, in a process group of its
    own; returns (process, ":N")."""
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % screen,
         "-dpi", "96", "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    if not number:
        proc.kill()
        proc.wait()
        raise RuntimeError("Xvfb did not start")
    return proc, ":" + number


def close_window(display, wid):
    """Asks window wid to close (WM_DELETE_WINDOW), on an open python-xlib display."""
    from Xlib import X, protocol
    window = display.create_resource_object("window", wid)
    event = protocol.event.ClientMessage(
        window=window, client_type=display.intern_atom("WM_PROTOCOLS"),
        data=(32, [display.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    display.flush()
