# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The third-party notices of the Windows exe, from what was really linked into it.

  notices.py write --map EXE.map --qt PREFIX --out THIRD-PARTY.txt --evidence FILE.json
      Run at each link: reads the linker's map of the exe, takes the attributions of the Qt
      objects it pulled in (as origins.py recorded them when Qt was built), and the Debian
      copyright files of the toolchain's runtime libraries it pulled in, and writes the
      notices (and, for the tests and the SBOM, which linked object brought in each one).
  notices.py shared --binary ELF --evidence FILE.json
      For the Debian package, whose program links Debian's libraries at run time: each
      library the ELF file needs, and the Debian package that holds it here.
  notices.py sbom --evidence FILE.json ... [--linkage static|dynamic] --file FILE...
      The release's SBOM from either evidence.
"""

import argparse
import json
import os
import re
import subprocess
import sys

from origins import ORIGINS, copyright_of, licence_files, load_attributions


def linked(map_text):
    """The archive members and object files a linker map says were linked: GNU ld's map (the
    exe), or lld's (wasm-ld, the web build), which names each input beside what it gave."""
    members, objects = set(), set()
    if "Archive member included to satisfy reference" not in map_text:
        for archive, member in re.findall(r"\s(\S+\.a)\(([^)\s]+)\):", map_text):
            members.add((os.path.normpath(archive), member))
        for obj in re.findall(r"\s(\S+\.(?:o|obj)):\(", map_text):
            objects.add(os.path.normpath(obj))
        return members, objects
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


# Qt's own code that Qt licenses under the GPL alone, not the LGPL (as its files' headers say:
# "LicenseRef-Qt-Commercial OR GPL-3.0-only"), by the archive it is linked from.
GPL_ONLY = {"libqwasm.a": ("Qt for WebAssembly platform plugin", "src/plugins/platforms/wasm",
                           "The page's window, input, fonts and accessibility in the browser.")}


def write(args):
    qt = os.path.normpath(args.qt)
    notices = os.path.join(qt, "notices")
    with open(os.path.join(notices, ORIGINS), encoding="utf-8") as f:
        origin = json.load(f)
    with open(args.map, encoding="utf-8", errors="replace") as f:
        members, objects = linked(f.read())

    evidence = {}   # attribution key -> linked objects that brought it in
    runtime = {}    # Debian package -> linked objects of the toolchain
    gpl_only = {}  # archive -> linked members
    for archive, member in sorted(members):
        name = f"{os.path.basename(archive)}({member})"
        if archive.startswith(qt + "/") and os.path.basename(archive) in GPL_ONLY:
            gpl_only.setdefault(os.path.basename(archive), []).append(name)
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
                        "licence_id": entry.get("LicenseId", ""),
                        "origin": f"Qt's source, {folder}",
                        "homepage": entry.get("Homepage", ""), "usage": entry.get("QtUsage", ""),
                        "copyright": copyright_of(entry), "texts": texts,
                        "files": files, "linked": evidence[key]})
    for archive, linked_members in sorted(gpl_only.items()):
        part, folder, usage = GPL_ONLY[archive]
        entries.append({"key": f"{folder}#gpl", "name": part, "version": args.qt_version,
                        "licence": "GNU General Public License, version 3 only (GPL-3.0-only)",
                        "licence_id": "GPL-3.0-only", "origin": f"Qt's source, {folder}",
                        "homepage": "https://www.qt.io/", "usage": usage,
                        "copyright": "Copyright (C) The Qt Company Ltd.",
                        "texts": ["Qt licenses this part of Qt under the GNU GPL, version 3\n"
                                  "only, so the program as a whole is under version 3 of the\n"
                                  "GPL. Its text is the program's own licence, LICENSE.txt."],
                        "files": [], "linked": linked_members})
    entries.sort(key=lambda e: e["name"].lower())
    for package in sorted(runtime):
        version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                                 capture_output=True, text=True).stdout
        with open(f"/usr/share/doc/{package}/copyright", encoding="utf-8") as f:
            text = f.read().strip()
        entries.append({"key": f"debian:{package}", "name": f"{args.toolchain}: {package}",
                        "version": version, "licence": "see its Debian copyright file below",
                        "licence_id": "", "origin": f"Debian's package {package}",
                        "homepage": "", "usage": "The C and C++ runtime, linked statically.",
                        "copyright": "", "texts": [text], "linked": runtime[package],
                        "files": [f"/usr/share/doc/{package}/copyright"]})

    title = f"Third-party software in {args.program}"
    lines = [
        title,
        "=" * len(title),
        "",
        f"{args.program} contains Qt {args.qt_version} (Qt Base), linked statically under the",
        "GNU LGPL, version 3 (Qt-LGPL-3.0.txt), and the following parts of Qt and of the",
        "compiler's runtime that come from others, with their notices and licences. This list",
        "is made when the exe is linked, from the linker's record of what went into it.",
        "",
    ]
    if gpl_only:
        parts = ", ".join(GPL_ONLY[a][0] for a in sorted(gpl_only))
        lines[-1:-1] = ["", f"Of Qt's own code, the {parts} is licensed by Qt under the GNU",
                        "GPL, version 3 only, not the LGPL (see its entry below)."]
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
        json.dump([{k: e[k] for k in ("key", "name", "version", "files", "linked", "licence_id",
                                      "homepage", "origin", "copyright")}
                   for e in entries],
                  f, indent=1, ensure_ascii=False)


