# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the static Qt's objects came from, recorded once when Qt is built (scripts/static-qt.sh):

  origins.py --source SRC --build BUILD --prefix PREFIX --out DIR
      records, for every object Qt installed (archive members and object files), which files
      of Qt's source tree covered by a qt_attribution.json went into it (ninja's header
      dependencies, and the inputs of generated sources such as resources), and keeps those
      attribution files with the licence texts they name.

notices.py reads what this writes; the Qt cache's key covers this file, not notices.py.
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


def main(argv):
    parser = argparse.ArgumentParser()
    for name in ("--source", "--build", "--prefix", "--out"):
        parser.add_argument(name, required=True)
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    origins(args)


if __name__ == "__main__":
    main(sys.argv[1:])
