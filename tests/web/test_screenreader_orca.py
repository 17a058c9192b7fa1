# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says in the browser, for the keys a blind pupil presses first and for a click:
real (not headless) Chromium and Firefox windows in their own Xvfb, D-Bus session and
accessibility bus, each with its own HOME and runtime folder; Orca's debug log holds what it
would say, with no speech module (speech-dispatcher is not reached, so it can't hold the run
up). Real keys and a click from xdotool. Prints the transcript."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import VIEWPORT, end_process_group, wait_until  # noqa: E402
from page import OCEAN_AT, ORIGIN, main  # noqa: E402
from static_host import Site  # noqa: E402

SITE = SHOTS = VERSION = None

# Each step, and the words Orca must say for it, as on the desktop: the control's name, role
# and state, the chosen gulf as the keyboard enters the list, the report box and its text.
STEPS = [
    ("load", ["Справка за океана"]),
    ("Tab", ["Океан", "Атлантически", "radio button", "not selected"]),
    ("Down", ["Индийски", "selected"]),
    ("Tab", ["Име на залив", "Таджуренски"]),
    ("Down", ["Тайландски"]),
    ("Tab", ["Справка за океана", "Посочен океан: Тихи"]),
    ("click 1", ["Индийски", "radio button", "selected"]),
]

# Browse mode (Orca+A): Orca's own keys find the next or previous radio button (R, Shift+R)
# and give it the page's focus; Space and Enter go on to it and choose, then Tab goes on in
# the program's order, from the ocean to its last gulf.
BROWSE_STEPS = [
    ("load", ["Справка за океана"]),
    ("Insert+a", ["Browse mode"]),
    ("r", ["Атлантически", "radio button"]),
    ("r", ["Индийски", "radio button"]),
    ("space", ["selected"]),
    ("Tab", ["Име на залив", "Таджуренски"]),
    ("Insert+a", ["Browse mode"]),
    ("shift+r", ["Тихи", "not selected"]),
    ("Return", []),                       # chosen: Tab finds the Pacific's last gulf
    ("Tab", ["Тонкин"]),
]


class Desktop:
    """Xvfb, a D-Bus session, the accessibility bus and Orca, in folders of their own."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="ocean-gulfs-orca-")
        self.procs = []
        runtime = os.path.join(self.home, "run")
        os.mkdir(runtime, 0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8",
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            # Orca's speech goes to no speech server: it only logs what it would say.
            "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(runtime, "no-speechd"),
            "NO_AT_BRIDGE": "0", "GNOME_ACCESSIBILITY": "1", "ACCESSIBILITY_ENABLED": "1",
        }
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0",
                    "%dx%dx24" % VIEWPORT, "-nolisten", "tcp"], pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as f:
            self.env["DISPLAY"] = ":" + f.readline().strip()
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                              "--print-pid=1"], env=self.env, capture_output=True, text=True,
                             check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"], self.bus_pid = bus[0], int(bus[1])
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.log = os.path.join(self.home, "orca.log")
        self.start(["orca", "--debug-file=" + self.log])
        wait_until(lambda: os.path.exists(self.log) and "SPEECH" in self.read(), timeout=60,
                   what="Orca's start")

    def start(self, command, **args):
        self.procs.append(subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                           start_new_session=True, **args))
        return self.procs[-1]

    def read(self):
        with open(self.log, errors="replace") as f:
            return f.read()

    def said(self, since=0):
        """What Orca said after the given length of its log: one line an utterance."""
        lines = []
        for line in self.read()[since:].splitlines():
            if "SPEECH OUTPUT: '" in line:
                # The text, then the voice's settings as a dict.
                text = line.split("SPEECH OUTPUT: '", 1)[1]
                text = text[:text.rfind("' {")] if text.endswith("}") else text.rstrip("'")
                text = text.strip()
                if text:
                    lines.append(text)
        return lines

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def close(self):
        for proc in reversed(self.procs):
            end_process_group(proc)
        try:
            os.kill(self.bus_pid, signal.SIGTERM)
        except (AttributeError, ProcessLookupError):
            pass
        shutil.rmtree(self.home, ignore_errors=True)


def chromium(desktop, url):
    # No offer to translate the Bulgarian page: its bubble would take the keyboard.
    profile = os.path.join(desktop.home, "chromium")
    os.makedirs(os.path.join(profile, "Default"))
    with open(os.path.join(profile, "Default", "Preferences"), "w") as prefs:
        json.dump({"translate": {"enabled": False}}, prefs)
    args = ["chromium", "--user-data-dir=" + profile,
            "--force-renderer-accessibility", "--no-first-run", "--disable-gpu",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--password-store=basic", "--kiosk", "--window-position=0,0",
            "--window-size=%d,%d" % VIEWPORT, url]
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    return args


def firefox(desktop, url):
    profile = os.path.join(desktop.home, "firefox")
    os.mkdir(profile)
    with open(os.path.join(profile, "user.js"), "w") as prefs:
        for name, value in (("browser.shell.checkDefaultBrowser", "false"),
                            ("browser.startup.homepage_override.mstone", '"ignore"'),
                            ("datareporting.policy.dataSubmissionEnabled", "false"),
                            ("app.update.disabledForTesting", "true"),
                            ("browser.aboutwelcome.enabled", "false"),
                            ("accessibility.force_disabled", "0")):
            prefs.write('user_pref("%s", %s);\n' % (name, value))
    return ["firefox-esr", "--no-remote", "--profile", profile, "--kiosk",
            "--width", str(VIEWPORT[0]), "--height", str(VIEWPORT[1]), url]


class OrcaTest(unittest.TestCase):
    transcripts = {}

    def run_browser(self, name, command, steps=STEPS):
        site = Site(SITE)
        self.addCleanup(site.close)
        desktop = Desktop()
        self.addCleanup(desktop.close)
        if os.environ.get("ORCA_LOG_COPY"):
            self.addCleanup(lambda: shutil.copy(desktop.log, os.environ["ORCA_LOG_COPY"] + name))
        desktop.start(command(desktop, site.url))
        transcript = []
        for step, words in steps:
            mark = len(desktop.read()) if step != "load" else 0
            if step.startswith("click"):
                x, y = OCEAN_AT[int(step.split()[1])]
                desktop.xdotool("mousemove", str(ORIGIN[0] + x), str(ORIGIN[1] + y),
                                "click", "1")
            elif step != "load":
                desktop.xdotool("key", step)

            def heard():
                said = " ".join(desktop.said(mark))
                return said if all(w in said for w in words) else None
            try:
                # Orca may stall for a while after a key (a D-Bus call that times out).
                said = wait_until(heard, timeout=90,
                                  what="Orca to say %s for %s" % (words, step), step=0.2)
            finally:
                transcript.append((step, desktop.said(mark)))
                self.transcripts[name] = transcript
            # Whatever else it says for the step comes with it.
            time.sleep(0.5)
            transcript[-1] = (step, desktop.said(mark))
            self.assertTrue(said)

    def test_chromium(self):
        self.run_browser("chromium", chromium)

    def test_firefox(self):
        self.run_browser("firefox", firefox)

    def test_chromium_browse_mode(self):
        self.run_browser("chromium, browse mode", chromium, BROWSE_STEPS)

    def test_firefox_browse_mode(self):
        self.run_browser("firefox, browse mode", firefox, BROWSE_STEPS)

    @classmethod
    def tearDownClass(cls):
        for name, transcript in cls.transcripts.items():
            print("\nOrca in %s:" % name)
            for step, said in transcript:
                print("  %-8s %s" % (step, " | ".join(said)))


if __name__ == "__main__":
    main(sys.modules[__name__])
