# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site under a sub-path of Debian's nginx and Apache, each configured with exactly the
configuration of docs/web.md (read from it) and started as an ordinary process on 127.0.0.1 with
folders of its own: for each request the encoding the browser accepts, the right types and
caching headers; in Chromium the lesson loads, answers a click, and a second visit takes the
program from the browser's cache."""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium, end_process_group, wait_until  # noqa: E402
from page import OCEAN_AT, WindowChecks, main  # noqa: E402

SITE = SHOTS = VERSION = None
WEB_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "web.md")
FOLDER, PREFIX = "/srv/lessons/ocean", "/lessons/ocean/"
JAVASCRIPT = ("text/javascript", "application/javascript")   # nginx's name, Debian's
SERVED = {"": ("text/html",), "ocean-gulfs.wasm": ("application/wasm",),
          "ocean-gulfs.js": JAVASCRIPT, "qtloader.js": JAVASCRIPT}
SOURCE = {"": "index.html"}


def page_block(heading):
    """The first code block, indented or fenced, after a heading of the web-serving page, as a
    school would copy it."""
    with open(WEB_PAGE, encoding="utf-8") as f:
        lines = f.read().split("\n")
    at = lines.index(heading)
    block, fence = [], None
    for line in lines[at + 1:]:
        if fence:
            if line.startswith(fence):
                break
            block.append(line)
        elif line.startswith(("```", "~~~")) and not block:
            fence = line[:3]
        elif line.startswith("#"):
            break
        elif line.startswith("    ") or (block and not line.strip()):
            block.append(line[4:])
        elif block:
            break
    if not block:
        raise AssertionError("no configuration under " + heading)
    return "\n".join(block).strip() + "\n"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """One web server process, its configuration, logs and temporary files in a folder of
    its own; the access log records each request's status, body bytes and encoding."""
    access_log = None

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="ocean-gulfs-%s-" % self.name)
        # As root the server's workers run as nobody, who must reach their files.
        os.chmod(self.folder, 0o755)
        self.access_log = os.path.join(self.folder, "access.log")
        # The site's files, where nobody can read them (a build folder under /root is not).
        site = os.path.join(self.folder, "site")
        os.mkdir(site)
        for name in os.listdir(SITE):
            if os.path.isfile(os.path.join(SITE, name)):
                shutil.copy(os.path.join(SITE, name), site)
        snippet = page_block(self.heading).replace(FOLDER, site)
        for attempt in range(5):   # another process may take the free port first
            self.port = free_port()
            self.proc = self.start(snippet)
            try:
                wait_until(self.answers, timeout=15, what=self.name + " answering")
                return
            except AssertionError:
                self.stop()
                if attempt == 4:
                    raise AssertionError(self.name + " did not start:\n" + self.errors())

    def answers(self):
        if self.proc.poll() is not None:
            raise AssertionError(self.name + " ended:\n" + self.errors())
        try:
            urllib.request.urlopen("http://127.0.0.1:%d/" % self.port, timeout=2).close()
        except urllib.error.HTTPError:
            pass
        except OSError:
            return False
        return True

    def errors(self):
        path = os.path.join(self.folder, "error.log")
        return open(path).read() if os.path.exists(path) else ""

    def requests(self):
        """(path, status, bytes, encoding) for each request so far."""
        with open(self.access_log) as f:
            return [(path, int(status), int(size) if size.isdigit() else 0, encoding.strip('"'))
                    for path, status, size, encoding in (line.split() for line in f)]

    def stop(self):
        end_process_group(self.proc)

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    @property
    def url(self):
        return "http://127.0.0.1:%d%s" % (self.port, PREFIX)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def spawn(self, command):
        with open(os.path.join(self.folder, "stderr.log"), "w") as log:
            return subprocess.Popen(command, stdout=log, stderr=log, stdin=subprocess.DEVNULL,
                                    start_new_session=True, cwd=self.folder)


class Nginx(Server):
    name, heading = "nginx", "### nginx"

    def start(self, snippet):
        d = self.folder
        user = "user nobody nogroup;\n" if os.geteuid() == 0 else ""
        config = self.write("nginx.conf", f"""{user}
load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
worker_processes 1;
pid {d}/nginx.pid;
error_log {d}/error.log;
events {{ }}
http {{
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    client_body_temp_path {d}/body;
    proxy_temp_path {d}/proxy;
    fastcgi_temp_path {d}/fastcgi;
    uwsgi_temp_path {d}/uwsgi;
    scgi_temp_path {d}/scgi;
    log_format test '$uri $status $body_bytes_sent "$sent_http_content_encoding"';
    access_log {d}/access.log test;
    server {{
        listen 127.0.0.1:{self.port};
{snippet}
    }}
}}
""")
        return self.spawn(["/usr/sbin/nginx", "-e", d + "/error.log", "-p", d, "-c", config,
                           "-g", "daemon off;"])


class Apache(Server):
    name, heading = "apache", "### Apache"

    def start(self, snippet):
        d = self.folder
        modules = "".join("LoadModule %s_module /usr/lib/apache2/modules/mod_%s.so\n" % (m, m)
                          for m in ("mpm_event", "authz_core", "mime",
                                    "dir", "alias", "rewrite", "headers", "setenvif", "env",
                                    "filter", "deflate"))
        user = "User nobody\nGroup nogroup\n" if os.geteuid() == 0 else ""
        config = self.write("apache2.conf", f"""{modules}{user}
ServerRoot {d}
ServerName 127.0.0.1
Listen 127.0.0.1:{self.port}
PidFile {d}/apache2.pid
DefaultRuntimeDir {d}
ErrorLog {d}/error.log
TypesConfig /etc/mime.types
DirectoryIndex index.html
# As Debian's apache2.conf and its mod_deflate settings have it.
<Directory />
    AllowOverride None
    Require all denied
</Directory>
AddOutputFilterByType DEFLATE text/html text/plain text/css text/javascript application/javascript
LogFormat "%U %>s %B \\"%{{Content-Encoding}}o\\"" test
CustomLog {d}/access.log test
{snippet}""")
        return self.spawn(["/usr/sbin/apache2", "-f", config, "-DFOREGROUND"])


def fetch(url, encodings):
    request = urllib.request.Request(url, headers={"Accept-Encoding": encodings}
                                     if encodings else {})
    with urllib.request.urlopen(request, timeout=30) as response:
        return response.headers, response.read()


class ServerChecks(WindowChecks):
    server_class = None

    def setUp(self):
        self.server = self.server_class()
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
