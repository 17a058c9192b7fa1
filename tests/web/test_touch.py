# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A finger on the lesson in Chromium (the DevTools protocol's touch events) and Firefox
(WebDriver's touch pointer): a swipe over the gulf list or the report box scrolls it and leaves
the chosen gulf, the ocean and the report as they were; a tap on a gulf chooses it. (Qt's own
handling made a swipe a mouse drag, which chose gulfs and selected the report's text.)

Two fingers spread over the window zoom the page, as the browser does elsewhere, and choose
nothing; zoomed in, and back, a tap chooses what is under it. (Qt's window took no pinch, and
once the browser took one, Qt kept the cancelled fingers down and dropped every later touch.)"""

import os
import sys
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import VIEWPORT, Chromium, Firefox, wait_until  # noqa: E402
from page import (GULF_LIST, OCEAN_AT, ORIGIN, REPORT_BOX, LessonChecks, main, path,  # noqa: E402
                  region)
from catalogue import GULFS, OCEAN_OF  # noqa: E402

SITE = SHOTS = VERSION = None
OCEANS_BOX = (8, 60, 177, 80)   # the four ocean bars
# The report box but for its left edge, where the caret blinks while the box has the focus.
REPORT_TEXT = (REPORT_BOX[0] + 10, REPORT_BOX[1], REPORT_BOX[2] - 10, REPORT_BOX[3])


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


    def zoom(self):
        return self.browser.evaluate(
            "[visualViewport.scale, visualViewport.offsetLeft, visualViewport.offsetTop]")

    def tap(self, box, dx, dy):
        """A finger's tap on a point of the window, wherever the zoomed page shows it. (The
        browser takes a touch's place in the page's pixels from the zoomed view's corner.)"""
        scale, left, top = self.zoom()
        x, y = at(box, dx, dy)
        # The point must be in the zoomed view.
        self.assertTrue(0 <= (x - left) * scale <= VIEWPORT[0]
                        and 0 <= (y - top) * scale <= VIEWPORT[1], (x, y, scale, left, top))
        self.browser.drag([(x - left, y - top)], touch=True)

    def test_a_pinch_zooms_and_taps_still_choose(self):
        if not self.can_pinch:
            self.skipTest(self.can_pinch_not)
        name = type(self).__name__.lower()
        middle = (GULF_LIST[2] // 2, GULF_LIST[3] // 2)
        _, start = self.window_shot(f"{name}-pinch-start", SHOTS)
        # Two fingers spread over the list zoom the page, and pinched back: nothing changes.
        self.pinch(at(GULF_LIST, *middle), 50, 90)
        self.assertGreater(self.zoom()[0], 1.3, "the page did not zoom")
        self.pinch(at(GULF_LIST, *middle), 90, 10)
        self.assertEqual(self.zoom()[0], 1, "the page did not zoom back")
        _, window = self.window_shot(f"{name}-pinch-list", SHOTS)
        for box, what in ((OCEANS_BOX, "the ocean"), (REPORT_TEXT, "the report"),
                          (GULF_LIST, "the list")):
            self.assertFalse(changed(start, window, box), what + " changed")
        # Zoomed in, a tap on the list's first row chooses its gulf.
        self.pinch(at(GULF_LIST, *middle), 50, 90)
        scale = self.zoom()[0]
        self.assertGreater(scale, 1.3, "the page did not zoom")
        self.tap(GULF_LIST, 40, 9)
        self.assertEqual(self.zoom()[0], scale, "a tap changed the zoom")
        self.pinch(at(GULF_LIST, *middle), 90, 10)
        self.assertEqual(self.zoom()[0], 1, "the page did not zoom back")
        chosen = self.wait_for_report(OCEAN_OF[0], f"{name}-pinch-gulf", SHOTS)
        self.assertListShows(chosen, GULFS[0])
        # Spread over the oceans' bars, the fingers on the Pacific's, and back: no ocean is
        # chosen (the finger's press may take the focus, as a press does).
        pacific = OCEAN_AT[3]
        self.pinch(at((0, 0), *pacific), 50, 90)
        self.assertGreater(self.zoom()[0], 1.3, "the page did not zoom")
        self.pinch(at((0, 0), *pacific), 90, 10)
        _, window = self.window_shot(f"{name}-pinch-oceans", SHOTS)
        for box, what in ((OCEANS_BOX, "the ocean"), (REPORT_TEXT, "the report")):
            self.assertFalse(changed(chosen, window, box), what + " changed")
        # Zoomed in over the oceans, a tap on the Pacific chooses it.
        self.pinch(at((0, 0), *pacific), 50, 90)
        self.assertGreater(self.zoom()[0], 1.3, "the page did not zoom")
        self.tap((0, 0), *pacific)
        self.pinch(at((0, 0), *pacific), 90, 10)
        before = self.wait_for_report(3, f"{name}-pinch-ocean", SHOTS)
        # Back at the page's size, a swipe scrolls the list and chooses nothing, and a tap on
        # an ocean chooses it.
        self.browser.drag(path(at(GULF_LIST, middle[0], GULF_LIST[3] - 15),
                               at(GULF_LIST, middle[0], 15), 10), touch=True)
        after = self.settled(f"{name}-pinch-swiped")
        self.assertTrue(changed(before, after, GULF_LIST), "the list did not scroll")
        self.assertFalse(changed(before, after, OCEANS_BOX), "the ocean changed")
        self.assertFalse(changed(before, after, REPORT_TEXT), "the report changed")
        self.tap((0, 0), *OCEAN_AT[0])
        self.wait_for_report(0, f"{name}-pinch-after", SHOTS)
        self.assertEqual(self.browser.console_errors(), [])


class ChromiumTouchTest(TouchTest, unittest.TestCase):
    browser_class = Chromium
    can_pinch = True

    def pinch(self, centre, start, end, steps=10):
        """Two fingers on either side of a point of the page, from start to end pixels from it:
        apart to zoom in, together to zoom out (until the page is at its own size)."""
        _, left, top = self.zoom()
        x, y = centre[0] - left, centre[1] - top
        send = self.browser.send
        send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=2)
        for k in range(steps + 1):
            r = start + (end - start) * k / steps
            send("Input.dispatchTouchEvent", type="touchStart" if k == 0 else "touchMove",
                 touchPoints=[{"x": x - r, "y": y, "id": 0}, {"x": x + r, "y": y, "id": 1}])
            self.browser.pump(0.03)
        send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        send("Emulation.setTouchEmulationEnabled", enabled=False)
        # The zoom is the browser's: it has come to its end once the view stops changing.
        def steady():
            was = self.zoom()
            self.browser.pump(0.1)
            return was == self.zoom()
        wait_until(steady, timeout=10, what="the zoom to settle")


class FirefoxTouchTest(TouchTest, unittest.TestCase):
    browser_class = Firefox
    can_pinch = False
    can_pinch_not = ("Firefox's WebDriver BiDi hands on only the first of two touch pointers "
                     "to the page, so headless Firefox gets no pinch to zoom on")


if __name__ == "__main__":
    main(sys.modules[__name__])
