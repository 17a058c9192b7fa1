# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The lesson as an installable app that works offline, in Chromium on 127.0.0.1 (where, as
over HTTPS, service workers run): no installability errors; after one visit it opens and
answers a click with the server gone; a new version on the server replaces the kept one on
the next visit; without service workers, as over plain HTTP, it loads as before."""

import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium, wait_until  # noqa: E402
from page import OCEAN_AT, TITLE, WindowChecks, main  # noqa: E402
from static_host import Site  # noqa: E402

SITE = SHOTS = VERSION = None
SITE_FILES = ("index.html", "ocean-gulfs.js", "ocean-gulfs.wasm", "qtloader.js", "icon.png",
              "icon-192.png", "icon-512.png", "manifest.json", "sw.js")


def site_version(folder):
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        return re.search(r'data-version="([0-9a-f]+)"', f.read()).group(1)


class OfflineTest(unittest.TestCase, WindowChecks):
    def setUp(self):
        # A folder of the site's own, so that a new version can take its place.
        self.folder = tempfile.mkdtemp(prefix="ocean-gulfs-offline-")
        self.addCleanup(shutil.rmtree, self.folder)
        self.put(SITE)
        self.site = Site(self.folder)
        self.addCleanup(self.site.close)
        self.browser = Chromium()
        self.addCleanup(self.browser.close)

    def put(self, source):
        for file in SITE_FILES:
            for suffix in ("", ".gz", ".br"):
                target = os.path.join(self.folder, file + suffix)
                if os.path.exists(target):
                    os.remove(target)
                if os.path.exists(os.path.join(source, file + suffix)):
                    shutil.copy(os.path.join(source, file + suffix), target)

    def network(self, on):
        self.site.offline = not on

    def kept(self):
        """The versions the service worker keeps, once it controls the page."""
        return self.browser.evaluate(
            "navigator.serviceWorker.ready.then(() => caches.keys())")

    def wait_kept(self, version):
        wait_until(lambda: self.kept() == ["ocean-gulfs-" + version] and self.browser.evaluate(
            "caches.open('ocean-gulfs-%s').then(c => c.keys()).then(k => k.length)" % version)
            == len(SITE_FILES) - 1, timeout=30, what="version %s kept" % version)

    def started(self):
        wait_until(lambda: self.browser.evaluate("document.getElementById('status').hidden"),
                   timeout=60, what="the program started")

    def test_installable_offline_and_updated(self):
        b = self.browser
        b.navigate(self.site.url)
        self.wait_for_window()
        first = site_version(SITE)
        self.wait_kept(first)
        self.assertEqual(b.send("Page.getInstallabilityErrors")["installabilityErrors"], [])
        manifest = b.send("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [])
        self.assertIn('"name": "%s"' % TITLE, manifest["data"])

        # The server gone: the kept version opens and answers a click.
        self.network(False)
        b.navigate(self.site.url)
        self.wait_for_window()
        self.assertEqual(b.evaluate("document.documentElement.dataset.version"), first)
        self.click_window(*OCEAN_AT[3])
        self.wait_for_report(3, "offline-pacific", SHOTS)
        self.assertEqual(b.console_errors(), [])

        # A new version on the server (the benchmark's empty window, built with another
        # digest): the next visit shows it and keeps it alone.
        second_site = os.path.join(SITE, "bench", "web", "site")
        second = site_version(second_site)
        self.assertNotEqual(second, first)
        self.put(second_site)
        self.site.sent.clear()
        self.network(True)
        b.navigate(self.site.url)
        self.started()
        self.assertEqual(b.evaluate("document.documentElement.dataset.version"), second)
        self.assertIn("ocean-gulfs.wasm", self.site.sent)
        self.wait_kept(second)
        # And that is the one that opens offline now.
        self.network(False)
        b.navigate(self.site.url)
        self.started()
        self.assertEqual(b.evaluate("document.documentElement.dataset.version"), second)

    def test_without_service_workers(self):
        # As over plain HTTP, where browsers give the page no service worker.
        browser = Chromium(scripts=["delete Navigator.prototype.serviceWorker;"])
        self.addCleanup(browser.close)
        self.browser = browser
        browser.navigate(self.site.url)
        self.wait_for_window()
        self.click_window(*OCEAN_AT[1])
        self.wait_for_report(1, "no-worker-indian", SHOTS)
        browser.pump(0.5)
        self.assertEqual(browser.console_errors(), [])


if __name__ == "__main__":
    main(sys.modules[__name__])
