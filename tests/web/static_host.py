# SPDX-License-Identifier: GPL-3.0-or-later
"""The site as a static web host serves it, on 127.0.0.1: each file as it is, or its
precompressed .br or .gz beside it with Content-Encoding when the browser accepts that, and
no other headers of note. Started and stopped by the test that uses it."""

import http.server
import os
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".png": "image/png", ".txt": "text/plain; charset=utf-8"}


class Site:
    """A server on a free port of 127.0.0.1 for the files in `root`. Paths in `missing` are
    answered 404, as a host that lacks them would. Counts the bytes it sends per path."""

    def __init__(self, root, missing=()):
        self.root = root
        self.missing = set(missing)
        self.sent = {}
        self.encodings = {}
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path = self.path.split("?")[0].lstrip("/") or "index.html"
                file = os.path.join(site.root, path)
                if path in site.missing or "/" in path or not os.path.isfile(file):
                    self.send_error(404)
                    return
                accepted = [e.split(";")[0].strip()
                            for e in self.headers.get("Accept-Encoding", "").split(",")]
                encoding = None
                for name, suffix in (("br", ".br"), ("gzip", ".gz")):
                    if name in accepted and os.path.isfile(file + suffix):
                        encoding, file = name, file + suffix
                        break
                with open(file, "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1],
                                                           "application/octet-stream"))
                if encoding:
                    self.send_header("Content-Encoding", encoding)
                self.send_header("Vary", "Accept-Encoding")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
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
