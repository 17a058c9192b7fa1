# SPDX-License-Identifier: GPL-3.0-or-later
"""The third-party notices of the Windows exe, from what was really linked into it.

  notices.py write --map EXE.map --qt PREFIX --out THIRD-PARTY.txt --evidence FILE.json
      Run at each link: reads the linker's map of the exe, takes the attributions of the Qt
      objects it pulled in (as origins.py recorded them when Qt was built), and the Debian
      copyright files of the toolchain's runtime libraries it pulled in, and writes the
      notices (and, for the tests and the SBOM, which linked object brought in each one).
"""

import argparse
import json
import os
import re
import subprocess
import sys

from origins import ORIGINS, copyright_of, licence_files, load_attributions


def linked(map_text):
    """The archive members and object files a linker map says were linked."""
    members, objects = set(), set()
    section = map_text.split("Archive member included to satisfy reference by file (symbol)")[-1]
    section = section.split("Discarded input sections")[0]
    for line in section.splitlines():
        m = re.match(r"^(\S+\.a)\(([^)]+)\)", line)
        if m:
            members.add((os.path.normpath(m.group(1)), m.group(2)))
    for line in map_text.splitlines():
        if line.startswith("LOAD ") and not line.endswith(".a"):
            objects.add(os.path.normpath(line[5:].strip()))
    return members, objects


def owner_package(path):
    out = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)], capture_output=True,
                         text=True).stdout
    return out.split(":")[0] if out else None


def write(args):
    qt = os.path.normpath(args.qt)
    notices = os.path.join(qt, "notices")
    with open(os.path.join(notices, ORIGINS), encoding="utf-8") as f:
        origin = json.load(f)
    with open(args.map, encoding="utf-8", errors="replace") as f:
        members, objects = linked(f.read())

    evidence = {}   # attribution key -> linked objects that brought it in
    runtime = {}    # Debian package -> linked objects of the toolchain
    for archive, member in sorted(members):
        name = f"{os.path.basename(archive)}({member})"
        if archive.startswith(qt + "/"):
            for key in origin["archives"].get(os.path.basename(archive), {}).get(member, []):
                evidence.setdefault(key, []).append(name)
        elif archive.startswith("/usr/"):
            package = owner_package(archive)
            if package:
                runtime.setdefault(package, []).append(name)
    for obj in sorted(objects):
        m = re.search(r"/objects-[^/]+/(.*)$", obj)
        if obj.startswith(qt + "/") and m:
            for key in origin["objects"].get(m.group(1), []):
                evidence.setdefault(key, []).append(os.path.relpath(obj, qt))
        elif obj.startswith("/usr/"):
            package = owner_package(obj)
            if package:
                runtime.setdefault(package, []).append(os.path.basename(obj))

    entries = []
    for key in sorted(evidence):
        folder, number = key.rsplit("#", 1)
        kept = os.path.join(notices, "attributions", folder)
        entry = load_attributions(os.path.join(kept, "qt_attribution.json"))[int(number)]
        texts, files = [], []
        for name in licence_files(entry):
            files.append(os.path.relpath(os.path.join(kept, name), qt))
            with open(os.path.join(kept, name), encoding="utf-8", errors="replace") as f:
                texts.append(f.read().strip())
        entries.append({"key": key, "name": entry["Name"], "version": entry.get("Version", ""),
                        "licence": f'{entry.get("License", "")} ({entry.get("LicenseId", "")})',
                        "homepage": entry.get("Homepage", ""), "usage": entry.get("QtUsage", ""),
                        "copyright": copyright_of(entry), "texts": texts,
                        "files": files, "linked": evidence[key]})
    entries.sort(key=lambda e: e["name"].lower())
    for package in sorted(runtime):
        version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                                 capture_output=True, text=True).stdout
        with open(f"/usr/share/doc/{package}/copyright", encoding="utf-8") as f:
            text = f.read().strip()
        entries.append({"key": f"debian:{package}", "name": f"MinGW-w64 toolchain: {package}",
                        "version": version, "licence": "see its Debian copyright file below",
                        "homepage": "", "usage": "The C and C++ runtime, linked statically.",
                        "copyright": "", "texts": [text], "linked": runtime[package],
                        "files": [f"/usr/share/doc/{package}/copyright"]})

    lines = [
        "Third-party software in ocean-gulfs.exe",
        "=======================================",
        "",
        f"ocean-gulfs.exe contains Qt {args.qt_version} (Qt Base), linked statically under the",
        "GNU LGPL, version 3 (Qt-LGPL-3.0.txt), and the following parts of Qt and of the",
        "compiler's runtime that come from others, with their notices and licences. This list",
        "is made when the exe is linked, from the linker's record of what went into it.",
        "",
    ]
    lines += [f"  - {e['name']}" + (f" {e['version']}" if e["version"] else "") for e in entries]
    for e in entries:
        lines += ["", "", "=" * 78, e["name"] + (f", version {e['version']}" if e["version"] else ""),
                  "=" * 78]
        for label, value in (("Licence", e["licence"]), ("Home page", e["homepage"]),
                             ("Used for", e["usage"]), ("Copyright", e["copyright"])):
            if value:
                lines.append(f"{label}: {value}")
        for text in e["texts"]:
            lines += ["", text]
    with open(args.out, "w", encoding="utf-8", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(args.evidence, "w", encoding="utf-8") as f:
        json.dump([{k: e[k] for k in ("key", "name", "version", "files", "linked")}
                   for e in entries],
                  f, indent=1, ensure_ascii=False)


def main(argv):
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    w = commands.add_parser("write")
    for name in ("--map", "--qt", "--qt-version", "--out", "--evidence"):
        w.add_argument(name, required=True)
    args = parser.parse_args(argv)
    write(args)


if __name__ == "__main__":
    main(sys.argv[1:])
