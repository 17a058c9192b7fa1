# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site under a sub-path of Debian's nginx and Apache, each configured with exactly the
configuration of docs/web.md (read from it) and started as an ordinary process on 127.0.0.1 with
folders of its own: for each request the encoding the browser accepts, the right types and
caching headers; in Chromium the lesson loads, answers a click, and a second visit takes the
program from the browser's cache."""

import os
import re
import sys
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium  # noqa: E402
from page import OCEAN_AT, WindowChecks, main  # noqa: E402
from web_servers import PREFIX, Apache, Nginx  # noqa: E402

SITE = SHOTS = VERSION = None
JAVASCRIPT = ("text/javascript", "application/javascript")   # nginx's name, Debian's
SERVED = {"": ("text/html",), "ocean-gulfs.wasm": ("application/wasm",),
          "ocean-gulfs.js": JAVASCRIPT, "qtloader.js": JAVASCRIPT}
SOURCE = {"": "index.html"}


def fetch(url, encodings):
    request = urllib.request.Request(url, headers={"Accept-Encoding": encodings}
                                     if encodings else {})
    with urllib.request.urlopen(request, timeout=30) as response:
        return response.headers, response.read()


class ServerChecks(WindowChecks):
    server_class = None

    def setUp(self):
        self.server = self.server_class(SITE)
        self.addCleanup(self.server.close)

    def test_encodings_types_and_caching(self):
        for path, kind in SERVED.items():
            plain = os.path.join(SITE, SOURCE.get(path, path))
            for accepted, encoding, suffix in (("gzip, deflate, br", "br", ".br"),
                                               ("gzip, deflate", "gzip", ".gz"), (None, None, "")):
                with self.subTest(path=path, accepted=accepted):
                    headers, body = fetch(self.server.url + path, accepted)
                    with open(plain + suffix, "rb") as f:
                        self.assertEqual(body, f.read())
                    self.assertEqual(headers.get("Content-Encoding"), encoding)
                    self.assertIn(headers.get_content_type(), kind)
                    self.assertIn("accept-encoding", headers.get("Vary", "").lower())
                    self.assertEqual(headers.get("Cache-Control"), "no-cache")
                    self.assertTrue(headers.get("ETag") or headers.get("Last-Modified"))
        # The sub-path without its slash leads to the lesson.
        headers, _ = fetch(self.server.url.rstrip("/"), None)
        self.assertEqual(headers.get_content_type(), "text/html")

    def test_plain_http_sends_at_most_3_6_mib(self):
        # Over plain HTTP browsers offer gzip alone: the page, the program and the icon.
        sent = sum(len(fetch(self.server.url + path, "gzip, deflate")[1])
                   for path in [*SERVED, "icon.png"])
        self.assertLessEqual(sent, 3.6 * 2**20)

    def test_loads_clicks_and_comes_from_the_cache(self):
        # The browser's HTTP cache alone, as over plain HTTP, where no service worker runs.
        self.browser = Chromium(scripts=["delete Navigator.prototype.serviceWorker;"])
        self.addCleanup(self.browser.close)
        self.browser.navigate(self.server.url)
        self.wait_for_window()
        self.click_window(*OCEAN_AT[3])
        self.wait_for_report(3, "%s-pacific" % self.server.name, SHOTS)
        wasm = [r for r in self.server.requests() if r[0].startswith(PREFIX + "ocean-gulfs.wasm")]
        self.assertEqual([(r[1], r[3]) for r in wasm], [(200, "br")], self.server.requests())
        first = len(self.server.requests())
        self.browser.navigate(self.server.url)
        self.wait_for_window()
        again = self.server.requests()[first:]
        # Each file revalidated, none sent again.
        self.assertTrue(again, "the second visit asked nothing")
        for path, status, size, _ in again:
            if re.search(r"\.(wasm|js)(\.br)?$", path):
                self.assertEqual((path, status, size), (path, 304, 0), again)


class NginxTest(ServerChecks, unittest.TestCase):
    server_class = Nginx


class ApacheTest(ServerChecks, unittest.TestCase):
    server_class = Apache


if __name__ == "__main__":
    main(sys.modules[__name__])
