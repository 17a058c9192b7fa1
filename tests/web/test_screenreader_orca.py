# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says in the browser, for the keys a blind pupil presses first and for a click:
real (not headless) Chromium and Firefox windows in their own Xvfb, D-Bus session and
accessibility bus, each with its own HOME and runtime folder; Orca's debug log holds what it
would say, with no speech module (speech-dispatcher is not reached, so it can't hold the run
up). Real keys and a click from xdotool. Prints the transcript."""

import argparse
import contextlib
import json
import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import VIEWPORT, wait_until  # noqa: E402
from page import NAMES, OCEAN_AT, ORIGIN, TITLE, main  # noqa: E402
from static_host import Site  # noqa: E402
import session  # noqa: E402
from catalogue import GULFS, LAST_GULF, LAST_GULF_ROW, OCEAN_OF, OCEANS, report  # noqa: E402

SITE = SHOTS = VERSION = None
# How many times each browser's steps are run (--runs).
RUNS = 1

# Each step, and the words Orca must say for it, as on the desktop: the window's title at load
# (and, once the page has loaded, its focus mode, in which it passes the keys on), then the
# control's name, role and state, the chosen gulf as the keyboard enters the list, the report
# box and its text.
LOADED = ("load", [TITLE, "Focus mode"])
# The row below the second ocean's last gulf, which Down goes to from there.
BELOW = LAST_GULF_ROW[1] + 1
STEPS = [
    LOADED,
    ("Tab", [NAMES["oceans"], OCEANS[0], "radio button", "not selected"]),
    ("Down", [OCEANS[1] + " selected"]),        # not „… not selected“
    ("Tab", [NAMES["gulfs"], LAST_GULF[1]]),
    ("Down", [GULFS[BELOW]]),
    ("Tab", [NAMES["report"], report(OCEAN_OF[BELOW]).split("\r\n")[0]]),
    ("click 1", [OCEANS[1] + " selected", "radio button"]),
]

# Browse mode (Orca+A): Orca's own keys find the next or previous radio button (R, Shift+R)
# and give it the page's focus; Space and Enter go on to it and choose, then Tab goes on in
# the program's order, from the ocean to its last gulf.
BROWSE_STEPS = [
    LOADED,
    ("Insert+a", ["Browse mode"]),
    ("r", [OCEANS[0], "radio button"]),
    ("r", [OCEANS[1], "radio button"]),
    ("space", ["selected"]),
    ("Tab", [NAMES["gulfs"], LAST_GULF[1]]),
    ("Insert+a", ["Browse mode"]),
    ("shift+r", [OCEANS[3], "not selected"]),
    ("Return", []),                       # chosen: Tab finds the Pacific's last gulf
    ("Tab", [LAST_GULF[3]]),
]


# The page's scripts come as over a school's network, not at once: Orca 48 takes a browser's
# "busy" and "no longer busy" within a tenth of a second of each other as one event said
# twice, drops the second, and then waits for the page to finish loading for ever.
SLOW = {"qtloader.js": 0.4, "ocean-gulfs.js": 0.4}


class Desktop(session.Session):
    """A session of its own (Xvfb, a D-Bus session and the accessibility bus) and, unless told
    not to, Orca."""

    def __init__(self, orca=True):
        super().__init__(VIEWPORT)
        self.env.update({
            # Orca's speech goes to no speech server: it only logs what it would say.
            "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(self.env["XDG_RUNTIME_DIR"],
                                                             "no-speechd"),
            "NO_AT_BRIDGE": "0", "GNOME_ACCESSIBILITY": "1", "ACCESSIBILITY_ENABLED": "1",
        })
        if not orca:
            return
        self.log = os.path.join(self.home, "orca.log")
        # Orca writes its log in blocks, and what it said for the last key could wait in its
        # buffer until the next: a line at a time instead (its customizations run after the
        # log is opened).
        prefs = os.path.join(self.env["XDG_DATA_HOME"], "orca")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write("from orca import debug\n"
                    "if debug.debugFile:\n"
                    "    debug.debugFile.reconfigure(line_buffering=True)\n")
        self.start(["orca", "--debug-file=" + self.log])
        # Started once it runs its event loop: until then it would take the browser's first
        # focus in the browser's script and then fall back to its default one, which has no
        # browse mode, no Orca key and the arrow keys of its own.
        wait_until(lambda: os.path.exists(self.log)
                   and "Starting Atspi main event loop" in self.read(), timeout=60,
                   what="Orca's start")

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
                            # Firefox readies a New Tab page behind the lesson's, and Orca
                            # reads that one out as the page just loaded.
                            ("browser.newtab.preload", "false"),
                            ("browser.newtabpage.enabled", "false"),
                            ("accessibility.force_disabled", "0")):
            prefs.write('user_pref("%s", %s);\n' % (name, value))
    return ["firefox-esr", "--no-remote", "--profile", profile, "--kiosk",
            "--width", str(VIEWPORT[0]), "--height", str(VIEWPORT[1]), url]


class OrcaTest(unittest.TestCase):
    transcripts = {}
    # Per browser: runs that heard every step, runs made.
    tally = {}

    def run_browser(self, name, command, steps=STEPS):
        """RUNS runs of the steps, each in a fresh session, browser and Orca: every one must
        hear every step. A failing run's transcript is kept beside the last one."""
        failures = []
        for run in range(1, RUNS + 1):
            key = name if RUNS == 1 else "%s, run %d" % (name, run)
            try:
                self.one_run(key, command, steps)
            except AssertionError as error:
                failures.append("run %d: %s" % (run, error))
            else:
                # Of the runs that heard every step, only the last one's transcript is kept.
                for earlier in range(1, run):
                    if not any(f.startswith("run %d:" % earlier) for f in failures):
                        self.transcripts.pop("%s, run %d" % (name, earlier), None)
        self.tally[name] = (RUNS - len(failures), RUNS)
        if failures:
            self.fail("%d of %d runs failed:\n%s" % (len(failures), RUNS, "\n".join(failures)))

    def one_run(self, name, command, steps):
        with contextlib.ExitStack() as stack:
            site = Site(SITE, slow=SLOW)
            stack.callback(site.close)
            desktop = Desktop()
            stack.callback(desktop.close)
            if os.environ.get("ORCA_LOG_COPY"):
                stack.callback(lambda: shutil.copy(desktop.log,
                                                   os.environ["ORCA_LOG_COPY"] + name))
            desktop.start(command(desktop, site.url))
            if command is firefox:
                # With no window manager, Firefox tells Orca its window is active only once
                # the window has the keyboard.
                desktop.xdotool("search", "--sync", "--onlyvisible", "--name", TITLE,
                                "windowfocus", "--sync")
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
                    # Orca can take a while over a step when the machine is busy.
                    said = wait_until(heard, timeout=90,
                                      what="Orca to say %s for %s" % (words, step), step=0.2)
                finally:
                    transcript.append((step, desktop.said(mark)))
                    self.transcripts[name] = transcript
                if step == "load":
                    # The keys go to the program once it runs: once its elements, which it
                    # makes after its first frame, have reached Orca.
                    wait_until(lambda: NAMES["report"] in desktop.read(), timeout=90,
                               what="the program's elements in Orca's view", step=0.2)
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
        for name, (heard, made) in cls.tally.items():
            print("%s: every step heard in %d of %d runs" % (name, heard, made))


if __name__ == "__main__":
    runs = argparse.ArgumentParser(add_help=False)
    runs.add_argument("--runs", type=int, default=1)
    args, sys.argv[1:] = runs.parse_known_args()
    RUNS = max(1, args.runs)
    main(sys.modules[__name__])
