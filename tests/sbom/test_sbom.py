# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The release's SBOM: a valid SPDX 2.3 document (against the schema beside this file), that
names what THIRD-PARTY.txt names, with licence ids SPDX knows (or whose text it carries), and the checksums of the
release's files as they are.

  test_sbom.py --sbom X.spdx.json --notices THIRD-PARTY.txt --file FILE...
  test_sbom.py --sbom X.spdx.json --binary PROGRAM --file FILE...
The first for a program linked statically (Windows, web), the second for one that loads
Debian's libraries (the Debian package): it names the package of each library PROGRAM needs.
"""

import argparse
import copy
import hashlib
import json
import os
import re
import subprocess
import sys
import unittest

import jsonschema
from license_expression import get_spdx_licensing

ARGS = None
HERE = os.path.dirname(os.path.abspath(__file__))
# What places a package under the program, and so under the release files that hold it.
LINKS = ("CONTAINS", "STATIC_LINK", "DYNAMIC_LINK")


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def headings(notices):
    """The names THIRD-PARTY.txt lists at its top."""
    top = notices.split("=" * 78)[0]
    return sorted(line[4:] for line in top.splitlines() if line.startswith("  - "))


def ntia_gaps(doc):
    """What the NTIA minimum elements miss: each package's name, version, supplier, purl and
    its place under a release file; the document's author and time."""
    gaps = []
    if not doc.get("creationInfo", {}).get("creators") or not doc["creationInfo"].get("created"):
        gaps.append("the document names no author or time")
    held = {}
    for r in doc["relationships"]:
        if r["relationshipType"] in LINKS:
            held.setdefault(r["spdxElementId"], set()).add(r["relatedSpdxElement"])
    reached, todo = set(), [f["SPDXID"] for f in doc["files"]]
    while todo:
        for inner in held.get(todo.pop(), ()):
            if inner not in reached:
                reached.add(inner)
                todo.append(inner)
    for p in doc["packages"]:
        name = p.get("name", p["SPDXID"])
        if not p.get("versionInfo"):
            gaps.append(f"{name}: no version")
        if not re.match(r"^(Organization|Person): \S|^NOASSERTION$", p.get("supplier", "")):
            gaps.append(f"{name}: no supplier")
        if not any(r.get("referenceType") == "purl" and r["referenceLocator"].startswith("pkg:")
                   for r in p.get("externalRefs", [])):
            gaps.append(f"{name}: no purl")
        if p["SPDXID"] not in reached:
            gaps.append(f"{name}: in no release file")
    return gaps