def library_package(soname):
    """The Debian package that holds the library the loader finds by this name: ldconfig's
    x86-64 entry, as dpkg knows its path (before or after the /usr merge)."""
    listed = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True).stdout
    for line in listed.splitlines():
        m = re.match(r"^\s*(\S+) \(([^)]*)\) => (\S+)$", line)
        if m and m.group(1) == soname and "x86-64" in m.group(2):
            path = m.group(3)
            for candidate in (path, os.path.realpath(path)):
                out = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True,
                                     text=True).stdout
                if out:
                    # ("libc6:amd64: /usr/lib/...": the package as this architecture's)
                    return out.split(": ")[0].split(",")[0].strip()
    raise SystemExit(f"notices.py: no Debian package holds {soname} here")


def shared(args):
    needed = re.findall(r"^\s*NEEDED\s+(\S+)$",
                        subprocess.run(["objdump", "-p", args.binary], capture_output=True,
                                       text=True, check=True).stdout, re.M)
    if not needed:
        raise SystemExit(f"notices.py: {args.binary} needs no shared library")
    runtime = {}
    for soname in needed:
        package = library_package(soname)
        runtime.setdefault(package, []).append(soname)
    entries = []
    for qualified in sorted(runtime):
        fields = subprocess.run(
            ["dpkg-query", "-W", "-f=${Version}\t${source:Package}\t${source:Version}\t"
             "${Architecture}\t${Homepage}", qualified],
            capture_output=True, text=True, check=True).stdout.split("\t")
        version, source, source_version, arch, homepage = fields
        package = qualified.split(":")[0]
        entries.append({"key": f"debian:{package}", "name": package, "version": version,
                        "files": [f"/usr/share/doc/{package}/copyright"],
                        "linked": runtime[qualified], "licence_id": "",
                        "homepage": homepage, "origin": f"Debian's package {package} {version} "
                        f"({arch}), from its source package {source} {source_version}",
                        "copyright": "", "source": source, "source_version": source_version,
                        "arch": arch})
    with open(args.evidence, "w", encoding="utf-8") as f:
        json.dump(entries, f, indent=1, ensure_ascii=False)


