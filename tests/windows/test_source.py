# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Windows release owes its users besides the program: the third-party notices,
checked against the linker's map of the exe, and the corresponding source, unpacked in an
empty folder and rebuilt into the very same exe."""

import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest

ARGS = None

# Qt's bundled libraries, by the archive Qt builds for each, and the name its attribution
# gives it; a library that Qt didn't build, or the exe doesn't link, must not be named.
BUNDLED = {
    "libQt6BundledFreetype.a": "Freetype 2",
    "libQt6BundledHarfbuzz.a": "HarfBuzz-NG",
    "libQt6BundledLibpng.a": "LibPNG",
    "libQt6BundledPcre2.a": "PCRE2",
    "libQt6BundledZLIB.a": "Data Compression Library (zlib)",
    "libQt6BundledLibjpeg.a": "LibJPEG-turbo",
}
# Code of others compiled into Qt's own libraries: the object that carries it, its name.
COMPILED_IN = [
    ("libQt6Core.a", "double-to-string.cc.obj",
     "Efficient Binary-Decimal and Decimal-Binary Conversion Routines for IEEE Doubles"),
    ("libQt6Core.a", "qcborstreamreader.cpp.obj", "TinyCBOR"),
    ("libQt6Core.a", "qeasingcurve.cpp.obj", "Easing Equations by Robert Penner"),
    ("libQt6Gui.a", "md4c.c.obj", "MD4C"),
    ("libQt6Gui.a", "qgrayraster.c.obj", "Anti-aliasing rasterizer from FreeType 2"),
    ("libQt6Test.a", "qbenchmarkmeasurement.cpp.obj", "Cycle"),
]


def linked_members(map_path):
    """(archive name, member) for each archive member the linker map says it pulled in."""
    with open(map_path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    section = text.split("Archive member included to satisfy reference by file (symbol)")[1]
    section = section.split("Discarded input sections")[0]
    return {(os.path.basename(a), m) for a, m in re.findall(r"^(\S+\.a)\(([^)]+)\)", section, re.M)}


def headings(notices):
    """The names THIRD-PARTY.txt lists at its top."""
    top = notices.split("=" * 78)[0]
    return [line[4:] for line in top.splitlines() if line.startswith("  - ")]


class Notices(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.members = linked_members(ARGS.map)
        with open(ARGS.notices, encoding="utf-8") as f:
            cls.text = f.read()
        cls.names = headings(cls.text)
        with open(ARGS.evidence, encoding="utf-8") as f:
            cls.evidence = json.load(f)

    def named(self, name):
        return any(n == name or n.startswith(name + " ") for n in self.names)

    def test_bundled_libraries_named_as_linked(self):
        archives = {a for a, _ in self.members}
        self.assertTrue(archives & set(BUNDLED), "no bundled library in the map")
        for archive, name in BUNDLED.items():
            with self.subTest(archive=archive):
                self.assertEqual(self.named(name), archive in archives, self.names)

    def test_code_compiled_into_qt_named_as_linked(self):
        for archive, member, name in COMPILED_IN:
            with self.subTest(name=name):
                self.assertEqual(self.named(name), (archive, member) in self.members,
                                 self.names)

    def test_each_entry_was_linked_and_carries_its_licence(self):
        self.assertEqual(sorted(self.names), sorted(
            e["name"] + (f" {e['version']}" if e["version"] else "") for e in self.evidence))
        for entry in self.evidence:
            with self.subTest(name=entry["name"]):
                for item in entry["linked"]:
                    m = re.match(r"(.+\.a)\((.+)\)$", item)
                    if m:
                        self.assertIn((m.group(1), m.group(2)), self.members)
                    else:   # an object file named on the link line
                        self.assertRegex(item, r"\.(obj|o)$")
                # Its section holds a licence line and the whole text of each licence file
                # its attribution names.
                rule = "=" * 78
                section = self.text.split(f"\n{rule}\n{entry['name']}", 1)[1].split(rule, 2)[1]
                self.assertIn("Licence: ", section)
                for name in entry["files"]:
                    with open(os.path.join(ARGS.qt, name), encoding="utf-8", errors="replace") as f:
                        self.assertIn(f.read().strip(), section)

    def test_qt_and_the_toolchain_runtime(self):
        self.assertIn("Qt " + ARGS.qt_version, self.text)
        # The C and C++ runtimes are linked in: their copyright files travel too.
        self.assertTrue(any(n.startswith("MinGW-w64 toolchain: mingw-w64-") for n in self.names))
        self.assertTrue(any(n.startswith("MinGW-w64 toolchain: g++-mingw-w64") for n in self.names))


def commit_of(archive):
    with tarfile.open(archive) as tar:
        return tar.pax_headers.get("comment")


class SourceArchive(unittest.TestCase):
    def test_holds_the_program_and_qt_as_fetched(self):
        with tarfile.open(ARGS.source) as tar:
            names = tar.getnames()
            top = names[0].split("/")[0]
            self.assertEqual(top, "ocean-gulfs-" + ARGS.version)
            for needed in ("CMakeLists.txt", "CMakePresets.json", "scripts/windows.sh",
                           "scripts/static-qt.sh", "src/window/main.cpp",
                           "packaging/windows/installer.nsi.in", "LICENSE"):
                self.assertIn(f"{top}/{needed}", names)
            qt = sorted(n for n in names if n.startswith(f"{top}/qt6-base/"))
            kinds = [re.sub(r"^.*?qt6-base_[^_]*?(\.orig\.tar\.xz|\.debian\.tar\.xz|\.dsc)$",
                            r"\1", n) for n in qt]
            self.assertEqual(sorted(kinds), [".debian.tar.xz", ".dsc", ".orig.tar.xz"], qt)
            dsc = tar.extractfile(next(n for n in qt if n.endswith(".dsc"))).read().decode()
            listed = dict((name, digest) for digest, _, name in re.findall(
                r"^ ([0-9a-f]{64}) (\d+) (\S+)$",
                dsc.split("Checksums-Sha256:")[1].split("\n\n")[0].split("Files:")[0], re.M))
            # The tarballs are the ones the .dsc names, byte for byte.
            for name in qt:
                base = os.path.basename(name)
                if base.endswith(".dsc"):
                    continue
                digest = hashlib.sha256(tar.extractfile(name).read()).hexdigest()
                self.assertEqual(listed.get(base), digest, base)
        if shutil.which("git") and os.path.isdir(os.path.join(ARGS.root, ".git")):
            head = subprocess.run(["git", "-C", ARGS.root, "rev-parse", "HEAD"],
                                  capture_output=True, text=True, check=True).stdout.strip()
            self.assertEqual(commit_of(ARGS.source), head)

    def test_sources_txt_names_the_archive_and_the_command(self):
        with open(ARGS.sources, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(os.path.basename(ARGS.source), text)
        self.assertIn(rebuild_command(text), text)

    def test_rebuilt_from_the_archive_the_exe_is_the_same(self):
        with open(ARGS.sources, encoding="utf-8") as f:
            command = rebuild_command(f.read())
        with tempfile.TemporaryDirectory(prefix="ocean-gulfs-source-") as empty:
            with tarfile.open(ARGS.source) as tar:
                tar.extractall(empty)
            tree = os.path.join(empty, "ocean-gulfs-" + ARGS.version)
            # Nothing of this build's settings leaks in: the tree alone decides. A signed exe
            # is made again with its published signature attached, and no key.
            env = {k: v for k, v in os.environ.items()
                   if k not in ("SOURCE_DATE_EPOCH", "OCEAN_GULFS_WINDOWS_QT",
                                "OCEAN_GULFS_SIGNATURES", "SOFTHSM2_CONF")
                   and not k.startswith("OCEAN_GULFS_SIGN_")}
            expected = ARGS.exe
            if os.path.isdir(ARGS.signatures):
                env["OCEAN_GULFS_SIGNATURES"] = ARGS.signatures
            elif os.path.isdir(os.path.join(ARGS.test_signed, "signatures")):
                # An unsigned build: the signing test's throwaway signature, attached.
                env["OCEAN_GULFS_SIGNATURES"] = os.path.join(ARGS.test_signed, "signatures")
                expected = os.path.join(ARGS.test_signed, "ocean-gulfs.exe")
            result = subprocess.run(command, shell=True, cwd=tree, env=env,
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stdout[-3000:] + result.stderr[-3000:])
            rebuilt = os.path.join(tree, "build", "windows", "ocean-gulfs.exe")
            with open(rebuilt, "rb") as a, open(expected, "rb") as b:
                self.assertTrue(a.read() == b.read(), "the rebuilt exe differs from " + expected)


def rebuild_command(sources_txt):
    """The command SOURCES.txt gives, on a line of its own, indented."""
    commands = re.findall(r"^    (bash scripts/\S+\.sh.*)$", sources_txt, re.M)
    assert commands, "SOURCES.txt names no command"
    return commands[0]


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--exe", "--map", "--notices", "--evidence", "--source", "--sources",
                 "--version", "--qt", "--qt-version", "--root"):
        parser.add_argument(name, required=True)
    parser.add_argument("--signatures", required=True,
                        help="the build's detached signatures, if it is signed")
    parser.add_argument("--test-signed", required=True,
                        help="the signing test's signed exe and signatures")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v", *rest])
