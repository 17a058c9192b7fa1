# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The keyboard's focus and the chosen gulf, plain to see in Chromium and Firefox, measured on
the screenshots' pixels by WCAG's contrast ratio: each control's focus changes at least a
2-pixel line round it by 3 : 1 and stands out by 3 : 1 from the colours round it, and the chosen
gulf's text reads on its highlight (4.5 : 1), which stands out from the list (3 : 1)."""

import os
import sys
import unittest
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium, Firefox, wait_until  # noqa: E402
from page import GULF_LIST, OCEAN_AT, REPORT_BOX, LessonChecks, main  # noqa: E402

SITE = SHOTS = VERSION = None

# The ocean bars, 177 × 20, in the frame at 8, 40 (window pixels).
OCEAN_BAR = [(16, 60 + 20 * k, 177, 20) for k in range(4)]
PACIFIC = 3


def luminance(colour):
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = colour[:3]
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def focus_mark(before, after, rect):
    """What changed round a rectangle (x, y, w, h) of two window shots: the pixels changed by
    3 : 1 or more, the 2-pixel line round the rectangle inside its outermost pixels that they
    must cover at least, the unchanged colours that border at least a tenth of them, and the
    least they stand out against those."""
    x0, y0, w, h = rect
    area = [(x, y) for y in range(max(y0 - 4, 0), min(y0 + h + 4, after.height))
            for x in range(max(x0 - 4, 0), min(x0 + w + 4, after.width))]
    inside = set(area)
    old, new = before.load(), after.load()
    changed = {p for p in area if old[p] != new[p]}
    marked = [p for p in changed if contrast(old[p], new[p]) >= 3]
    beside, least = Counter(), {}
    for x, y in marked:
        for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if q in inside and q not in changed:
                beside[new[q]] += 1
                least[new[q]] = min(least.get(new[q], 21), contrast(new[(x, y)], new[q]))
    total = sum(beside.values())
    round_it = {colour: least[colour] for colour, n in beside.items() if n * 10 >= total}
    line = (w - 2) * (h - 2) - (w - 6) * (h - 6)
    return len(marked), line, round_it


def commonest(image, box):
    x0, y0, x1, y1 = box
    pixels = image.load()
    return Counter(pixels[x, y] for y in range(y0, y1) for x in range(x0, x1)).most_common(1)[0][0]


class ContrastTest(LessonChecks):
    def setUp(self):
        self.open_lesson(SITE)

    def shot_after(self, previous, rect, name):
        """The window once it has been drawn again where rect is, or round it where a ring
        lies, after a key or a click."""
        x0, y0, w, h = rect

        def changed():
            _, window = self.window_shot(name, SHOTS)
            old, new = previous.load(), window.load()
            moved = any(old[x, y] != new[x, y]
                        for y in range(max(y0 - 2, 0), min(y0 + h + 2, window.height))
                        for x in range(max(x0 - 2, 0), min(x0 + w + 2, window.width), 3))
            return window if moved else None
        return wait_until(changed, timeout=20, what=name + " drawn", step=0.3)

    def chosen_row(self, window, focused):
        """The chosen gulf's highlight against the list, and its text against the highlight."""
        x0, y0, w, h = GULF_LIST
        # Inside the list's frame, left of the scroll bar.
        left, right = x0 + 4, x0 + w - 22
        background = commonest(window, (left, y0 + 4, right, y0 + h - 4))
        pixels = window.load()
        rows = [y for y in range(y0 + 4, y0 + h - 4)
                if Counter(pixels[x, y] for x in range(left, right)).most_common(1)[0][1]
                > 0.6 * (right - left)
                and Counter(pixels[x, y] for x in range(left, right)).most_common(1)[0][0]
                != background]
        self.assertTrue(rows, "no chosen row in the list")
        highlight = commonest(window, (left, rows[0], right, rows[-1] + 1))
        text = max(contrast(pixels[x, y], highlight)
                   for y in rows for x in range(left, right))
        mark = contrast(highlight, background)
        print("%s, list %s: highlight %s on %s %.2f : 1, its text %.2f : 1" % (
            type(self).__name__, "focused" if focused else "not focused",
            "#%02x%02x%02x" % highlight, "#%02x%02x%02x" % background, mark, text))
        self.assertGreaterEqual(mark, 3)
        self.assertGreaterEqual(text, 4.5)

    def test_focus_and_chosen_gulf_stand_out(self):
        name = type(self).__name__.lower()
        _, start = self.window_shot(f"{name}-start", SHOTS)
        # The Pacific by a click, which also puts the keyboard on its button; then Tab goes
        # on to the list, the report box and back to the Pacific.
        self.click_window(*OCEAN_AT[PACIFIC])
        chosen = self.wait_for_report(PACIFIC, f"{name}-pacific", SHOTS)
        self.chosen_row(chosen, focused=False)
        steps = [("list", GULF_LIST), ("report", REPORT_BOX), ("ocean", OCEAN_BAR[PACIFIC])]
        before = chosen
        for control, rect in steps:
            self.browser.key("Tab")
            after = self.shot_after(before, rect, f"{name}-{control}-focused")
            with self.subTest(control):
                marked, line, round_it = focus_mark(before, after, rect)
                print("%s, %s: %d pixels changed by 3 : 1 or more, a 2-pixel line round it %d; "
                      "against %s round it %s" % (
                          type(self).__name__, control, marked, line,
                          ", ".join("#%02x%02x%02x" % c for c in round_it),
                          "%.2f : 1" % min(round_it.values()) if round_it else "-"))
                self.assertGreaterEqual(marked, line)
                self.assertTrue(round_it)
                self.assertGreaterEqual(min(round_it.values()), 3)
            if control == "list":
                self.chosen_row(after, focused=True)
            before = after
        self.assertEqual(self.browser.console_errors(), [])


class ChromiumContrastTest(ContrastTest, unittest.TestCase):
    browser_class = Chromium


class FirefoxContrastTest(ContrastTest, unittest.TestCase):
    browser_class = Firefox


if __name__ == "__main__":
    main(sys.modules[__name__])
