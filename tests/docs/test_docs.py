# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The docs as a reader follows them: README.md, docs/*.md and the Qt patches' README.

- Every relative link and image names a file of the checkout, and every #anchor a heading of
  the page it points at (GitHub's slugs: lower case, spaces to '-', punctuation dropped,
  Cyrillic kept, '-1', '-2' for repeats).
- Every command they show (in a code block or inline code) that runs a script of the
  checkout names one that exists, with a subcommand its usage line lists, and every
  `cmake --preset`, `cmake --build --preset` and `ctest --preset` a preset of
  CMakePresets.json.
- No line of README.md or docs/*.md is wider than 100 characters (code points, not bytes).
  No exception for tables, code or URLs: a table that doesn't fit is written as a list. Only
  the pages in WIDTH_PENDING are left out, until they are wrapped; the Qt patches' README is
  checked for its links alone (its tables run wider).

Each check is first run on samples with a fault planted, so a check that stopped finding its
fault fails here too. Usage: test_docs.py SOURCE_DIR"""

import json
import os
import re
import sys
import unittest

SOURCE = None
WIDTH = 100
# Pages not yet wrapped at the width, each until its author wraps it.
WIDTH_PENDING = set()
LINKS_ONLY = ["packaging/web/qt-patches/README.md"]


def doc_files():
    names = ["README.md"] + sorted("docs/" + n for n in os.listdir(os.path.join(SOURCE, "docs"))
                                   if n.endswith(".md"))
    return names, names + LINKS_ONLY


# Markdown, as far as these pages use it.

def split_blocks(text):
    """(number, line, in_code) for each line: in_code for fenced and indented code blocks
    (indented ones only after a blank line, not as a list item's continuation)."""
    out, fence, previous_blank, in_indented, in_list = [], None, True, False, False
    for number, line in enumerate(text.split("\n"), 1):
        stripped = line.strip()
        if fence:
            out.append((number, line, True))
            if stripped.startswith(fence):
                fence = None
            continue
        if stripped.startswith("```") or stripped.startswith("~~~"):
            fence = stripped[:3]
            out.append((number, line, True))
            previous_blank = False
            continue
        if re.match(r"\s*([-*+]|\d+\.)\s", line) and not in_indented:
            in_list = True
        elif not stripped:
            pass
        elif not line.startswith(" "):
            in_list = False
        indented = line.startswith("    ") and not in_list
        if indented and (previous_blank or in_indented):
            in_indented = True
        elif stripped:
            in_indented = False
        out.append((number, line, in_indented and bool(stripped)))
        previous_blank = not stripped
    return out


def inline_code(text):
    """(number, code) for each code span outside code blocks."""
    spans = []
    for number, line, in_code in split_blocks(text):
        if not in_code:
            spans += [(number, m.group(2)) for m in re.finditer(r"(`+)(.+?)\1", line)]
    return spans


def prose(text):
    """(number, line) outside code blocks, with code spans blanked."""
    return [(number, re.sub(r"(`+)(.+?)\1", lambda m: " " * len(m.group(0)), line))
            for number, line, in_code in split_blocks(text) if not in_code]


def slugs(text):
    """The anchors GitHub gives a page's headings."""
    seen, found = {}, set()
    for _, line, in_code in split_blocks(text):
        m = None if in_code else re.match(r"(#{1,6})\s+(.*?)\s*#*\s*$", line)
        if not m:
            continue
        heading = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", m.group(2)).replace("`", "")
        slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else "%s-%d" % (slug, count))
    return found


def link_targets(text):
    """(number, target) for each inline link, image and reference definition."""
    targets = []
    for number, line in prose(text):
        for m in re.finditer(r"\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)", line):
            targets.append((number, m.group(1)))
        m = re.match(r"\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(\s.*)?$", line)
        if m:
            targets.append((number, m.group(1)))
    return targets


# The checks: each returns its faults as "path:line: what".

def check_links(path, text):
    faults = []
    folder = os.path.dirname(path)
    for number, target in link_targets(text):
        if re.match(r"[a-z][a-z0-9+.-]*:", target, re.IGNORECASE):
            continue   # http:, https:, mailto: are not the checkout's
        file, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(folder, file)) if file else path
        where = "%s:%d: " % (path, number)
        if linked.startswith(".."):
            faults.append(where + "link %s leaves the checkout" % target)
            continue
        if file and not os.path.exists(os.path.join(SOURCE, linked)):
            faults.append(where + "link %s: no file %s" % (target, linked))
            continue
        if anchor:
            if not linked.endswith(".md"):
                faults.append(where + "link %s: an anchor into %s, not a page" % (target, linked))
            elif anchor not in slugs(text if not file else read_page(linked)):
                faults.append(where + "link %s: no heading #%s in %s" % (target, anchor, linked))
    return faults


def script_usage(script):
    """The subcommands a script's usage line lists: (names, optional), or None when it lists
    none that can be checked (an argument in capitals, or no usage line)."""
    with open(os.path.join(SOURCE, script), encoding="utf-8") as f:
        m = re.search(r"usage: \$0 (\[)?([a-z][a-z|-]*)(\])?", f.read())
    return (m.group(2).split("|"), bool(m.group(1))) if m else None


def presets():
    with open(os.path.join(SOURCE, "CMakePresets.json"), encoding="utf-8") as f:
        data = json.load(f)
    return {kind: {p["name"] for p in data.get(kind + "Presets", [])}
            for kind in ("configure", "build", "test")}


def check_commands(path, text):
    faults = []
    known = presets()
    # A code block shows a command to run; inline code may name a script alone, in prose.
    commands = [(n, line.strip(), True) for n, line, in_code in split_blocks(text) if in_code]
    commands += [(n, code, False) for n, code in inline_code(text)]
    for number, command, shown in commands:
        where = "%s:%d: " % (path, number)
        for part in re.split(r"&&|;|\|\|?", re.sub(r"\$\([^)]*\)", "X", command)):
            words = part.split()
            if words[:1] in (["bash"], ["time"], ["exec"], ["sudo"]):
                words = words[1:]
            while words and re.match(r"[A-Z_]+=", words[0]):
                words = words[1:]   # VAR=value before the command
            if words[:1] == ["bash"]:
                words = words[1:]
            if not words:
                continue
            if words[0] == "python3" and len(words) > 1 and re.match(r"(tests|bench)/", words[1]):
                if not os.path.isfile(os.path.join(SOURCE, words[1])):
                    faults.append(where + "%s: no such script" % words[1])
                continue
            script = words[0]
            if re.match(r"(\./)?(scripts|bench|\.ci)/\S+$", script):
                script = os.path.normpath(script)
                if not os.path.exists(os.path.join(SOURCE, script)):
                    faults.append(where + "%s: no such script" % script)
                    continue
                usage = script_usage(script) if script.endswith(".sh") else None
                argument = words[1] if len(words) > 1 else None
                if usage and argument and not argument.startswith("-"):
                    names, _ = usage
                    if argument[:1] in "[<" or argument.isupper():
                        continue   # a placeholder, as RELEASE or [exe|dev]
                    if argument not in names:
                        faults.append(where + "%s %s: the script takes %s" %
                                      (script, argument, "|".join(names)))
                elif usage and not argument and not usage[1] and shown:
                    faults.append(where + "%s needs one of %s" % (script, "|".join(usage[0])))
            if words[0] in ("cmake", "ctest") and "--preset" in words:
                at = words.index("--preset")
                if at + 1 >= len(words):
                    continue
                name = words[at + 1]
                kind = ("test" if words[0] == "ctest" else
                        "build" if "--build" in words else "configure")
                if name not in known[kind] and not name.startswith("$"):
                    faults.append(where + "%s --preset %s: no %s preset of that name"
                                  % (" ".join(words[:at]), name, kind))
    return faults


def check_width(path, text):
    return ["%s:%d: %d characters, wider than %d" % (path, number, len(line), WIDTH)
            for number, line in enumerate(text.split("\n"), 1) if len(line) > WIDTH]


def read_page(path):
    with open(os.path.join(SOURCE, path), encoding="utf-8") as f:
        return f.read()


class Checks(unittest.TestCase):
    """Each check on a sample with one fault planted (and on its mended twin, which must
    pass): the message names the file and the line."""

    CASES = [
        # (what, check, sample, fault expected in the message or None for none)
        ("a link to a file that isn't there", check_links,
         "See [the page](nowhere.md).\n", "docs/sample.md:1: link nowhere.md: no file"),
        ("a link to a file that is", check_links, "See [the page](../README.md).\n", None),
        ("an anchor the page lacks", check_links,
         "# Title\n\ntext\n\n[up](#titel)\n", "docs/sample.md:5: link #titel: no heading"),
        ("a Cyrillic heading's anchor", check_links,
         "## За учителя: какво, как?\n\n[горе](#за-учителя-какво-как)\n", None),
        ("an anchor in another page", check_links,
         "[on](../README.md#nowhere-to-read)\n", "no heading #nowhere-to-read in README.md"),
        ("an image by reference", check_links,
         "![shot][s]\n\n[s]: screenshots/none.png\n", "docs/sample.md:3: link screenshots/none"),
        ("a link inside a code block is not one", check_links,
         "text\n\n    [x](nowhere.md)\n", None),
        ("a script that isn't there", check_commands,
         "Run:\n\n    bash scripts/nothing.sh\n", "docs/sample.md:3: scripts/nothing.sh: no such"),
        ("a subcommand the script doesn't take", check_commands,
         "`scripts/web.sh exe` builds\n", "docs/sample.md:1: scripts/web.sh exe: the script"),
        ("a script that needs its subcommand", check_commands,
         "    bash scripts/static-qt.sh\n", "scripts/static-qt.sh needs one of windows|web"),
        ("a script named in prose, without its subcommand", check_commands,
         "`scripts/static-qt.sh` builds either\n", None),
        ("a subcommand it takes", check_commands, "    bash scripts/windows.sh dev\n", None),
        ("a preset that isn't there", check_commands,
         "    cmake --preset nosuch\n", "docs/sample.md:1: cmake --preset nosuch: no configure"),
        ("a test preset that isn't there", check_commands,
         "`ctest --preset bench -L unit`\n", "ctest --preset bench: no test preset"),
        ("a build preset that is", check_commands,
         "    cmake --build --preset windows\n", None),
        ("a test script run by python3 that isn't there", check_commands,
         "    python3 tests/web/test_nothing.py --site build/web\n", "tests/web/test_nothing.py"),
        ("a placeholder for the subcommand", check_commands,
         "`scripts/test-release.sh RELEASE -- COMMAND`\n", None),
        ("a heading with code in it", check_links,
         "## The `servers` test\n\n[it](#the-servers-test)\n", None),
        ("a bench script that isn't there", check_commands,
         "    RUNS=3 bash bench/web/go.sh\n", "bench/web/go.sh: no such script"),
        ("a line one character too wide", check_width,
         "ok\n" + "я" * 101 + "\n", "docs/sample.md:2: 101 characters"),
        ("a line exactly as wide as allowed", check_width, "я" * 100 + "\n", None),
    ]

    def test_each_check_finds_its_fault(self):
        for what, check, sample, expected in self.CASES:
            with self.subTest(what):
                faults = check("docs/sample.md", sample)
                if expected is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertTrue(any(expected in f for f in faults),
                                    "%r not in %r" % (expected, faults))


class Docs(unittest.TestCase):
    """The pages as they are."""

    def test_links_and_anchors(self):
        _, pages = doc_files()
        faults = [f for page in pages for f in check_links(page, read_page(page))]
        self.assertEqual(faults, [], "\n" + "\n".join(faults))

    def test_commands(self):
        _, pages = doc_files()
        faults = [f for page in pages for f in check_commands(page, read_page(page))]
        self.assertEqual(faults, [], "\n" + "\n".join(faults))

    def test_width(self):
        pages, _ = doc_files()
        faults = [f for page in pages if page not in WIDTH_PENDING
                  for f in check_width(page, read_page(page))]
        self.assertEqual(faults, [], "\n" + "\n".join(faults))

    def test_every_page_reached_from_the_readme(self):
        linked = {os.path.normpath(target.partition("#")[0])
                  for _, target in link_targets(read_page("README.md"))}
        pages, _ = doc_files()
        self.assertEqual([p for p in pages[1:] if p not in linked], [],
                         "pages README.md doesn't link to")


if __name__ == "__main__":
    SOURCE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
