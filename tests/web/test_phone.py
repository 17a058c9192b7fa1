# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The lesson on a phone: on a touch screen narrower or lower than the window, upright and on
its side, the whole window is on the screen, scaled down, and the page doesn't scroll
sideways; a finger's tap on a gulf and on an ocean chooses that one, also after the phone is
turned. In Chromium with its phone emulation (a touch screen, three device pixels to a CSS
pixel) and in Firefox with a viewport of the phone's size and a coarse pointer. With a mouse
the window keeps its size at any width, so that a page zoomed for low vision stays zoomed."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium, Firefox, wait_until  # noqa: E402
from page import GULFS, LAST_GULF, OCEAN_AT, OCEANS, SIZE, main  # noqa: E402
from static_host import Site  # noqa: E402
from catalogue import OCEAN_OF  # noqa: E402

SITE = SHOTS = VERSION = None
TITLE_BAR = 28
PHONES = [(360, 640), (640, 360), (390, 844), (844, 390)]
FIRST_ROW = (264 + 40, 64 + 9)   # the gulf list's first row, in the window

# What the program shows, from its elements for screen readers, and where the page put it.
STATE = """(() => {
  const box = e => (r => [r.left, r.top, r.right, r.bottom])(e.getBoundingClientRect());
  const root = document.getElementById('qt-shadow-container').shadowRoot;
  const tree = root.querySelector('.qt-window-a11y-container');
  const checked = [...tree.querySelectorAll('input[type=radio]')].filter(e => e.checked);
  const chosen = [...tree.querySelectorAll('[role=option][aria-selected=true]')];
  const report = tree.querySelector('textarea');
  return {
    ocean: checked.map(e => e.getAttribute('aria-label') || e.textContent),
    gulf: chosen.map(e => e.getAttribute('aria-label') || e.textContent),
    report: report ? report.value.split(/\\r?\\n/)[0] : null,
    window: box(document.getElementById('window')),
    screen: box(document.getElementById('screen')),
    qt: box(root.querySelector('.qt-window')),
    view: [document.documentElement.clientWidth, document.documentElement.clientHeight],
    inner: [innerWidth, innerHeight],
    extent: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
  };
})()"""


