# SPDX-License-Identifier: GPL-3.0-or-later
"""The third-party notices of the Windows exe, from what was really linked into it.

  notices.py origins --source SRC --build BUILD --prefix PREFIX --out DIR
      Run once, after the static Qt is built and installed: records, for every object Qt
      installed (archive members and object files), which files of Qt's source tree covered by
      a qt_attribution.json went into it (ninja's header dependencies, and the inputs of
      generated sources such as resources), and keeps those attribution files with the licence
      texts they name.

  notices.py write --map EXE.map --qt PREFIX --out THIRD-PARTY.txt --evidence FILE.json
      Run at each link: reads the linker's map of the exe, takes the attributions of the Qt
      objects it pulled in, and the Debian copyright files of the toolchain's runtime
      libraries it pulled in, and writes the notices (and, for the tests, which linked object
      brought in each one).
"""

import argparse
import json
import os
import re
import subprocess
import sys

ORIGINS = "origins.json"


def load_attributions(path):
    """One qt_attribution.json: a list of entries (its strings may hold raw line breaks and
    its keys repeat, the last one counting, as Qt's own tools read them)."""
    with open(path, encoding="utf-8") as f:
        data = json.loads(f.read(), strict=False)
    return data if isinstance(data, list) else [data]


def names(value):
    """An attribution's list of names: Qt 6.4 writes them as one space-separated string, later
    Qt also as a list."""
    return value.split() if isinstance(value, str) else list(value)


def licence_files(entry):
    return names(entry.get("LicenseFile", "")) + names(entry.get("LicenseFiles", []))


def copyright_of(entry):
    value = entry.get("Copyright", "")
    return value if isinstance(value, str) else "\n".join(value)


def coverage(folder, entry):
    """The source paths (relative to the tree) an attribution speaks for."""
    if "Path" in entry:
        paths = [entry["Path"]]
    elif "Files" in entry:
        paths = names(entry["Files"])
    else:
        paths = [""]
    return [os.path.normpath(os.path.join(folder, name)) for name in paths]


HEADER = re.compile(r"\.(h|hh|hpp|hxx)$")


def covered_by(path, covers):
    """The attributions a source file falls under. A header counts only for an attribution
    that names files: one for a whole folder has its code in that folder's sources, and its
    headers are also read by code that merely calls it (or finds them by accident)."""
    header = HEADER.search(path) is not None
    return [key for key, (prefixes, folder) in covers.items()
            if not (header and folder)
            and any(path == p or path.startswith(p + "/") for p in prefixes)]


def ninja(build, *args):
    return subprocess.run(["ninja", "-C", build, "-t", *args], check=True,
                          capture_output=True, text=True).stdout


def parse_deps(text):
    """ninja -t deps: each output and the files it was compiled from."""
    deps, current = {}, None
    for line in text.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = line.split(":")[0]
            deps[current] = []
        elif current is not None:
            deps[current].append(line.strip())
    return deps


def parse_query(text):
    """ninja -t query: each path and its inputs."""
    inputs, current, section = {}, None, None
    for line in text.splitlines():
        if not line.startswith(" "):
            current = line.rstrip(":")
            inputs[current] = []
        elif line.startswith("    "):
            if section == "input":
                inputs[current].append(line.strip().split(" ", 1)[-1].lstrip("|"))
        else:
            section = line.strip().split(":")[0]
    return {k: [p.strip() for p in v if p.strip() and p.strip() not in ("|", "||")]
            for k, v in inputs.items()}


def origins(args):
    source = os.path.abspath(args.source)
    build = os.path.abspath(args.build)
    attributions = os.path.join(args.out, "attributions")
    covers = {}
    for folder, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if d not in ("tests", "examples", "debian"))
        if "qt_attribution.json" not in files:
            continue
        rel = os.path.relpath(folder, source)
        path = os.path.join(folder, "qt_attribution.json")
        kept = os.path.join(attributions, rel)
        os.makedirs(kept, exist_ok=True)
        for number, entry in enumerate(load_attributions(path)):
            paths = coverage(rel, entry)
            covers[f"{rel}#{number}"] = (
                paths, any(os.path.isdir(os.path.join(source, p)) for p in paths))
            for name in licence_files(entry):
                target = os.path.normpath(os.path.join(kept, name))
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(os.path.join(folder, name), "rb") as src, open(target, "wb") as out:
                    out.write(src.read())
        with open(path, "rb") as src, open(os.path.join(kept, "qt_attribution.json"), "wb") as out:
            out.write(src.read())

    def in_tree(path):
        full = os.path.normpath(os.path.join(build, path))
        return os.path.relpath(full, source) if full.startswith(source + "/") else None

    deps = parse_deps(ninja(build, "deps"))
    # Generated sources (resources, above all) carry the files they were made from.
    generated = sorted({d for files in deps.values() for d in files
                        if os.path.normpath(os.path.join(build, d)).startswith(build + "/")
                        and re.search(r"\.(c|cpp|cc)$", d)})
    made_from = parse_query(ninja(build, "query", *generated)) if generated else {}

    def attributed(obj):
        found = set()
        for dep in deps.get(obj, []):
            for path in [dep] + made_from.get(dep, []):
                rel = in_tree(path)
                if rel:
                    found.update(covered_by(rel, covers))
        return sorted(found)

    # The archives Qt installed, as the build made them.
    archives = {}
    prefix = os.path.abspath(args.prefix)
    for folder, _, files in os.walk(prefix):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), prefix)
            if not name.endswith(".a") or not os.path.exists(os.path.join(build, rel)):
                continue
            members = {}
            for obj in parse_query(ninja(build, "query", rel)).get(rel, []):
                members.setdefault(os.path.basename(obj), set()).update(attributed(obj))
            archives[name] = {m: sorted(a) for m, a in members.items() if a}
    # Object libraries are installed as .../objects-<config>/<target>/<path>.
    objects = {}
    for obj in deps:
        m = re.search(r"CMakeFiles/([^/]+)\.dir/(.*)$", obj)
        if m and attributed(obj):
            objects[f"{m.group(1)}/{os.path.normpath(m.group(2))}"] = attributed(obj)
    with open(os.path.join(args.out, ORIGINS), "w", encoding="utf-8") as f:
        json.dump({"archives": archives, "objects": objects}, f, indent=1, sort_keys=True)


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
    o = commands.add_parser("origins")
    for name in ("--source", "--build", "--prefix", "--out"):
        o.add_argument(name, required=True)
    w = commands.add_parser("write")
    for name in ("--map", "--qt", "--qt-version", "--out", "--evidence"):
        w.add_argument(name, required=True)
    args = parser.parse_args(argv)
    os.makedirs(getattr(args, "out", ".") if args.command == "origins" else ".", exist_ok=True)
    (origins if args.command == "origins" else write)(args)


if __name__ == "__main__":
    main(sys.argv[1:])