# The toolchain's runtime libraries, by Debian package: GCC's carry its runtime exception.
# Any other package's licence is its Debian copyright file, kept in the SBOM as it is.
TOOLCHAIN_LICENCES = {
    "g++-mingw-w64-x86-64-posix": "GPL-3.0-or-later WITH GCC-exception-3.1",
    "gcc-mingw-w64-x86-64-posix": "GPL-3.0-or-later WITH GCC-exception-3.1",
    "libstdc++6": "GPL-3.0-or-later WITH GCC-exception-3.1",
    "libgcc-s1": "GPL-3.0-or-later WITH GCC-exception-3.1",
}
EXPRESSION = re.compile(r"^\(*[A-Za-z0-9.+-]+\)*(?: (?:AND|OR|WITH) \(*[A-Za-z0-9.+-]+\)*)*$")


def spdx_id(text):
    return re.sub(r"[^A-Za-z0-9.-]+", "-", text).strip("-")


def purl_version(version):
    return version.replace("%", "%25").replace("+", "%2B").replace(":", "%3A")


# Where the first copyright line doesn't name the one that publishes the code.
SUPPLIERS = {"Freetype 2": "Organization: The FreeType Project"}
ORGANIZATION = re.compile(r"(?i)\b(inc|corporation|foundation|project|university|group|"
                          r"consortium|trust|authors|company|labs|ltd|developers|systems)\b")


def supplier(name, copyright_text):
    """Who supplies code that has no other name for it: the first holder its copyright lines
    name ("Copyright (C) 1995-2024 Jean-loup Gailly and Mark Adler"), as an organisation or
    a person; None when they name none."""
    if name in SUPPLIERS:
        return SUPPLIERS[name]
    for line in copyright_text.splitlines():
        line = re.sub(r"(?i)^\s*(copyright|\(c\)|©|portions|:|\s)+", "", line)
        line = re.sub(r"^[\d\s,\-–]+", "", line)
        line = re.sub(r"(?i)^(written\s+)?by\s+", "", line)
        line = re.sub(r"(?i)(\s+-\s|\s+in\s+\d{4}|,?\s*no copyright|(?<=[a-z]{3})\.\s|\s*<|\s*\(|"
                      r"\s*all rights reserved).*$", "", line)
        line = line.strip(" .,;")
        if len(line) > 2 and re.search(r"[A-Za-z]", line):
            kind = "Organization" if ORGANIZATION.search(line) else "Person"
            return f"{kind}: {line}"
    return None


