# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site as a school serves it: Debian's nginx with the configuration of docs/web.md, over
plain HTTP and over HTTPS (a throwaway certificate made for the run). For each, the bytes a
first visit sends (from nginx's log, all it sent, headers too, and what Chromium's page
received, from its DevTools network events), then Lighthouse's performance, accessibility and
best-practices scores on its desktop and mobile presets, medians of RUNS runs, each in a fresh
headless Chromium started as the web tests start it, with the audits that fell short. The
page is reached by a name of its own, not as 127.0.0.1, which browsers treat as a secure
origin: over plain HTTP they then offer gzip alone and start no service worker, as at a school.
Lighthouse is bench/web/npm's (bench/web/run.sh installs it). Prints; never fails on a figure.
Usage: lighthouse.py SITE [RUNS]"""

import base64
import hashlib
import json
import os
import statistics
import subprocess
import sys
import tempfile
import urllib.parse

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
from browsers import Chromium, _Browser, wait_until  # noqa: E402
from web_servers import Nginx  # noqa: E402
from bench_web import FIRST_FRAME  # noqa: E402

LIGHTHOUSE = os.path.join(here, "npm", "node_modules", "lighthouse", "cli", "index.js")
HOST = "ocean-gulfs.test"   # a name for 127.0.0.1 that no one else answers to
CATEGORIES = ("performance", "accessibility", "best-practices")
METRICS = ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
           "speed-index", "cumulative-layout-shift")
PRESETS = {"desktop": ["--preset=desktop"], "mobile": []}   # Lighthouse's default is mobile


class _Switches(_Browser):
    """Comes between Chromium and its base class, so that the command Chromium builds gets this
    run's switches added and everything else stays as the tests have it."""
    switches = ()

    def __init__(self, command):
        super().__init__(lambda profile: command(profile) + list(self.switches))


class BenchChromium(Chromium, _Switches):
    def __init__(self, switches, scripts=()):
        self.switches = switches
        super().__init__(scripts=scripts)

    @property
    def port(self):
        with open(os.path.join(self.profile, "DevToolsActivePort")) as f:
            return int(f.read().split()[0])


def certificate(folder):
    """A throwaway certificate for HOST, its key, and its public key's SHA-256 (base64), which
    Chromium is told to accept."""
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=" + HOST, "-addext", "subjectAltName=DNS:" + HOST],
                   check=True, capture_output=True)
    public = subprocess.run(["openssl", "x509", "-in", cert, "-pubkey", "-noout"], check=True,
                            capture_output=True).stdout
    der = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "der"], input=public,
                         check=True, capture_output=True).stdout
    return (cert, key), base64.b64encode(hashlib.sha256(der).digest()).decode()


def first_visit(server, switches):
    """What nginx sent and what the page received on one first visit, once the program has
    painted and, over HTTPS, the service worker has taken its copy."""
    before = len(server.bytes_sent())   # the server's own check that it answers
    with BenchChromium(switches, scripts=[FIRST_FRAME]) as browser:
        browser.navigate(server.url_at(HOST))
        wait_until(lambda: browser.evaluate("window.firstFrame"), timeout=60,
                   what="the first frame", step=0.05)
        if server.tls:
            wait_until(lambda: browser.evaluate(
                "navigator.serviceWorker.ready.then(r => !!r.active)"), timeout=60,
                what="the service worker")
        browser.pump(2)   # the worker's own requests, and anything else after the frame
        urls = {e["params"]["requestId"]: e["params"]["request"]["url"]
                for e in browser.events if e.get("method") == "Network.requestWillBeSent"}
        received = {}
        for event in browser.events:
            if event.get("method") == "Network.loadingFinished":
                path = urllib.parse.urlsplit(urls.get(event["params"]["requestId"], "")).path
                received[path] = received.get(path, 0) + int(event["params"]["encodedDataLength"])
        return server.bytes_sent()[before:], received


def lighthouse(url, switches, preset, folder):
    with BenchChromium(switches) as browser:
        out = os.path.join(folder, "report.json")
        run = subprocess.run(["node", LIGHTHOUSE, url, "--port=%d" % browser.port,
                              "--output=json", "--output-path=" + out, "--quiet",
                              "--only-categories=" + ",".join(CATEGORIES), *PRESETS[preset]],
                             capture_output=True, text=True)
        if run.returncode != 0:
            raise SystemExit("lighthouse failed:\n" + run.stdout + run.stderr)
        with open(out) as f:
            return json.load(f)


