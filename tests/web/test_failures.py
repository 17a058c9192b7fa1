# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Each way the program can fail to arrive, in Chromium and in Firefox: the page says in
Bulgarian what happened to which file and what to do, and gives the browser's own text beside
it for whoever looks after the server."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium, Firefox  # noqa: E402
from page import WindowChecks, main  # noqa: E402
from static_host import Site  # noqa: E402

SITE = SHOTS = VERSION = None

# What a school's web filter sends in place of a file it blocks.
FILTER_PAGE = ("text/html; charset=utf-8",
               b"<!DOCTYPE html><html><head><title>Blocked</title></head>"
               b"<body><h1>Access denied by the web filter</h1></body></html>\n" * 40)


def damaged_wasm():
    """The program with its header intact and its first section's code made one that doesn't
    exist, as a bad copy can leave it: a validation error, not a network one."""
    with open(os.path.join(SITE, "ocean-gulfs.wasm"), "rb") as f:
        body = bytearray(f.read())
    body[8] = 0x7f
    return "application/wasm", bytes(body)


# name: (how the server fails, what the message must say, what the browser's text must hold,
#        by browser; None: any text)
CASES = {
    "missing": (dict(missing=["ocean-gulfs.wasm"]),
                ["Програмата не можа да се изтегли", "404", "ocean-gulfs.wasm"],
                {"chromium": "HTTP 404", "firefox": "HTTP 404"}),
    "cut": (dict(cut=["ocean-gulfs.wasm"]),
            ["не пристигна цял", "ocean-gulfs.wasm", "Проверете връзката"], None),
    "cut, no length": (dict(cut_unsized=["ocean-gulfs.wasm"]),
                       ["не пристигна цял", "ocean-gulfs.wasm"], None),
    "filter page": (dict(replaced={"ocean-gulfs.wasm": FILTER_PAGE}),
                    ["уеб страница", "ocean-gulfs.wasm", "филтърът"],
                    {"chromium": "magic word", "firefox": "magic number"}),
    "damaged": (dict(replaced={"ocean-gulfs.wasm": "damaged"}),
                ["повреден", "ocean-gulfs.wasm", "качи сайта"], None),
    "missing script": (dict(missing=["qtloader.js"]),
                       ["qtloader.js", "не пристигна", "Презаредете страницата"], None),
    "cut script": (dict(cut=["ocean-gulfs.js"]),
                   ["ocean-gulfs.js", "Презаредете страницата"], None),
    "cut script, no length": (dict(cut_unsized=["ocean-gulfs.js"]),
                              ["ocean-gulfs.js", "непълен или повреден"], None),
}


class Failures(WindowChecks):
    """The cases, for a browser class."""
    browser_class = None
    name = None
    runs_from_disk = None

    def open(self, url):
        self.browser = self.browser_class()
        self.addCleanup(self.browser.close)
        self.browser.navigate(url)

    def assertExplained(self, must, browser_must):
        message = self.failure_message()
        for words in must:
            self.assertIn(words, message)
        detail = self.browser.evaluate(
            "(d => d.hidden ? null : d.textContent)(document.getElementById('detail'))")
        self.assertIsNotNone(detail, message)
        # The file named, then the browser's own text after it.
        file = [w for w in must if w.endswith((".js", ".wasm"))][0]
        self.assertIn(file + ": ", detail)
        browser_text = detail.split(file + ": ", 1)[1]
        self.assertGreater(len(browser_text), 3, detail)
        if browser_must:
            self.assertIn(browser_must[self.name], browser_text)
        self.window_shot("failure-%s-%s" % (self.name, self.id().split(".")[-1]), SHOTS)
        return message, browser_text

    def run_case(self, case):
        how, must, browser_must = CASES[case]
        how = dict(how)
        if how.get("replaced", {}).get("ocean-gulfs.wasm") == "damaged":
            how["replaced"] = {"ocean-gulfs.wasm": damaged_wasm()}
        site = Site(SITE, **how)
        self.addCleanup(site.close)
        self.open(site.url)
        return self.assertExplained(must, browser_must)

    def test_from_disk(self):
        # The unzipped folder opened straight from disk.
        folder = tempfile.mkdtemp(prefix="ocean-gulfs-disk-")
        self.addCleanup(shutil.rmtree, folder)
        for file in ("index.html", "ocean-gulfs.js", "ocean-gulfs.wasm", "qtloader.js", "icon.png"):
            shutil.copy(os.path.join(SITE, file), folder)
        self.open("file://" + os.path.join(folder, "index.html"))
        if self.runs_from_disk:
            self.wait_for_window()
        else:
            self.assertExplained(["направо от диска", "уеб сървър", "python3 -m http.server",
                                  "ocean-gulfs.wasm"], None)


def add_cases(cls):
    for case in CASES:
        def test(self, case=case):
            self.run_case(case)
        setattr(cls, "test_" + case.replace(", ", "_").replace(" ", "_"), test)
    return cls


@add_cases
class ChromiumFailures(Failures, unittest.TestCase):
    browser_class = Chromium
    name = "chromium"
    runs_from_disk = False   # it refuses the page's fetch of a file:// address


@add_cases
class FirefoxFailures(Failures, unittest.TestCase):
    browser_class = Firefox
    name = "firefox"
    runs_from_disk = True    # it lets a file:// page read the files beside it


if __name__ == "__main__":
    main(sys.modules[__name__])
