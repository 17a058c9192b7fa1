# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build's figures beside an empty Qt window built with the same Qt and loaded by the
same page: the bytes a browser downloads (as a static host sends the precompressed files) and
the time from navigation to the window's first painted frame, medians of loads alternated
between the two sites, each in a fresh headless browser: a first visit, then a repeat visit
in the same browser, in Chromium (with its service worker, and without one, as over plain
HTTP) and in Firefox. Prints; never fails on a figure.
Usage: bench_web.py PROGRAM_SITE EMPTY_WINDOW_SITE [RUNS]"""

import os
import statistics
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
from browsers import Chromium, Firefox, wait_until  # noqa: E402
from static_host import Site  # noqa: E402

# The first frame is the first picture Qt's wasm platform puts on its canvas.
FIRST_FRAME = """
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (window.firstFrame === undefined)
      window.firstFrame = performance.now();
    return put.apply(this, args);
  };
})();
"""
NO_WORKER = "delete Navigator.prototype.serviceWorker;"

# name: (browser, scripts, whether the repeat visit waits for the service worker)
BROWSERS = {
    "Chromium": (Chromium, [FIRST_FRAME], True),
    "Chromium, no worker": (Chromium, [FIRST_FRAME, NO_WORKER], False),
    "Firefox": (Firefox, [FIRST_FRAME], True),
}


def first_frame(browser):
    return wait_until(lambda: browser.evaluate("window.firstFrame"), timeout=60,
                      what="the first frame", step=0.02)


def load(kind, site_dir):
    """A first visit and a repeat visit: (first ms, repeat ms, bytes, encodings)."""
    browser_class, scripts, worker = BROWSERS[kind]
    with Site(site_dir) as site, browser_class(scripts=scripts) as browser:
        browser.navigate(site.url)
        first = first_frame(browser)
        if isinstance(browser, Chromium):
            browser.pump(0.3)  # what the page fetches after its first frame counts too
        sent = sum(site.sent.values())
        if worker:
            try:
                wait_until(lambda: browser.evaluate(
                    "navigator.serviceWorker.ready.then(r => !!r.active && "
                    "!!navigator.serviceWorker.controller)"), timeout=30,
                    what="the service worker")
            except AssertionError:
                print("(%s: no service worker took the page)" % kind)
        browser.navigate(site.url)
        repeat = first_frame(browser)
        return first, repeat, sent, dict(site.encodings)


def main():
    program, empty = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    sites = {"program": program, "empty window": empty}
    for kind in BROWSERS:
        # Alternated, so that what else the machine does weighs on both alike.
        results = {name: [] for name in sites}
        for _ in range(runs):
            for name, site in sites.items():
                results[name].append(load(kind, site))
        figures = {name: [statistics.median(r[i] for r in rs) for i in range(3)] + [rs[0][3]]
                   for name, rs in results.items()}
        print("== %s, %d loads each, medians" % (kind, runs))
        for name, (first, repeat, sent, encodings) in figures.items():
            print("%-13s first frame %7.1f ms   repeat visit %7.1f ms   downloaded %9d bytes "
                  "(%.2f MiB)   wasm as %s" % (name, first, repeat, sent, sent / 2**20,
                                              encodings.get("ocean-gulfs.wasm")))
        (pf, pr, ps, _), (ef, er, es, _) = figures["program"], figures["empty window"]
        print("ratio         first frame %.2f x   repeat visit %.2f x   downloaded %.2f x"
              % (pf / ef, pr / er, ps / es), flush=True)


if __name__ == "__main__":
    main()