class PhoneChecks:
    def state(self):
        return self.browser.evaluate(STATE)

    def open_at(self, width, height):
        self.site = Site(SITE)
        self.addCleanup(self.site.close)
        self.browser = self.start_browser(width, height)
        self.addCleanup(self.browser.close)
        self.browser.navigate(self.site.url)
        wait_until(lambda: self.browser.evaluate("document.getElementById('status').hidden"),
                   timeout=60, what="the program started")
        # The window is drawn once Qt's screen holds a window of the window's own size.
        wait_until(lambda: self.state()["qt"] == self.state()["screen"], timeout=20,
                   what="Qt's window filling its screen")

    def assertFits(self, name):
        """The whole window, title bar to its last row, on the screen, scaled as it must be,
        the page no wider than the screen, and Qt's window over all of its client area."""
        def fitted():
            state = self.state()
            width, height = state["view"]
            left, top, right, bottom = state["window"]
            scale = (right - left) / SIZE[0]
            # As large as the screen allows, the room for the title bar kept below as above.
            fits = abs(scale - min(1, width / SIZE[0], height / (SIZE[1] + 2 * TITLE_BAR)))
            return state if fits < 1e-3 and state["qt"] == state["screen"] else None
        # The page hears of a new size as the browser's next frame is made.
        state = wait_until(fitted, timeout=10, what="the window fitted: %s" % self.state())
        width, height = state["view"]
        left, top, right, bottom = state["window"]
        scale = (right - left) / SIZE[0]
        self.assertLess(scale, 1)
        self.assertGreaterEqual(min(left, top), -0.5, state)
        self.assertLessEqual(right, width + 0.5, state)
        self.assertLessEqual(bottom, height + 0.5, state)
        self.assertLessEqual(state["extent"][0], width, "the page scrolls sideways")
        self.assertAlmostEqual(bottom - top, (SIZE[1] + TITLE_BAR) * scale, places=1)
        self.assertEqual(state["qt"], state["screen"])
        self.browser.screenshot().save(os.path.join(SHOTS, name + ".png"))
        return state

    def tap_window(self, x, y):
        left, top, right, _ = self.state()["screen"]
        scale = (right - left) / SIZE[0]
        self.tap(left + x * scale, top + y * scale)

    def wait_for_choice(self, ocean, gulf, after):
        want = {"ocean": [OCEANS[ocean]], "gulf": [gulf],
                "report": "Посочен океан: " + OCEANS[ocean]}
        wait_until(lambda: {k: self.state()[k] for k in want} == want, timeout=20,
                   what="%s and %s chosen after %s: %s" % (OCEANS[ocean], gulf, after,
                                                          self.state()))

    def test_the_whole_window_on_a_phone(self):
        for width, height in PHONES:
            with self.subTest(width=width, height=height):
                name = "%s-phone-%dx%d" % (type(self).__name__.lower(), width, height)
                self.open_at(width, height)
                self.assertFits(name)
                # A tap on the first gulf chooses it and its ocean; on the Pacific's bar, the
                # Pacific and its last gulf.
                self.tap_window(*FIRST_ROW)
                self.wait_for_choice(OCEAN_OF[0], GULFS[0], "a tap on " + GULFS[0])
                self.tap_window(*OCEAN_AT[3])
                self.wait_for_choice(3, LAST_GULF[3], "a tap on " + OCEANS[3])
                # Turned the other way up, the window fits again and a tap still chooses.
                self.turn(height, width)
                wait_until(lambda: self.state()["inner"] == [height, width], timeout=10,
                           what="the phone turned")
                self.assertFits(name + "-turned")
                self.tap_window(*OCEAN_AT[1])
                self.wait_for_choice(1, LAST_GULF[1], "a tap on %s, turned" % OCEANS[1])
                self.assertEqual(self.browser.console_errors(), [])
                self.doCleanups()


class ChromiumPhoneTest(PhoneChecks, unittest.TestCase):
    def start_browser(self, width, height):
        browser = Chromium()
        self.metrics = dict(deviceScaleFactor=3, mobile=True)
        browser.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     **self.metrics)
        browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        return browser

    def turn(self, width, height):
        self.browser.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          **self.metrics)

    def tap(self, x, y):
        # Touch emulation stays on: turned off, the page would see a mouse again.
        send = self.browser.send
        send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        time.sleep(0.05)
        send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def test_a_mouse_keeps_the_window_at_its_size(self):
        """A narrow window with a mouse, as a page zoomed to 400 % on a 1440 px screen."""
        self.site = Site(SITE)
        self.addCleanup(self.site.close)
        self.browser = Chromium()
        self.addCleanup(self.browser.close)
        self.browser.send("Emulation.setDeviceMetricsOverride", width=360, height=640,
                          deviceScaleFactor=4, mobile=False)
        self.browser.navigate(self.site.url)
        wait_until(lambda: self.browser.evaluate("document.getElementById('status').hidden"),
                   timeout=60, what="the program started")
        left, top, right, bottom = self.state()["window"]
        self.assertEqual((right - left, bottom - top), (SIZE[0], SIZE[1] + TITLE_BAR))


class FirefoxPhoneTest(PhoneChecks, unittest.TestCase):
    def start_browser(self, width, height):
        # A phone's only pointer is a finger: coarse, without hover.
        browser = Firefox(prefs=[("ui.primaryPointerCapabilities", "1"),
                                 ("ui.allPointerCapabilities", "1")])
        self.turn_browser(browser, width, height)
        return browser

    def turn_browser(self, browser, width, height):
        browser.send("browsingContext.setViewport", context=browser.context,
                     viewport={"width": width, "height": height}, devicePixelRatio=3)

    def turn(self, width, height):
        self.turn_browser(self.browser, width, height)

    def tap(self, x, y):
        self.browser.drag([(x, y)], touch=True)


if __name__ == "__main__":
    main(sys.modules[__name__])