def short_of_full(report):
    """The audits of the categories that fell short, with their weight in the score (0: a
    diagnosis that doesn't count): ((category, audit), line) for each."""
    found = []
    for category in CATEGORIES:
        for ref in report["categories"][category]["auditRefs"]:
            audit = report["audits"][ref["id"]]
            if audit["scoreDisplayMode"] in ("notApplicable", "manual", "informative") or \
                    audit["score"] is None or audit["score"] >= 1:
                continue
            value = audit.get("displayValue", "")
            found.append(((category, ref["id"]), "%s: %s (%s, weight %g, score %.2f%s)%s" % (
                category, audit["title"], ref["id"], ref["weight"], audit["score"],
                ", " + value if value else "", nodes(audit))))
    return found


def nodes(audit):
    """The elements an audit names, as their markup begins."""
    found = []
    def walk(value):
        if isinstance(value, dict):
            if value.get("type") == "node" and value.get("snippet"):
                found.append("%s: %s (%s)" % (value.get("selector"), value["snippet"][:60],
                                              value.get("nodeLabel", "")[:40]))
            for item in value.values():
                walk(item)
        elif isinstance(value, list):
            for item in value:
                walk(item)
    walk(audit.get("details"))
    return "".join("\n      " + snippet for snippet in dict.fromkeys(found))


def main():
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    if not os.path.exists(LIGHTHOUSE):
        raise SystemExit("no Lighthouse in bench/web/npm: bash bench/web/run.sh installs it")
    with tempfile.TemporaryDirectory(prefix="ocean-gulfs-lighthouse-") as folder:
        tls, spki = certificate(folder)
        switches = ["--host-resolver-rules=MAP %s 127.0.0.1" % HOST,
                    "--ignore-certificate-errors-spki-list=" + spki]
        for name, server_tls in (("plain HTTP", None), ("HTTPS", tls)):
            server = Nginx(site, tls=server_tls)
            try:
                sent, received = first_visit(server, switches)
                page_total = sum(received.values())
                print("== %s, nginx with docs/web.md's configuration, a first visit" % name)
                for path, status, encoding, size in sent:
                    # nginx logs the page as its index file.
                    asked = path[:-len("index.html")] if path.endswith("/index.html") else path
                    print("%-36s %3d %-4s %9d bytes sent, %9d received by the page" % (
                        path, status, encoding or "-", size, received.pop(asked, 0)))
                print("all: %d bytes sent (%.2f MiB), %d received by the page's requests"
                      % (sum(s[3] for s in sent), sum(s[3] for s in sent) / 2**20,
                         page_total), flush=True)
                for preset in PRESETS:
                    reports = [lighthouse(server.url_at(HOST), switches, preset, folder)
                               for _ in range(runs)]
                    print("== %s, Lighthouse %s, %s preset, medians of %d runs" % (
                        name, reports[0]["lighthouseVersion"], preset, runs))
                    for category in CATEGORIES:
                        scores = [round(r["categories"][category]["score"] * 100)
                                  for r in reports]
                        print("%-15s %5.1f   (runs: %s)" % (category, statistics.median(scores),
                                                           " ".join(map(str, scores))))
                    for metric in METRICS:
                        values = [r["audits"][metric]["numericValue"] for r in reports]
                        print("%-25s %9.1f" % (metric, statistics.median(values)))
                    # Each audit once, as the first run that found it fell short gave it.
                    flagged = {}
                    for report in reports:
                        for key, line in short_of_full(report):
                            flagged.setdefault(key, line)
                    for _, line in sorted(flagged.items()):
                        print("  short: " + line)
                    print("  the largest contentful paint:" +
                          nodes(reports[0]["audits"]["largest-contentful-paint-element"]))
                    print("browser: %s; benchmark index %s" % (
                        reports[0]["environment"]["hostUserAgent"],
                        reports[0]["environment"].get("benchmarkIndex")), flush=True)
            finally:
                server.close()


if __name__ == "__main__":
    main()
