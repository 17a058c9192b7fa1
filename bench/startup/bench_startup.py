# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up of the program beside an empty Qt window of the same size and title.

In one X server (Xvfb, 96 dpi, no window manager), runs the two alternately and measures for
each run the time from process start to the first frame painted in its mapped window (the
first XDamage report on it), and the resident memory once the window shows: at that first
frame, and again when it has settled half a second later (with the work the program does
after its first frame). Prints the medians and the ratios program / empty window.

Usage: bench_startup.py PROGRAM EMPTY_WINDOW [RUNS]
"""

import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage

SETTLE = 0.5  # seconds after the first frame before resident memory is read


def start_x():
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                             "-dpi", "96", "-nolisten", "tcp"],
                            pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    return proc, ":" + number


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def one_run(dpy, program, env):
    damage_event = dpy.query_extension(damage.extname).first_event + damage.DamageNotifyCode
    root = dpy.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    dpy.sync()
    started = time.monotonic()
    proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    mapped = set()
    watched = []
    try:
        deadline = started + 20
        while time.monotonic() < deadline:
            while dpy.pending_events():
                event = dpy.next_event()
                if event.type == X.CreateNotify:
                    # Watch from creation, so no early frame slips by.
                    watched.append(event.window.damage_create(damage.DamageReportNonEmpty))
                elif event.type == X.MapNotify:
                    mapped.add(event.window.id)
                elif event.type == damage_event:
                    drawable = getattr(event.drawable, "id", event.drawable)
                    if drawable in mapped:
                        painted = time.monotonic() - started
                        shown = resident_kib(proc.pid)
                        time.sleep(SETTLE)
                        return painted, shown, resident_kib(proc.pid)
            time.sleep(0.0005)
        raise RuntimeError("no frame from " + program)
    finally:
        for handle in watched:
            dpy.damage_destroy(handle)
        proc.kill()
        proc.wait()
        dpy.sync()
        while dpy.pending_events():
            dpy.next_event()


def main():
    program, empty = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 21
    xvfb, name = start_x()
    try:
        env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb",
                   DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        dpy = display.Display(name)
        # Damage handles of windows already gone fail to destroy; that is expected.
        dpy.set_error_handler(lambda *_: None)
        dpy.damage_query_version()
        results = {program: [], empty: []}
        one_run(dpy, program, env)  # warm the file cache for both
        one_run(dpy, empty, env)
        for _ in range(runs):
            for binary in (program, empty):
                results[binary].append(one_run(dpy, binary, env))
        medians = {}
        for binary, label in ((program, "ocean-gulfs"), (empty, "empty window")):
            medians[binary] = [statistics.median(column) for column in zip(*results[binary])]
            print("%-13s first frame %5.1f ms   resident %6d KiB at it, %6d KiB settled"
                  "   (times: %s)" % (
                      label, medians[binary][0] * 1000, medians[binary][1], medians[binary][2],
                      " ".join("%.0f" % (t * 1000) for t, _, _ in results[binary])))
        ratio = [a / b for a, b in zip(medians[program], medians[empty])]
        print("ratio         time %.3f x   memory %.3f x at the first frame, %.3f x settled"
              "   (%d runs each)" % (ratio[0], ratio[1], ratio[2], runs))
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
