# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site as a static web host serves it, on 127.0.0.1: each file as it is, or its
precompressed .br or .gz beside it with Content-Encoding when the browser accepts that, an
ETag and a date to revalidate with, and no other headers of note. Started and stopped by the
test that uses it. It can also fail as real networks do: cut a file short, or answer with
something else in its place."""

import email.utils
import http.server
import os
import threading
import time

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".png": "image/png", ".txt": "text/plain; charset=utf-8", ".json": "application/json",
         ".webmanifest": "application/manifest+json"}


class Site:
    """A server on a free port of 127.0.0.1 for the files in `root`. Paths in `missing` are
    answered 404, as a host that lacks them would. While `offline` is set, every connection
    is closed unanswered, as when the network is gone. Paths in `cut` get half their bytes, then
    the connection closes: with the whole length announced (a dropped connection), or, in
    `cut_unsized`, with none (the short file looks whole). `replaced` maps paths to
    (Content-Type, bytes) sent in their place, as a web filter does. Paths in `slow` are
    answered after the given seconds, as over a real network. Counts the bytes it sends per
    path."""

    def __init__(self, root, missing=(), cut=(), cut_unsized=(), replaced=None, slow=None):
        self.root = root
        self.slow = dict(slow or {})
        self.missing = set(missing)
        self.cut = set(cut)
        self.cut_unsized = set(cut_unsized)
        self.replaced = dict(replaced or {})
        self.offline = False
        self.sent = {}
        self.encodings = {}
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if site.offline:
                    self.close_connection = True
                    return
                path = self.path.split("?")[0].lstrip("/") or "index.html"
                time.sleep(site.slow.get(path, 0))
                file = os.path.join(site.root, path)
                if path in site.missing or "/" in path or not os.path.isfile(file):
                    self.send_error(404)
                    return
                if path in site.replaced:
                    kind, body = site.replaced[path]
                    self.send_response(200)
                    self.send_header("Content-Type", kind)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    site.sent[path] = site.sent.get(path, 0) + len(body)
                    return
                accepted = [e.split(";")[0].strip()
                            for e in self.headers.get("Accept-Encoding", "").split(",")]
                encoding = None
                for name, suffix in (("br", ".br"), ("gzip", ".gz")):
                    if name in accepted and os.path.isfile(file + suffix):
                        encoding, file = name, file + suffix
                        break
                stat = os.stat(file)
                tag = '"%x-%x"' % (stat.st_mtime_ns, stat.st_size)
                modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
                if self.headers.get("If-None-Match", tag) == tag and \
                        self.headers.get("If-Modified-Since", modified) == modified and \
                        ("If-None-Match" in self.headers or "If-Modified-Since" in self.headers):
                    self.send_response(304)
                    self.send_header("ETag", tag)
                    self.send_header("Last-Modified", modified)
                    self.end_headers()
                    site.sent[path] = site.sent.get(path, 0)
                    return
                with open(file, "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1],
                                                           "application/octet-stream"))
                if encoding:
                    self.send_header("Content-Encoding", encoding)
                self.send_header("Vary", "Accept-Encoding")
                self.send_header("ETag", tag)
                self.send_header("Last-Modified", modified)
                if path not in site.cut_unsized:
                    self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                if path in site.cut or path in site.cut_unsized:
                    body = body[:len(body) // 2]
                    self.close_connection = True
                self.wfile.write(body)
                site.sent[path] = site.sent.get(path, 0) + len(body)
                site.encodings[path] = encoding

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d/" % self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
