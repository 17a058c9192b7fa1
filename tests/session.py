# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop session of a test's own: an X server (Xvfb, 96 dpi, no window manager), a D-Bus
session bus and the accessibility bus, with a HOME and runtime folder that nothing else
uses. What it starts, and what is started in it, ends with close(), and its folders go."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

import xserver


def end_process_group(proc):
    """Ends a process started in a group of its own, with all it started: asked first, then
    made to."""
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


class Session:
    def __init__(self, screen=xserver.SCREEN):
        self.home = tempfile.mkdtemp(prefix="ocean-gulfs-session-")
        self.procs = []
        runtime = os.path.join(self.home, "run")
        os.mkdir(runtime, 0o700)
        # Nothing of the caller's desktop: its programs find only this session.
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
            "HOME": self.home, "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
        }
        try:
            xvfb, self.env["DISPLAY"] = xserver.start(screen)
            self.procs.append(xvfb)
            self._start_buses()
        except BaseException:
            self.close()
            raise

    def _start_buses(self):
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("the D-Bus session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        # The launcher owns org.a11y.Bus once the accessibility bus is up.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            names = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"],
                env=self.env, capture_output=True, text=True).stdout
            if "org.a11y.Bus" in names:
                return
            time.sleep(0.05)
        raise RuntimeError("the accessibility bus did not start")

    def start(self, command, **args):
        """Starts command in this session, in a process group of its own; args go to Popen
        (env replaces the session's)."""
        options = {"env": self.env, "stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
                   "stderr": subprocess.DEVNULL, "start_new_session": True}
        options.update(args)
        self.procs.append(subprocess.Popen(command, **options))
        return self.procs[-1]

    def close(self):
        for proc in reversed(self.procs):
            end_process_group(proc)
            for pipe in (proc.stdin, proc.stdout, proc.stderr):
                if pipe:
                    pipe.close()
        shutil.rmtree(self.home, ignore_errors=True)
