# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""axe-core (from npm, installed by scripts/deps.sh web) on the running lesson in Chromium and
Firefox: no critical or serious violation, no focusable element without a name (Qt's text
input for input methods was one), and the page's content in its landmarks, with the words on
how to leave the window where screen readers find them."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium, Firefox, wait_until  # noqa: E402
from page import OCEAN_AT, LessonChecks, main  # noqa: E402

SITE = SHOTS = VERSION = None
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "npm", "node_modules", "axe-core",
                   "axe.min.js")

# Every focusable element, in the page and in Qt's shadow root, that a screen reader would
# reach without a name: (tag, role) of each.
UNNAMED = """(() => {
  const found = [];
  const walk = (root) => {
    for (const e of root.querySelectorAll('*')) {
      if (e.shadowRoot)
        walk(e.shadowRoot);
      const focusable = e.tabIndex >= 0 || e.matches('input, textarea, select, button, [tabindex]');
      const hidden = e.closest('[aria-hidden=true]') || e.disabled;
      const named = (e.getAttribute('aria-label') || '').trim() || e.labels?.length ||
        e.getAttribute('aria-labelledby') || (e.textContent || '').trim();
      if (focusable && !hidden && !named)
        found.push([e.tagName, e.getAttribute('role'), e.tabIndex]);
    }
  };
  walk(document);
  return found;
})()"""


class AxeTest(LessonChecks):
    def setUp(self):
        if not os.path.exists(AXE):
            self.skipTest("axe-core is not installed (scripts/deps.sh web installs it from npm)")
        with open(AXE) as f:
            self.axe = f.read()
        self.open_lesson(SITE)

    def run_axe(self):
        # axe's own copy goes in through a script element, as a page's would.
        self.browser.evaluate("(() => { const s = document.createElement('script'); "
                              "s.textContent = %s; document.head.append(s); })()"
                              % json.dumps(self.axe))
        wait_until(lambda: self.browser.evaluate("typeof axe === 'object'"), timeout=10,
                   what="axe loaded")
        return json.loads(self.browser.evaluate(
            "axe.run(document, {resultTypes: ['violations']}).then(r => JSON.stringify("
            "r.violations.map(v => ({id: v.id, impact: v.impact, nodes: v.nodes.map("
            "n => n.target.join(' '))}))))"))

    def test_no_serious_violation(self):
        # At start, and with an ocean and its gulf chosen and the list showing them.
        for step in ("start", "chosen"):
            with self.subTest(step):
                if step == "chosen":
                    self.click_window(*OCEAN_AT[1])
                    self.wait_for_report(1, "axe-%s" % type(self).__name__.lower(), SHOTS)
                violations = self.run_axe()
                serious = [v for v in violations if v["impact"] in ("critical", "serious")]
                self.assertEqual(serious, [], violations)
                # Landmarks: nothing outside them.
                self.assertNotIn("region", [v["id"] for v in violations], violations)
                self.assertEqual(self.browser.evaluate(UNNAMED), [])
        self.assertEqual(self.browser.console_errors(), [])

    def test_how_to_leave_the_window_is_told(self):
        said = self.browser.evaluate(
            "(() => { const m = document.querySelector('main');"
            " const ids = (m.getAttribute('aria-describedby') || '').split(/\\s+/);"
            " return [ids.map(i => document.getElementById(i)?.textContent || '').join(' '),"
            " m.contains(document.getElementById('screen'))]; })()")
        words = " ".join(said[0].split())
        self.assertIn("Tab", words)
        self.assertIn("F6", words)
        self.assertIn("Ctrl+L", words)
        self.assertTrue(said[1], "the window is outside the main landmark")
        # Shown: inside the viewport, below the window, without covering it.
        keys = self.browser.evaluate(
            "[document.getElementById('keys'), document.getElementById('window')].map(e => "
            "(r => [r.left, r.top, r.right, r.bottom])(e.getBoundingClientRect()))")
        (left, top, right, bottom), window = keys
        self.assertGreaterEqual(top, window[3])
        self.assertLessEqual(bottom, self.browser.evaluate("innerHeight"))
        self.assertGreater(right - left, 0)


class ChromiumAxeTest(AxeTest, unittest.TestCase):
    browser_class = Chromium


class FirefoxAxeTest(AxeTest, unittest.TestCase):
    browser_class = Firefox


if __name__ == "__main__":
    main(sys.modules[__name__])
