# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every file of the checkout says its copyright and licence as REUSE reads them (`reuse lint`),
and Debian's copyright file (debian/copyright) gives each file the same licence.
Usage: test_licensing.py SOURCE_DIR
Skips (exit 77) where there is no git checkout to list the files, or no reuse that reads
REUSE.toml (4.0 or later: Debian 13 has it, Debian 12's 1.1 doesn't)."""

import fnmatch
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

SOURCE = None
SKIP = 77


def dep5_paragraphs(text):
    """The paragraphs of a machine-readable copyright file, as {field: value}."""
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line.strip()
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def dep5_licence(paragraphs, path):
    """The licence that the last Files paragraph matching path gives it (DEP-5's rule: '*'
    matches '/' too)."""
    licence = None
    for fields in paragraphs:
        if "Files" in fields and any(fnmatch.fnmatchcase(path, pattern)
                                     for pattern in fields["Files"].split()):
            licence = fields["License"].splitlines()[0]
    return licence


def normalised(expression):
    """An SPDX expression with its operators in one case and its terms in one order, as
    DEP-5 writes 'or' where SPDX writes 'OR'."""
    terms = re.split(r"\s+or\s+", expression.strip(), flags=re.IGNORECASE)
    return " OR ".join(sorted(terms))


class Licensing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        result = subprocess.run(["reuse", "lint", "--json"], cwd=SOURCE, capture_output=True,
                                text=True)
        cls.lint_status = result.returncode
        cls.report = json.loads(result.stdout)

    def test_reuse_lint_passes(self):
        summary = self.report["summary"]
        problems = {key: value for key, value in self.report["non_compliant"].items() if value}
        self.assertEqual(problems, {}, "reuse lint: not compliant")
        self.assertEqual(self.lint_status, 0)
        self.assertEqual(summary["files_with_copyright_info"], summary["files_total"])

    def test_debian_copyright_agrees(self):
        with open(os.path.join(SOURCE, "debian", "copyright"), encoding="utf-8") as f:
            paragraphs = dep5_paragraphs(f.read())
        texts = {fields["License"].splitlines()[0] for fields in paragraphs
                 if "Files" not in fields and "License" in fields}
        disagree = []
        for entry in self.report["files"]:
            expressions = [e["value"] for e in entry["spdx_expressions"]]
            reuse = normalised(" OR ".join(expressions)) if len(expressions) == 1 else None
            debian = dep5_licence(paragraphs, entry["path"])
            if reuse is None or debian is None or normalised(debian) != reuse:
                disagree.append(f"{entry['path']}: REUSE {expressions}, Debian {debian}")
            for term in re.split(r"\s+or\s+", debian or "", flags=re.IGNORECASE):
                self.assertIn(term, texts, f"debian/copyright has no licence text for {term}")
        self.assertEqual(disagree, [])


if __name__ == "__main__":
    SOURCE = os.path.abspath(sys.argv.pop(1))
    if subprocess.run(["git", "-C", SOURCE, "rev-parse", "--show-toplevel"],
                      capture_output=True, text=True).stdout.strip() != SOURCE:
        print("skipped: not a git checkout, so reuse can't tell the source's files from others")
        sys.exit(SKIP)
    reuse = shutil.which("reuse")
    version = subprocess.run([reuse, "--version"], capture_output=True,
                             text=True).stdout if reuse else ""
    found = re.search(r"(\d+)\.\d+", version)
    if not found or int(found.group(1)) < 4:
        print(f"skipped: reuse 4 or later reads REUSE.toml; here: {version.splitlines()[:1]}")
        sys.exit(SKIP)
    unittest.main(verbosity=2)
