# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A finger on the lesson in Chromium (the DevTools protocol's touch events) and Firefox
(WebDriver's touch pointer): a swipe over the gulf list or the report box scrolls it and leaves
the chosen gulf, the ocean and the report as they were; a tap on a gulf chooses it. (Qt's own
handling made a swipe a mouse drag, which chose gulfs and selected the report's text.)"""

import os
import sys
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium, Firefox  # noqa: E402
from page import (GULF_LIST, OCEAN_AT, ORIGIN, REPORT_BOX, LessonChecks, main, path,  # noqa: E402
                  region)
from catalogue import GULFS, OCEAN_OF  # noqa: E402

SITE = SHOTS = VERSION = None
OCEANS_BOX = (8, 60, 177, 80)   # the four ocean bars


def at(box, dx, dy):
    """A point of the page, dx and dy inside a box of the window."""
    return (ORIGIN[0] + box[0] + dx, ORIGIN[1] + box[1] + dy)



def changed(before, after, box):
    return ImageChops.difference(region(before, box), region(after, box)).getbbox() is not None


class TouchTest(LessonChecks):
    def setUp(self):
        self.open_lesson(SITE)

    def settled(self, name):
        """The window once kinetic scrolling has stopped: two shots a moment apart alike."""
        previous = None
        for k in range(40):
            _, window = self.window_shot(f"{name}", SHOTS)
            if previous is not None and not changed(previous, window, (0, 0, 464, 392)):
                return window
            previous = window
            self.browser.pump(0.25)
        self.fail(name + ": the window never came to rest")

    def test_swipes_scroll_and_a_tap_chooses(self):
        name = type(self).__name__.lower()
        # The Atlantic's report, and its last gulf chosen at the list's end.
        self.click_window(*OCEAN_AT[0])
        before = self.wait_for_report(0, f"{name}-report", SHOTS)
        for box, what in ((GULF_LIST, "list"), (REPORT_BOX, "report")):
            with self.subTest(what):
                middle = box[2] // 2
                # The finger moving down shows what is above.
                start = at(box, middle, 15) if box is GULF_LIST else at(box, middle, box[3] - 15)
                end = at(box, middle, box[3] - 15) if box is GULF_LIST else at(box, middle, 15)
                self.browser.drag(path(start, end, 10), touch=True)
                after = self.settled(f"{name}-swiped-{what}")
                self.assertTrue(changed(before, after, box), f"the {what} did not scroll")
                self.assertFalse(changed(before, after, OCEANS_BOX), "the ocean changed")
                if box is GULF_LIST:
                    self.assertFalse(changed(before, after, REPORT_BOX), "the report changed")
                before = after
        # Swiped down until it moves no more (how far each fling goes depends on how fast the
        # browser hands on the finger's moves), the list is at its top: a tap on its first row
        # chooses that gulf.
        previous = before
        for _ in range(12):
            self.browser.drag(path(at(GULF_LIST, 60, 15), at(GULF_LIST, 60, 120), 10),
                              touch=True)
            window = self.settled(f"{name}-at-top")
            if not changed(previous, window, GULF_LIST):
                break
            previous = window
        else:
            self.fail("the list never came to its top")
        self.browser.drag([at(GULF_LIST, 40, 9)], touch=True)
        self.wait_for_report(OCEAN_OF[0], f"{name}-tapped", SHOTS)
        self.assertListShows(self.settled(f"{name}-tapped"), GULFS[0])
        self.assertEqual(self.browser.console_errors(), [])


class ChromiumTouchTest(TouchTest, unittest.TestCase):
    browser_class = Chromium


class FirefoxTouchTest(TouchTest, unittest.TestCase):
    browser_class = Firefox


if __name__ == "__main__":
    main(sys.modules[__name__])
