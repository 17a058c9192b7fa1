# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build's figures beside an empty Qt window built with the same Qt and loaded by the
same page: the bytes a browser downloads (as a static host sends the precompressed files) and
the time from navigation to the window's first painted frame, medians of fresh, cold loads in
headless Chromium, the two alternated. Prints; never fails on a figure.
Usage: bench_web.py PROGRAM_SITE EMPTY_WINDOW_SITE [RUNS]"""

import os
import statistics
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
from browsers import Chromium, wait_until  # noqa: E402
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


def load(site_dir):
    with Site(site_dir) as site, Chromium(scripts=[FIRST_FRAME]) as browser:
        browser.navigate(site.url)
        ms = wait_until(lambda: browser.evaluate("window.firstFrame"), timeout=60,
                        what="the first frame", step=0.02)
        browser.pump(0.3)  # what the page fetches after its first frame counts too
        return ms, sum(site.sent.values()), dict(site.encodings)


def main():
    program, empty = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    sites = {"program": program, "empty window": empty}
    # Alternated, so that what else the machine does weighs on both alike.
    results = {name: [] for name in sites}
    for _ in range(runs):
        for name, site in sites.items():
            results[name].append(load(site))
    figures = {name: (statistics.median(r[0] for r in rs), statistics.median(r[1] for r in rs),
                      rs[0][2]) for name, rs in results.items()}
    for name, (ms, sent, encodings) in figures.items():
        print("%-13s first frame %7.1f ms   downloaded %9d bytes (%.2f MiB)   encodings %s"
              % (name, ms, sent, sent / 2**20, encodings))
    (pms, psent, _), (ems, esent, _) = figures["program"], figures["empty window"]
    print("ratio         first frame %.2f x   downloaded %.2f x   (%d runs each, medians)"
          % (pms / ems, psent / esent, runs))


if __name__ == "__main__":
    main()
