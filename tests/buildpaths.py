# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a shipped file holds a path of the machine that built it.

  buildpaths.py [--forbid PATH]... FILE...

Each FILE (and each member of a zip) is read whole and searched, as bytes, in UTF-8 and in
UTF-16LE (Windows' resources and wide strings), for every forbidden path: those given, the
home folder, the cache folder and the Debian 13 root's folder on the host
(OCEAN_GULFS_ROOT_PATH, which scripts/test-release.sh sets), and anything under a cache of
ours or a Qt build folder of scripts/static-qt.sh. Prints each hit with its context.
"""

import argparse
import os
import re
import sys
import zipfile

# Left by a build whatever the folders' names.
PATTERNS = [rb"\.cache/ocean-gulfs", rb"ocean-gulfs/roots/", rb"qt-[0-9.]+-(?:windows|web)-build-"]


def needles(forbidden):
    """The byte strings to look for: each path in UTF-8 and UTF-16LE, with / and \\."""
    found = set()
    for path in forbidden:
        path = os.path.normpath(path)
        # "/" or a top folder alone would match far too much: deeper paths only, and /root as
        # a folder (WMI's "\\root\\cimv2" is no path of ours).
        if path.count("/") < 2 and path != "/root":
            continue
        forms = ["/root/"] if path == "/root" else [path, path.replace("/", "\\")]
        for text in forms:
            found.add(text.encode())
            found.add(text.encode("utf-16-le"))
    return sorted(found)


def hits(data, byte_needles, regexes):
    """(offset, what) for each forbidden path found in data."""
    found = []
    for needle in byte_needles:
        start = data.find(needle)
        if start >= 0:
            found.append((start, needle))
    for regex in regexes:
        for form in (data, data[::2], data[1::2]):   # UTF-16LE read as every other byte
            m = regex.search(form)
            if m:
                found.append((m.start(), m.group(0)))
                break
    return found


def context(data, offset):
    text = data[max(0, offset - 40):offset + 120]
    return re.sub(rb"[^\x20-\x7e]", b".", text).decode()


def contents(path):
    """(name, bytes) of the file, and of each member if it is a zip."""
    with open(path, "rb") as f:
        data = f.read()
    yield path, data
    if zipfile.is_zipfile(path):
        with zipfile.ZipFile(path) as z:
            for name in z.namelist():
                yield f"{path}:{name}", z.read(name)


def forbidden_paths(given):
    paths = list(given)
    home = os.path.expanduser("~")
    paths.append(home)
    paths.append(os.environ.get("XDG_CACHE_HOME") or os.path.join(home, ".cache"))
    if os.environ.get("OCEAN_GULFS_ROOT_PATH"):
        paths.append(os.environ["OCEAN_GULFS_ROOT_PATH"])
    return paths


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--forbid", action="append", default=[])
    parser.add_argument("files", nargs="+")
    args = parser.parse_args(argv)
    byte_needles = needles(forbidden_paths(args.forbid))
    regexes = [re.compile(p) for p in PATTERNS]

    # The search finds what it looks for, in either encoding: else this test proves nothing.
    for needle in byte_needles:
        assert hits(b"\0lib" + needle + b"/src/x.cpp\0", byte_needles, []), needle
    for sample in ("/x/.cache/ocean-gulfs/qt-6.8.2-windows-static-0/lib",
                   "/r/ocean-gulfs/roots/trixie/work", "/c/qt-6.8.2-web-build-abc/src"):
        for encoded in (sample.encode(), sample.encode("utf-16-le")):
            assert hits(b"\0\0" + encoded + b"\0", [], regexes), sample

    failed = 0
    for path in args.files:
        for name, data in contents(path):
            found = hits(data, byte_needles, regexes)
            for offset, what in found:
                print(f"FAILED: {name} holds {what!r} at {offset}: {context(data, offset)}")
            failed += bool(found)
            if not found:
                print(f"ok: {name} ({len(data):,} bytes)")
    print("looked for:", ", ".join(sorted({n.decode(errors='replace') for n in byte_needles
                                           if b"\0" not in n})), "and", PATTERNS)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