class Sbom(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.doc = load(ARGS.sbom)
        cls.schema = load(os.path.join(HERE, "spdx-2.3.schema.json"))

    def test_valid_against_the_schema(self):
        jsonschema.validate(self.doc, self.schema)

    def test_the_schema_refuses_broken_documents(self):
        # Else a valid result proves nothing.
        def without(key):
            return lambda d: d.pop(key)

        def first_package(key, value):
            return lambda d: d["packages"][0].__setitem__(key, value)

        breaks = {
            "no version": without("spdxVersion"),
            "SPDX 2.2": lambda d: d.__setitem__("spdxVersion", "SPDX-2.2"),
            "no creation info": without("creationInfo"),
            "an unknown field": lambda d: d.__setitem__("sbom", 1),
            "a package without name": lambda d: d["packages"][0].pop("name"),
            "a bad SPDX id": first_package("SPDXID", "Package ocean-gulfs"),
            "a bad checksum algorithm": lambda d: d["files"][0]["checksums"][0].__setitem__(
                "algorithm", "SHA-256"),
            "a file without SHA1": lambda d: d["files"][0].__setitem__(
                "checksums", [c for c in d["files"][0]["checksums"] if c["algorithm"] != "SHA1"]),
            "an unknown relationship": lambda d: d["relationships"][0].__setitem__(
                "relationshipType", "LINKS"),
        }
        for name, change in breaks.items():
            with self.subTest(name):
                broken = copy.deepcopy(self.doc)
                change(broken)
                with self.assertRaises(jsonschema.ValidationError):
                    jsonschema.validate(broken, self.schema)

    def test_names_what_third_party_names(self):
        if not ARGS.notices:
            self.skipTest("linked dynamically: it has no notices of its own")
        with open(ARGS.notices, encoding="utf-8") as f:
            listed = headings(f.read())
        self.assertTrue(listed)
        packages = self.doc["packages"]
        self.assertEqual(packages[0]["name"], "ocean-gulfs")
        self.assertEqual(packages[1]["name"], "Qt Base")
        self.assertRegex(packages[1]["versionInfo"], r"^6\.\d+\.\d+$")
        # (A part without a version of its own has Qt's here, and none in the notices.)
        components = sorted(p["name"] + f" {p['versionInfo']}"
                            if p["name"] + f" {p['versionInfo']}" in listed else p["name"]
                            for p in packages[2:])
        self.assertEqual(components, listed)

    def test_names_the_packages_of_the_libraries_it_loads(self):
        if not ARGS.binary:
            self.skipTest("linked statically")
        # The loader's own answer (ldd), and dpkg's owner of each library at either path.
        loaded = {}
        for line in subprocess.run(["ldd", ARGS.binary], capture_output=True, text=True,
                                   check=True).stdout.splitlines():
            m = re.match(r"^\s*(\S+) => (\S+) ", line)
            if not m:
                continue
            for path in (m.group(2), os.path.realpath(m.group(2))):
                owner = subprocess.run(["dpkg-query", "-S", path], capture_output=True,
                                       text=True).stdout
                if owner:
                    # ("libc6:amd64: /usr/lib/...", of this architecture where there are two)
                    loaded[m.group(1)] = owner.split(": ")[0].split(",")[0]
                    break
        needed = re.findall(r"NEEDED\s+(\S+)", subprocess.run(
            ["objdump", "-p", ARGS.binary], capture_output=True, text=True, check=True).stdout)
        expected = {}
        for soname in needed:
            package = loaded[soname]
            expected[package.split(":")[0]] = subprocess.run(
                ["dpkg-query", "-W", "-f=${Version}", package], capture_output=True,
                text=True).stdout
        self.assertIn("libqt6widgets6", " ".join(expected))
        program = self.doc["packages"][0]["SPDXID"]
        linked = {r["relatedSpdxElement"] for r in self.doc["relationships"]
                  if r["spdxElementId"] == program and r["relationshipType"] == "DYNAMIC_LINK"}
        named = {p["name"]: p for p in self.doc["packages"] if p["SPDXID"] in linked}
        self.assertEqual({name: p["versionInfo"] for name, p in named.items()}, expected)
        arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True,
                              text=True).stdout.strip()
        for name, package in named.items():
            with self.subTest(name):
                purls = [r["referenceLocator"] for r in package["externalRefs"]]
                self.assertTrue(all(p.startswith(f"pkg:deb/debian/{name}@") for p in purls))
                self.assertTrue(all(p.endswith(f"?arch={arch}") for p in purls), purls)
                self.assertRegex(package["downloadLocation"],
                                 r"^https://deb\.debian\.org/debian/pool/main/\S+\.dsc$")

    def test_every_package_has_the_ntia_minimum_elements(self):
        self.assertEqual(ntia_gaps(self.doc), [])
        unknown = [p["name"] for p in self.doc["packages"] if p["supplier"] == "NOASSERTION"]
        print(f"\n{len(self.doc['packages'])} packages; supplier unknown: {unknown}",
              file=sys.stderr)
        # Each element missing from one package is found.
        breaks = {"version": lambda p: p.pop("versionInfo"),
                  "supplier": lambda p: p.pop("supplier"),
                  "purl": lambda p: p.pop("externalRefs"),
                  "relationship": None}
        for element, change in breaks.items():
            with self.subTest(element):
                broken = copy.deepcopy(self.doc)
                last = broken["packages"][-1]
                if change:
                    change(last)
                else:
                    broken["relationships"] = [r for r in broken["relationships"]
                                               if r["relatedSpdxElement"] != last["SPDXID"]]
                self.assertTrue(ntia_gaps(broken), element)

    def test_each_component_has_a_licence_an_origin_and_a_place(self):
        # SPDX's licence and exception ids, as Debian's license-expression knows them.
        licensing = get_spdx_licensing()
        extracted = {e["licenseId"] for e in self.doc.get("hasExtractedLicensingInfos", [])}
        known = {p["SPDXID"] for p in self.doc["packages"]} | {f["SPDXID"] for f in self.doc["files"]}
        contained = {r["relatedSpdxElement"] for r in self.doc["relationships"]
                     if r["relationshipType"] in LINKS}
        for package in self.doc["packages"]:
            with self.subTest(package["name"]):
                licence = package["licenseDeclared"]
                self.assertNotEqual(licence, "NOASSERTION")
                check = licensing.validate(licence)
                unknown = [s for s in check.invalid_symbols if not s.startswith("LicenseRef-")]
                self.assertEqual(unknown, [], check.errors)
                for ref in re.findall(r"LicenseRef-[A-Za-z0-9.-]+", licence):
                    self.assertIn(ref, extracted)
                if package is not self.doc["packages"][0]:
                    self.assertIn(package["SPDXID"], contained)
                    self.assertTrue(package.get("sourceInfo") or package.get("downloadLocation")
                                    != "NOASSERTION")
        for relation in self.doc["relationships"]:
            for end in (relation["spdxElementId"], relation["relatedSpdxElement"]):
                self.assertIn(end, known | {"SPDXRef-DOCUMENT"})
        self.assertEqual(len(known), len(self.doc["packages"]) + len(self.doc["files"]),
                         "SPDX ids repeat")

    def test_checksums_of_the_release_files(self):
        files = {f["fileName"]: f for f in self.doc["files"]}
        self.assertEqual(sorted(files), sorted("./" + os.path.basename(p) for p in ARGS.file))
        for path in ARGS.file:
            with self.subTest(path):
                with open(path, "rb") as f:
                    data = f.read()
                sums = {c["algorithm"]: c["checksumValue"]
                        for c in files["./" + os.path.basename(path)]["checksums"]}
                self.assertEqual(sums["SHA256"], hashlib.sha256(data).hexdigest())
                self.assertEqual(sums["SHA1"], hashlib.sha1(data).hexdigest())


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--sbom", required=True)
    which = parser.add_mutually_exclusive_group(required=True)
    which.add_argument("--notices")
    which.add_argument("--binary")
    parser.add_argument("--file", action="append", default=[])
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v", *rest])
