# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site in Debian's Firefox ESR, headless, over WebDriver BiDi: it loads, draws the window
at its size in the middle of the page, and a real click writes its report (read back by OCR);
a host that lacks the program's code gets the Bulgarian message."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Firefox  # noqa: E402
from page import GULFS, LAST_GULF, OCEAN_AT, ORIGIN, SIZE, TITLE, WindowChecks, main  # noqa: E402
from static_host import Site  # noqa: E402
from catalogue import OCEAN_OF  # noqa: E402

SITE = SHOTS = VERSION = None


class FirefoxTest(unittest.TestCase, WindowChecks):
    def open(self, missing=()):
        self.site = Site(SITE, missing=missing)
        self.addCleanup(self.site.close)
        self.browser = Firefox()
        self.addCleanup(self.browser.close)
        self.browser.navigate(self.site.url)

    def test_loads_draws_and_answers_a_click(self):
        self.open()
        self.wait_for_window()
        self.assertEqual(self.browser.evaluate("document.title"), TITLE)
        rect = self.browser.evaluate(
            "(r => [r.x, r.y, r.width, r.height])("
            "document.getElementById('screen').getBoundingClientRect())")
        self.assertEqual(rect, [*ORIGIN, *SIZE])
        page, window = self.window_shot("firefox-start", SHOTS)
        self.assertWindowDrawn(page, window)
        self.click_window(*OCEAN_AT[3])
        window = self.wait_for_report(3, "firefox-pacific", SHOTS)
        self.assertListShows(window, LAST_GULF[3])
        self.browser.pump(0.5)
        self.assertEqual(self.browser.console_errors(), [])

    def test_keyboard(self):
        """Firefox's own key events, which differ from Chromium's, through Qt's wasm key
        mapping."""
        self.open()
        self.wait_for_window()
        self.browser.key("Tab", "ArrowDown")      # report box -> oceans, the next one
        self.wait_for_report(1, "firefox-key-down", SHOTS)
        self.browser.key("Tab", "End")            # gulf list, last gulf
        window = self.wait_for_report(OCEAN_OF[-1], "firefox-key-end", SHOTS)
        self.assertListShows(window, GULFS[-1])
        self.browser.key("Home")                  # the first gulf
        self.wait_for_report(OCEAN_OF[0], "firefox-key-home", SHOTS)

    def test_missing_wasm_shows_the_message(self):
        self.open(missing=("ocean-gulfs.wasm",))
        message = self.failure_message()
        self.assertIn("Програмата не можа да се изтегли", message)
        self.assertIn("404", message)


if __name__ == "__main__":
    main(sys.modules[__name__])
