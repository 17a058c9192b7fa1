# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A drag of selected text in the report box, by mouse and by touch, in Chromium and Firefox:
the lesson goes on answering. (A drag out of a text box waits in a loop of its own, which a
browser's one thread can't run: the page stopped answering every click, key and touch.)"""

import os
import sys
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium, Firefox  # noqa: E402
from page import OCEAN_AT, ORIGIN, REPORT_BOX, LessonChecks, main, path, region  # noqa: E402

SITE = SHOTS = VERSION = None


def in_report(dx, dy):
    """A point of the page, dx and dy inside the report box."""
    return (ORIGIN[0] + REPORT_BOX[0] + dx, ORIGIN[1] + REPORT_BOX[1] + dy)



class DragTest(LessonChecks):
    def setUp(self):
        self.open_lesson(SITE)

    def test_a_drag_of_the_selection_leaves_the_lesson_answering(self):
        name = type(self).__name__.lower()
        for touch in (False, True):
            way = "touch" if touch else "mouse"
            with self.subTest(way):
                self.click_window(*OCEAN_AT[0])
                before = self.wait_for_report(0, f"{name}-{way}-report", SHOTS)
                # Part of the first line selected with the mouse: the box shows a highlight.
                self.browser.drag(path(in_report(6, 9), in_report(220, 9), 8))
                _, selected = self.window_shot(f"{name}-{way}-selected", SHOTS)
                self.assertIsNotNone(ImageChops.difference(
                    region(before, REPORT_BOX), region(selected, REPORT_BOX)).getbbox(),
                    "no text was selected to drag")
                # The selection pressed on and dragged down and out of the box.
                self.browser.drag(path(in_report(100, 9), in_report(100, 200), 12),
                                  touch=touch)
                # Still answering: another ocean's click writes its report.
                self.click_window(*OCEAN_AT[3])
                self.wait_for_report(3, f"{name}-{way}-after", SHOTS)
        self.assertEqual(self.browser.console_errors(), [])


class ChromiumDragTest(DragTest, unittest.TestCase):
    browser_class = Chromium


class FirefoxDragTest(DragTest, unittest.TestCase):
    browser_class = Firefox


if __name__ == "__main__":
    main(sys.modules[__name__])
