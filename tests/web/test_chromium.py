# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site in Debian's Chromium, headless, over the DevTools protocol: it loads without
errors, draws the window at its size in the middle of the page, answers real clicks and keys
with the reports (read back by OCR from screenshots and from Chromium's accessibility tree),
tells a screen reader what the desktop program tells one, and says in Bulgarian when the
program can't be had."""

import os
import shutil
import sys
import tempfile
import unittest
import zipfile

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium, wait_until  # noqa: E402
from page import (GULF_LIST, GULFS, LAST_GULF, NAMES, OCEAN_AT, OCEANS, ORIGIN, REPORT_BOX,  # noqa: E402
                  SIZE, TITLE, WindowChecks, main, ocr, region, report_text)
from static_host import Site  # noqa: E402
from catalogue import OCEAN_GULFS, OCEAN_OF, first_row_from  # noqa: E402

SITE = SHOTS = VERSION = None


class ChromiumTest(unittest.TestCase, WindowChecks):
    missing = ()
    scripts = ()

    def site_folder(self):
        return SITE

    def setUp(self):
        self.site = Site(self.site_folder(), missing=self.missing)
        self.addCleanup(self.site.close)
        self.browser = Chromium(scripts=self.scripts)
        self.addCleanup(self.browser.close)
        self.browser.navigate(self.site.url)


class LoadTest(ChromiumTest):
    def test_loads_and_draws_the_window(self):
        self.wait_for_window()
        self.browser.pump(0.5)
        self.assertEqual(self.browser.console_errors(), [])
        # The program came compressed, as a static host sends precompressed files.
        self.assertIn(self.site.encodings["ocean-gulfs.wasm"], ("gzip", "br"))
        self.assertEqual(self.browser.evaluate("document.title"), TITLE)
        self.assertEqual(self.browser.evaluate("document.querySelector('h1').textContent"), TITLE)
        # Qt's screen is the window's client area, in the middle of the page.
        rect = self.browser.evaluate(
            "(r => [r.x, r.y, r.width, r.height])("
            "document.getElementById('screen').getBoundingClientRect())")
        self.assertEqual(rect, [*ORIGIN, *SIZE])
        window = self.browser.evaluate(
            "(r => [r.x, r.y, r.width, r.height])(document.getElementById('qt-shadow-container')"
            ".shadowRoot.querySelector('.qt-window').getBoundingClientRect())")
        self.assertEqual(window, [*ORIGIN, *SIZE])
        self.assertTrue(self.browser.evaluate("document.getElementById('status').hidden"))
        page, window = self.window_shot("start", SHOTS)
        self.assertWindowDrawn(page, window)
        # The caret stands before the first letter, so OCR may misread that one.
        self.assertIn("се реализира проект", " ".join(ocr(region(window, REPORT_BOX))))

    def test_ocean_clicks(self):
        self.wait_for_window()
        for k in (3, 0, 2, 1):
            self.click_window(*OCEAN_AT[k])
            window = self.wait_for_report(k, "ocean-%d" % k, SHOTS)
            # The list went to the ocean's last gulf and shows it.
            self.assertListShows(window, LAST_GULF[k])

    def test_gulf_clicks(self):
        self.wait_for_window()
        row = self.row_height()
        # The first gulf, then the first Atlantic one, as the list shows them at start.
        for gulf_row in (0, GULFS.index(OCEAN_GULFS[0][0])):
            ocean = OCEAN_OF[gulf_row]
            self.click_window(GULF_LIST[0] + 40, GULF_LIST[1] + 2 + row * gulf_row + row // 2)
            self.wait_for_report(ocean, "gulf-%d" % gulf_row, SHOTS)

    def row_height(self):
        """The gulf list's row height, from where its rows' texts stand in the window."""
        _, window = self.window_shot("rows", SHOTS)
        x, y, w, h = GULF_LIST
        inked = [r for r in range(y + 2, y + h - 2)
                 if any(sum(window.getpixel((c, r))) < 200 for c in range(x + 4, x + w - 20))]
        starts = [r for r in inked if r - 1 not in inked]
        self.assertGreaterEqual(len(starts), 5, starts)
        return round((starts[4] - starts[0]) / 4)

    def test_keyboard(self):
        """The browser's own key handling and Qt's wasm key mapping: Tab, the arrows, Home, End
        and a Cyrillic letter reach the program, not the page's focus or its scrolling."""
        self.wait_for_window()
        b = self.browser
        b.key("Tab")                                   # report box -> ocean buttons
        b.key("ArrowDown")                             # the next ocean
        self.wait_for_report(1, "key-down", SHOTS)
        b.key("Tab", "End")                            # gulf list, last gulf
        self.wait_for_report(OCEAN_OF[-1], "key-end", SHOTS)
        b.key("Home")                                  # the first gulf
        first = OCEAN_OF[0]
        self.wait_for_report(first, "key-home", SHOTS)
        b.key("Tab", "Tab", "ArrowUp")                 # round to its ocean, and up
        self.wait_for_report((first - 1) % 4, "key-round", SHOTS)
        b.key("ArrowUp")                               # up again, round the end
        window = self.wait_for_report((first - 2) % 4, "key-wrap", SHOTS)
        self.assertListShows(window, LAST_GULF[(first - 2) % 4])
        letter = LAST_GULF[2][0].lower()               # type-ahead from the first gulf
        b.key("Tab", "Home", letter)
        self.wait_for_report(OCEAN_OF[first_row_from(1, letter)], "key-typed", SHOTS)

    def test_report_box_is_read_only(self):
        """What the browser hands the box: typed letters as input-method text, which Qt's wasm
        platform gives the focused control even when it takes none, and its own cut and paste."""
        self.wait_for_window()
        self.click_window(*OCEAN_AT[2])
        before = self.wait_for_report(2, "read-only-before", SHOTS)
        self.click_window(REPORT_BOX[0] + 100, REPORT_BOX[1] + 60)
        self.browser.key("Delete", "Backspace", "Enter", "я", "a", " ")
        self.browser.key("x", modifiers=2)             # Ctrl+X
        self.browser.key("v", modifiers=2)             # Ctrl+V
        # Back to the ocean buttons, so that no caret is drawn: the box is as it was.
        self.browser.key("Tab")
        self.browser.pump(0.5)
        _, after = self.window_shot("read-only-after", SHOTS)
        self.assertIsNone(ImageChops.difference(region(after, REPORT_BOX),
                                                region(before, REPORT_BOX)).getbbox())

    def test_copy_to_the_clipboard(self):
        self.wait_for_window()
        self.browser.send("Browser.grantPermissions", origin=self.site.url.rstrip("/"),
                          permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        self.click_window(*OCEAN_AT[2])
        self.wait_for_report(2, "copy", SHOTS)
        self.click_window(REPORT_BOX[0] + 100, REPORT_BOX[1] + 60)
        self.browser.key("a", modifiers=2)                       # Ctrl+A
        self.browser.key("c", modifiers=2, commands=["copy"])    # Ctrl+C
        copied = wait_until(lambda: self.browser.evaluate("navigator.clipboard.readText()"),
                            what="the report on the browser's clipboard")
        self.assertEqual(copied.replace("\r\n", "\n"), report_text(2))

    def test_context_menu_is_bulgarian(self):
        # Qt's own texts built into the web build, as the page can load no translations: the
        # desktop loads Debian's.
        self.wait_for_window()
        x, y = REPORT_BOX[0] + 100, REPORT_BOX[1] + 60
        self.browser.click(ORIGIN[0] + x, ORIGIN[1] + y, button="right")

        def menu():
            page, _ = self.window_shot("context-menu", SHOTS)
            words = " ".join(ocr(page.crop((ORIGIN[0] + x, ORIGIN[1] + y,
                                            ORIGIN[0] + x + 260, ORIGIN[1] + y + 200))))
            return words if "Избиране на всичко" in words else None
        # Select All, in Bulgarian; Copy stands greyed above it with nothing selected yet.
        words = wait_until(menu, timeout=20, what="the context menu", step=0.3)
        self.assertNotIn("Select", words)
        self.browser.key("Escape")


class AccessibilityTest(ChromiumTest):
    """What a screen reader in the browser is told, read from Chromium's accessibility tree."""

    def nodes(self):
        nodes = [n for n in self.browser.ax_nodes() if not n.get("ignored")]

        def value(node, key):
            return node.get(key, {}).get("value")

        def props(node):
            return {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
        return [(value(n, "role"), value(n, "name"), value(n, "value"), props(n)) for n in nodes]

    def find(self, role, name=None):
        return [n for n in self.nodes() if n[0] == role and (name is None or n[1] == name)]

    def test_names_roles_states_and_text(self):
        # Chromium's tree, made from the elements Qt's wasm platform puts in the page: the
        # offscreen and desktop tests read Qt's own tree and AT-SPI.
        self.wait_for_window()
        find = self.find
        wait_until(lambda: find("radio"), timeout=20, what="the ocean buttons in the tree")
        # The window is an application named by its title: its keys are the program's.
        self.assertTrue(find("application", TITLE), self.nodes())
        self.assertTrue(find("group", NAMES["oceans"]) or find("radiogroup", NAMES["oceans"]),
                        self.nodes())
        self.assertEqual([n[1] for n in find("radio")], OCEANS)
        self.assertEqual([n[3].get("checked") for n in find("radio")], ["false"] * 4)
        gulfs = find("listbox", NAMES["gulfs"]) or find("list", NAMES["gulfs"])
        self.assertEqual(len(gulfs), 1, self.nodes())
        items = find("option") or find("listitem")
        self.assertEqual(len(items), len(GULFS))
        self.assertEqual([item[1] for item in items], GULFS)
        box = find("textbox", NAMES["report"])
        self.assertEqual(len(box), 1, self.nodes())
        self.assertTrue(box[0][3].get("readonly"))

        self.click_window(*OCEAN_AT[2])
        wait_until(lambda: [n[3].get("checked") for n in find("radio")] ==
                   ["false", "false", "true", "false"], what=OCEANS[2] + " checked")
        wait_until(lambda: [n[1] for n in find("option") + find("listitem")
                            if n[3].get("selected")] == [LAST_GULF[2]],
                   what=LAST_GULF[2] + " selected")
        wait_until(lambda: (find("textbox", NAMES["report"])[0][2] or "")
                   .replace("\r\n", "\n") == report_text(2), what="the Arctic report's text")


class ZoomTest(ChromiumTest):
    """The page zoomed as a pupil with low vision zooms it: 200 % on a 1024 × 768 screen, and
    400 %, WCAG's 320 CSS pixels wide. All of the window, title bar included, can be scrolled
    into view, and it still answers a click."""

    def setUp(self):
        pass   # each zoom opens its own page

    def test_whole_window_scrolls_into_view(self):
        for zoom in (2, 4):
            with self.subTest(zoom=zoom):
                self.site = Site(SITE)
                self.addCleanup(self.site.close)
                self.browser = Chromium()
                self.addCleanup(self.browser.close)
                width, height = 1024 // zoom, 768 // zoom
                self.browser.send("Emulation.setDeviceMetricsOverride", width=width,
                                  height=height, deviceScaleFactor=zoom, mobile=False)
                self.browser.navigate(self.site.url)
                wait_until(lambda: self.browser.evaluate(
                    "document.getElementById('status').hidden"), timeout=60,
                    what="the program started")
                self.check_zoom(zoom, width, height)

    def rect(self, selector):
        return self.browser.evaluate(
            "(r => [r.left, r.top, r.right, r.bottom])(document.querySelector('%s')"
            ".getBoundingClientRect())" % selector)

    def check_zoom(self, zoom, width, height):
        b = self.browser
        b.evaluate("window.scrollTo(0, 0)")
        title = self.rect("h1")
        screen = self.rect("#screen")
        self.assertGreaterEqual(min(title[0], title[1]), 0, title)
        self.assertEqual(title[3], screen[1])
        extent = b.evaluate("[document.scrollingElement.scrollWidth, "
                            "document.scrollingElement.scrollHeight]")
        self.assertGreaterEqual(extent[0], screen[2])
        self.assertGreaterEqual(extent[1], screen[3])
        # The title bar's own colour where it starts, in the screen's pixels.
        shot = b.screenshot()
        shot.save(os.path.join(SHOTS, "zoom-%d-top.png" % zoom))
        self.assertEqual(shot.getpixel((int(title[0] + 4) * zoom, int(title[1] + 4) * zoom)),
                         (0x3b, 0x4a, 0x6b))
        # Scrolled to its far corner, the window's last pixel is on the screen.
        b.evaluate("window.scrollTo(1e6, 1e6)")
        screen = self.rect("#screen")
        self.assertLessEqual(screen[2], width)
        self.assertLessEqual(screen[3], height)
        self.assertGreaterEqual(min(screen[0], screen[1]), -SIZE[0])
        # The Pacific's bar, scrolled into view, answers a click.
        b.evaluate("window.scrollTo(0, 0); document.getElementById('screen')"
                   ".scrollIntoView({block: 'start', inline: 'start'})")
        screen = self.rect("#screen")
        x, y = OCEAN_AT[3]
        b.click(screen[0] + x, screen[1] + y)
        def checked():
            return [n.get("name", {}).get("value") for n in b.ax_nodes()
                    if not n.get("ignored") and n.get("role", {}).get("value") == "radio"
                    and {p["name"]: p["value"].get("value")
                         for p in n.get("properties", [])}.get("checked") == "true"]
        wait_until(lambda: checked() == [OCEANS[3]], timeout=20,
                   what="%s checked at %d00 %%" % (OCEANS[3], zoom))


class ZipTest(ChromiumTest):
    """The zip as a school unpacks it onto its server: the whole site, nothing else."""

    def site_folder(self):
        folder = tempfile.mkdtemp(prefix="ocean-gulfs-zip-")
        self.addCleanup(shutil.rmtree, folder)
        with zipfile.ZipFile(os.path.join(SITE, f"ocean-gulfs-{VERSION}-web.zip")) as archive:
            self.names = sorted(archive.namelist())
            archive.extractall(folder)
        return folder

    def test_unpacked_zip_serves_the_program(self):
        served = ["index.html", "ocean-gulfs.js", "ocean-gulfs.wasm", "qtloader.js"]
        self.assertEqual(self.names, sorted(
            served + [f + ".gz" for f in served] +
            # brotli's copies are made where Debian's brotli is installed, as deps.sh does
            [f + ".br" for f in served if os.path.exists(os.path.join(SITE, f + ".br"))] +
            ["icon.png", "LICENSE.txt", "Qt-LGPL-3.0.txt", "THIRD-PARTY.txt"] +
            ["sw.js", "manifest.json", "icon-192.png", "icon-512.png"]))
        self.wait_for_window()
        self.assertEqual(self.browser.console_errors(), [])


class WrongTurnTest(ChromiumTest):
    """A host that lacks the program's code: the page says so in Bulgarian."""
    missing = ("ocean-gulfs.wasm",)

    def test_missing_wasm_shows_the_message(self):
        message = self.failure_message()
        self.assertIn("Програмата не можа да се изтегли", message)
        self.assertIn("404", message)
        self.assertFalse(self.browser.evaluate("document.getElementById('status').hidden"))
        page, _ = self.window_shot("missing-wasm", SHOTS)
        lines = " ".join(ocr(page.crop((ORIGIN[0], ORIGIN[1], ORIGIN[0] + SIZE[0],
                                        ORIGIN[1] + SIZE[1]))))
        self.assertIn("не можа да се изтегли", lines)


class NoWebAssemblyTest(ChromiumTest):
    """A browser without WebAssembly: the page says so in Bulgarian."""
    scripts = ("delete window.WebAssembly;",)

    def test_message(self):
        message = self.failure_message()
        self.assertIn("липсва му WebAssembly", message)
        self.assertNotIn("ocean-gulfs.wasm", self.site.sent)


if __name__ == "__main__":
    main(sys.modules[__name__])
