# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's nginx and Apache, each configured with exactly the configuration of docs/web.md
(read from it, as a school would copy it) and started as an ordinary process on 127.0.0.1 with
folders of its own, serving a copy of the site under the page's sub-path. For the `servers`
test and the web benchmark."""

import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import end_process_group, wait_until  # noqa: E402

WEB_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "web.md")
FOLDER, PREFIX = "/srv/lessons/ocean", "/lessons/ocean/"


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
    """One web server process for a copy of the files of `site`, its configuration, logs and
    temporary files in a folder of its own; the access log records each request's status, body
    bytes and encoding. With `tls` (a certificate's and its key's files), over HTTPS."""
    access_log = None

    def __init__(self, site, tls=None):
        self.tls = tls
        self.folder = tempfile.mkdtemp(prefix="ocean-gulfs-%s-" % self.name)
        # As root the server's workers run as nobody, who must reach their files.
        os.chmod(self.folder, 0o755)
        self.access_log = os.path.join(self.folder, "access.log")
        # The site's files, where nobody can read them (a build folder under /root is not).
        copy = os.path.join(self.folder, "site")
        os.mkdir(copy)
        for name in os.listdir(site):
            if os.path.isfile(os.path.join(site, name)):
                shutil.copy(os.path.join(site, name), copy)
        if tls:
            for path in tls:
                shutil.copy(path, self.folder)
            self.tls = [os.path.join(self.folder, os.path.basename(path)) for path in tls]
        snippet = page_block(self.heading).replace(FOLDER, copy)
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
        # The throwaway certificate of a benchmark is no one's to verify.
        context = ssl._create_unverified_context() if self.tls else None
        try:
            urllib.request.urlopen("%s://127.0.0.1:%d/" % (self.scheme, self.port), timeout=2,
                                   context=context).close()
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
                    for path, status, size, encoding in (line.split()[:4] for line in f)]

    def stop(self):
        end_process_group(self.proc)

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    @property
    def scheme(self):
        return "https" if self.tls else "http"

    def url_at(self, host):
        return "%s://%s:%d%s" % (self.scheme, host, self.port, PREFIX)

    @property
    def url(self):
        return self.url_at("127.0.0.1")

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
    """Its access log also has, last on each line, all the bytes sent for the request, its
    headers too (`bytes_sent`)."""
    name, heading = "nginx", "### nginx"

    def start(self, snippet):
        d = self.folder
        user = "user nobody nogroup;\n" if os.geteuid() == 0 else ""
        listen = "127.0.0.1:%d" % self.port
        tls = ""
        if self.tls:
            listen += " ssl"
            tls = "    ssl_certificate %s;\n    ssl_certificate_key %s;\n" % tuple(self.tls)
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
    log_format test '$uri $status $body_bytes_sent "$sent_http_content_encoding" $bytes_sent';
    access_log {d}/access.log test;
{tls}    server {{
        listen {listen};
{snippet}
    }}
}}
""")
        return self.spawn(["/usr/sbin/nginx", "-e", d + "/error.log", "-p", d, "-c", config,
                           "-g", "daemon off;"])

    def bytes_sent(self):
        """(path, status, encoding, all bytes sent) for each request so far."""
        with open(self.access_log) as f:
            return [(path, int(status), encoding.strip('"'), int(sent))
                    for path, status, _, encoding, sent in (line.split() for line in f)]


class Apache(Server):
    name, heading = "apache", "### Apache"

    def start(self, snippet):
        if self.tls:
            raise NotImplementedError("Apache is run over plain HTTP only")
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
