# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the web tests share: the site's window as a browser shows it, and what it must show."""

import difflib
import argparse
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import VIEWPORT, wait_until  # noqa: E402
from static_host import Site  # noqa: E402
from readback import ocr, region  # noqa: E402,F401 (for the tests that import them from here)

from catalogue import GULFS, LAST_GULF, NAMES, OCEANS, TITLE, report  # noqa: E402,F401
from catalogue import OCEAN_GULFS as REPORTS  # noqa: E402


def report_text(ocean):
    """An ocean's whole report as the box shows it, one line a paragraph."""
    return report(ocean, "\n")


# Where the controls are in the window (pixels at 96 dpi).
SIZE = (464, 392)
OCEAN_AT = [(100, 70 + 20 * k) for k in range(4)]   # middle of each ocean's bar
REPORT_BOX = (8, 216, 449, 169)
GULF_LIST = (264, 64, 153, 137)
# The window's colours, where nothing is drawn on them.
HEADING = ((115, 3), (255, 192, 128))
PACIFIC_BAR = ((190, 130), (128, 128, 255))
BACKGROUND = ((230, 205), (192, 192, 255))
# The screen is centred in the page, as the window is on a desktop.
ORIGIN = ((VIEWPORT[0] - SIZE[0]) // 2, (VIEWPORT[1] - SIZE[1]) // 2)


class WindowChecks:
    """Checks of the window in a browser, for a unittest.TestCase with self.browser."""

    def window_shot(self, name, shots):
        image = self.browser.screenshot()
        image.save(os.path.join(shots, name + "-page.png"))
        x, y = ORIGIN
        window = image.crop((x, y, x + SIZE[0], y + SIZE[1]))
        window.save(os.path.join(shots, name + ".png"))
        return image, window

    def wait_for_window(self):
        """Waits for the window's first frame: its heading's colour where the screen is."""
        def painted():
            image = self.browser.screenshot()
            return image.getpixel((ORIGIN[0] + HEADING[0][0], ORIGIN[1] + HEADING[0][1])) \
                == HEADING[1]
        wait_until(painted, timeout=60, what="the window's first frame", step=0.2)

    def click_window(self, x, y):
        self.browser.click(ORIGIN[0] + x, ORIGIN[1] + y)

    def assertWindowDrawn(self, page, window):
        """The window at its size, centred: its colours inside, the page's just outside."""
        for (x, y), colour in (HEADING, PACIFIC_BAR, BACKGROUND):
            self.assertEqual(window.getpixel((x, y)), colour)
        x0, y0 = ORIGIN
        inside = window.getpixel((BACKGROUND[0][0], SIZE[1] - 1))
        self.assertEqual(inside, BACKGROUND[1])
        for outside in ((x0 - 2, y0 + 200), (x0 + SIZE[0] + 1, y0 + 200),
                        (x0 + 230, y0 + SIZE[1] + 1)):
            self.assertNotIn(page.getpixel(outside), (BACKGROUND[1], HEADING[1]), outside)

    def assertReport(self, window, ocean):
        lines = ocr(region(window, REPORT_BOX))
        self.assertTrue(lines, "no text read from the report box")

        # OCR may misread a letter, so the first line is taken to name the ocean it is most like.
        def likeness(name):
            return difflib.SequenceMatcher(None, lines[0], "Посочен океан: " + name).ratio()
        self.assertEqual(max(OCEANS, key=likeness), OCEANS[ocean], lines)
        self.assertGreater(likeness(OCEANS[ocean]), 0.85, lines)
        # The box shows the first lines of the report; the rest is scrolled.
        shown = [gulf for gulf in REPORTS[ocean][:5] if gulf in lines]
        self.assertGreaterEqual(len(shown), min(len(REPORTS[ocean]), 5) - 1, lines)

    def assertListShows(self, window, gulf):
        # The scroll bar may stand beside the row's text as a stray letter.
        lines = ocr(region(window, GULF_LIST))
        self.assertTrue([line for line in lines if line.split(" |")[0].startswith(gulf)], lines)

    def failure_message(self):
        """Waits for the page's message that the program can't run, and returns it."""
        return wait_until(lambda: self.browser.evaluate(
            "document.getElementById('status').classList.contains('failed') && "
            "document.getElementById('message').textContent"), timeout=30,
            what="the failure message")

    def wait_for_report(self, ocean, name, shots):
        """Waits until the report box shows the ocean's report, then returns the window."""
        def shown():
            _, window = self.window_shot(name, shots)
            lines = ocr(region(window, REPORT_BOX))
            return window if lines and OCEANS[ocean] in lines[0] else None
        window = wait_until(shown, timeout=20, what=OCEANS[ocean] + "'s report", step=0.3)
        self.assertReport(window, ocean)
        return window


def path(start, end, steps):
    """A finger's or the mouse's way from start to end, in steps."""
    return [(start[0] + (end[0] - start[0]) * k / steps,
             start[1] + (end[1] - start[1]) * k / steps) for k in range(steps + 1)]


class LessonChecks(WindowChecks):
    """WindowChecks with a browser of browser_class on the site, served for the test."""
    browser_class = None

    def open_lesson(self, folder):
        self.site = Site(folder)
        self.addCleanup(self.site.close)
        self.browser = self.browser_class()
        self.addCleanup(self.browser.close)
        self.browser.navigate(self.site.url)
        self.wait_for_window()


def main(module):
    """Runs a test module's tests on the site and with the screenshot folder of the command line."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the folder with index.html")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    parser.add_argument("--version", required=True, help="the program's version")
    args, rest = parser.parse_known_args()
    module.SITE, module.SHOTS, module.VERSION = args.site, args.shots, args.version
    os.makedirs(args.shots, exist_ok=True)
    unittest.main(module=module, argv=[sys.argv[0], "-v", *rest])