def sbom(args):
    """An SPDX 2.3 document of the release: the program, Qt and each component the linker
    put in (the same entries as THIRD-PARTY.txt), and the release's files with checksums.
    Linked dynamically (the Debian package), the program and the Debian packages it loads,
    each by the evidence of `shared`."""
    import hashlib
    import uuid
    from datetime import datetime, timezone

    with open(args.evidence, encoding="utf-8") as f:
        entries = json.load(f)
    dynamic = args.linkage == "dynamic"
    qt = args.qt
    program = f"SPDXRef-Package-{spdx_id(args.name)}"
    qt_ref = "SPDXRef-Package-Qt-Base"
    debian = "https://deb.debian.org/debian"
    qt_source = args.qt_package.split(":")[-1]
    qt_download = f"{debian}/pool/main/q/qt6-base/qt6-base_{qt_source}.dsc"
    qt_purl = f"pkg:deb/debian/qt6-base@{purl_version(args.qt_package)}?arch=source"
    packages = [{
        "SPDXID": program, "name": args.name, "versionInfo": args.version,
        "supplier": f"Organization: {args.supplier}", "downloadLocation": "NOASSERTION",
        "filesAnalyzed": False, "licenseConcluded": args.licence,
        "licenseDeclared": args.licence, "copyrightText": "NOASSERTION",
        "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                          "referenceLocator":
                              f"pkg:generic/{args.name}@{purl_version(args.version)}"}],
        "primaryPackagePurpose": "APPLICATION",
    }]
    relationships = [
        {"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
         "relatedSpdxElement": program},
    ]
    qt_base = {
        "SPDXID": qt_ref, "name": "Qt Base", "versionInfo": args.qt_version,
        "supplier": "Organization: The Qt Company Ltd.",
        "downloadLocation": f"{debian}/pool/main/q/qt6-base/qt6-base_{qt_source}.dsc",
        "sourceInfo": f"Debian's source package qt6-base {args.qt_package}, in the source "
                      "archive's qt6-base/ folder; built statically",
        "homepage": "https://www.qt.io/", "filesAnalyzed": False,
        "licenseConcluded": "LGPL-3.0-only", "licenseDeclared": "LGPL-3.0-only",
        "copyrightText": "Copyright (C) The Qt Company Ltd. and other contributors.",
        "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                          "referenceLocator": "pkg:deb/debian/qt6-base@"
                          + args.qt_package.replace("+", "%2B").replace(":", "%3A")
                          + "?arch=source"}],
        "primaryPackagePurpose": "LIBRARY",
    }
    # (Linked dynamically, Qt is among Debian's packages the program loads.)
    if not dynamic:
        packages.append(qt_base)
        relationships.append({"spdxElementId": program, "relationshipType": "STATIC_LINK",
                              "relatedSpdxElement": qt_ref})
    extracted = {}

    def licence_of(expression, entry):
        if not expression or not EXPRESSION.match(expression):
            return "NOASSERTION"
        for ref in re.findall(r"LicenseRef-[A-Za-z0-9.-]+", expression):
            texts = []
            for name in entry["files"]:
                path = name if os.path.isabs(name) else os.path.join(qt, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    texts.append(f.read().strip())
            extracted.setdefault(ref, {"licenseId": ref, "name": ref,
                                       "extractedText": "\n\n".join(texts) or ref})
        return expression

    for entry in entries:
        ref = f"SPDXRef-Package-{spdx_id(entry['key'])}"
        package = {"SPDXID": ref, "name": entry["name"],
                   "downloadLocation": "NOASSERTION", "filesAnalyzed": False,
                   "sourceInfo": entry["origin"], "copyrightText": "NOASSERTION",
                   "comment": "Linked from: " + ", ".join(entry["linked"])}
        if entry["version"]:
            package["versionInfo"] = entry["version"]
        else:
            # Code that has no release of its own, as Qt carries it: Qt's version.
            package["versionInfo"] = args.qt_version
            package["comment"] += f"; no version of its own: as in Qt {args.qt_version}"
        if entry["homepage"]:
            package["homepage"] = entry["homepage"]
        if entry["key"].startswith("debian:"):
            name = entry["key"].split(":", 1)[1]
            expression = TOOLCHAIN_LICENCES.get(name, f"LicenseRef-Debian-{spdx_id(name)}")
            package["supplier"] = "Organization: Debian"
            purl = f"pkg:deb/debian/{name}@{purl_version(entry['version'])}"
            if "arch" in entry:
                purl += f"?arch={entry['arch']}"
                source = entry["source"]
                folder = source[:4] if source.startswith("lib") else source[0]
                upstream = entry["source_version"].split(":")[-1]
                package["downloadLocation"] = f"{debian}/pool/main/{folder}/{source}/" \
                                              f"{source}_{upstream}.dsc"
            package["externalRefs"] = [{
                "referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                "referenceLocator": purl}]
            parent = program
        else:
            expression = entry["licence_id"]
            parent = qt_ref
            # From Debian's qt6-base source, in the folder the attribution names.
            folder = entry["key"].rsplit("#", 1)[0]
            package["supplier"] = (supplier(entry["name"], entry.get("copyright", ""))
                                   or "NOASSERTION")
            package["downloadLocation"] = qt_download
            package["externalRefs"] = [{
                "referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                "referenceLocator": f"{qt_purl}#{folder}" if folder and folder != "." else qt_purl}]
        package["licenseDeclared"] = licence_of(expression, entry)
        package["licenseConcluded"] = "NOASSERTION"
        packages.append(package)
        relationships.append({"spdxElementId": parent,
                              "relationshipType": "DYNAMIC_LINK" if dynamic else "CONTAINS",
                              "relatedSpdxElement": ref})

    files, digests = [], []
    for path in args.file:
        with open(path, "rb") as f:
            data = f.read()
        sha256 = hashlib.sha256(data).hexdigest()
        digests.append(sha256)
        ref = f"SPDXRef-File-{spdx_id(os.path.basename(path))}"
        files.append({"SPDXID": ref, "fileName": "./" + os.path.basename(path),
                      "checksums": [{"algorithm": "SHA1",
                                     "checksumValue": hashlib.sha1(data).hexdigest()},
                                    {"algorithm": "SHA256", "checksumValue": sha256}],
                      "licenseConcluded": "NOASSERTION", "copyrightText": "NOASSERTION"})
        relationships.append({"spdxElementId": ref, "relationshipType": "GENERATED_FROM",
                              "relatedSpdxElement": program})
        files[-1]["name"] = os.path.basename(path)
    # What each release file holds: the exe the program (and with it what it links), the
    # setup, the MSI and the zip the exe, the source archive the program's and Qt's source;
    # the Debian package, and its source, the program alone.
    by_name = {f.pop("name"): f["SPDXID"] for f in files}
    exe = by_name.get(f"{args.name}.exe")
    for name, ref in by_name.items():
        if ref == exe:
            held = [program]
        elif name.endswith((".tar.xz", ".tar.gz")):
            held = [program] if dynamic else [program, qt_ref]
        elif exe:
            held = [exe]
        else:
            held = [program]
        for element in held:
            relationships.append({"spdxElementId": ref, "relationshipType": "CONTAINS",
                                  "relatedSpdxElement": element})
    name = f"{args.name}-{args.version}"
    # The same files give the same document, and other files another name.
    unique = uuid.uuid5(uuid.NAMESPACE_URL, name + " " + " ".join(digests))
    created = datetime.fromtimestamp(int(args.epoch), timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    document = {
        "spdxVersion": "SPDX-2.3", "dataLicense": "CC0-1.0", "SPDXID": "SPDXRef-DOCUMENT",
        "name": name,
        "documentNamespace": f"https://spdx.org/spdxdocs/{name}-{unique}",
        "creationInfo": {"created": created,
                         "creators": [f"Organization: {args.supplier}",
                                      "Tool: ocean-gulfs-notices.py"]},
        "documentDescribes": [program],
        "packages": packages, "files": files, "relationships": relationships,
    }
    if extracted:
        document["hasExtractedLicensingInfos"] = [extracted[k] for k in sorted(extracted)]
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main(argv):
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    w = commands.add_parser("write")
    for name in ("--map", "--qt", "--qt-version", "--out", "--evidence"):
        w.add_argument(name, required=True)
    w.add_argument("--program", default="ocean-gulfs.exe")
    w.add_argument("--toolchain", default="MinGW-w64 toolchain")
    b = commands.add_parser("sbom")
    for name in ("--evidence", "--name", "--version", "--licence", "--supplier", "--epoch",
                 "--out"):
        b.add_argument(name, required=True)
    # The static Qt the program was linked with (none when linked dynamically).
    for name in ("--qt", "--qt-version", "--qt-package"):
        b.add_argument(name, default="")
    b.add_argument("--file", action="append", default=[], help="a file the release holds")
    b.add_argument("--linkage", choices=("static", "dynamic"), default="static")
    s = commands.add_parser("shared")
    for name in ("--binary", "--evidence"):
        s.add_argument(name, required=True)
    args = parser.parse_args(argv)
    if args.command == "sbom" and args.linkage == "static" and not (
            args.qt and args.qt_version and args.qt_package):
        parser.error("a static program's SBOM needs --qt, --qt-version and --qt-package")
    {"write": write, "sbom": sbom, "shared": shared}[args.command](args)


if __name__ == "__main__":
    main(sys.argv[1:])
