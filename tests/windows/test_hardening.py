# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's own code in the stripped exe has its stack canary, and every object of the
program and the uninstaller was compiled with -fstack-protector-strong and
_FORTIFY_SOURCE=2 (cmake/Hardening.cmake).

The linker's map tells the program's functions (its objects are the build's, named by
relative paths) from Qt's and the runtime's, which have their own canary or none, and where
__stack_chk_fail and the checked calls (__*_chk) are; the stripped exe's code is then read
for calls to them. The program calls nothing that fortify checks, so fortify leaves no trace
there: the compile commands are its evidence. The method is first shown on a tiny program
built with and without the flags."""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest

ARGS = None
FLAGS = ["-fstack-protector-strong", "-D_FORTIFY_SOURCE=2"]
TINY = r"""
#include <cstdio>
#include <cstring>
int main(int argc, char **argv)
{
    char name[16];
    std::strcpy(name, argv[0]);
    std::puts(name);
    return argc;
}
"""


def read_map(text):
    """(program code ranges as (start, end, first symbol), {symbol: address})."""
    sections, symbols = [], {}
    pending = None
    current = None
    for line in text.splitlines():
        m = re.match(r"^ (\.text\S*)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if not m and pending:
            m2 = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
            if m2:
                m = (pending, *m2.groups())
        pending = None
        if m:
            name, start, size, source = m if isinstance(m, tuple) else m.groups()
            start, size = int(start, 16), int(size, 16)
            current = (start, start + size, source) if size else None
            if current:
                sections.append(current)
            continue
        if re.match(r"^ \.text\S*$", line):
            pending = line.strip()
            continue
        s = re.match(r"^\s+0x([0-9a-f]+)\s+([A-Za-z_.$?@][^\s=]*)$", line)
        if s:
            symbols.setdefault(s.group(2), int(s.group(1), 16))
            continue
        if not line.startswith(" "):
            current = None
    own = [(start, end) for start, end, source in sections if not source.startswith("/")]
    functions = []
    for start, end in own:
        inside = sorted(a for a in symbols.values() if start <= a < end) or [start]
        if inside[0] != start:
            inside.insert(0, start)
        bounds = inside + [end]
        functions += [(bounds[i], bounds[i + 1]) for i in range(len(inside))]
    return functions, symbols


def calls(exe, functions, targets):
    """How many of the functions call (or jump to) one of the target addresses."""
    if not functions or not targets:
        return 0
    low, high = min(f[0] for f in functions), max(f[1] for f in functions)
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-d", "--no-show-raw-insn",
                          f"--start-address={low:#x}", f"--stop-address={high:#x}", exe],
                         check=True, capture_output=True, text=True).stdout
    callers = set()
    starts = sorted(functions)
    for m in re.finditer(r"^\s*([0-9a-f]+):\s+(?:call|jmp)\s+0x([0-9a-f]+)", out, re.M):
        at, target = int(m.group(1), 16), int(m.group(2), 16)
        if target in targets:
            for start, end in starts:
                if start <= at < end:
                    callers.add(start)
                    break
    return len(callers)


def hardening(exe, map_path):
    with open(map_path, encoding="utf-8", errors="replace") as f:
        functions, symbols = read_map(f.read())
    canary = {a for n, a in symbols.items() if n == "__stack_chk_fail"}
    checked = {a for n, a in symbols.items()
               if re.fullmatch(r"__\w+_chk", n) and n not in ("__stack_chk_fail", "__chk_fail")}
    return len(functions), calls(exe, functions, canary), calls(exe, functions, checked)


class Method(unittest.TestCase):
    def test_tells_a_hardened_tiny_program_from_a_plain_one(self):
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "tiny.cpp")
            with open(source, "w") as f:
                f.write(TINY)
            found = {}
            for kind, flags in (("plain", []), ("hardened", FLAGS)):
                # Relative paths, as the build's own objects are in its map.
                subprocess.run([ARGS.cxx, "-O2", *flags, "-c", "tiny.cpp", "-o", f"{kind}.obj"],
                               cwd=tmp, check=True)
                subprocess.run([ARGS.cxx, "-static", "-s", *flags[:1], f"{kind}.obj",
                                "-o", f"{kind}.exe", f"-Wl,-Map,{kind}.map"], cwd=tmp, check=True)
                found[kind] = hardening(os.path.join(tmp, f"{kind}.exe"),
                                        os.path.join(tmp, f"{kind}.map"))
            print(f"\ntiny program (functions, with canary, with checked calls): {found}",
                  file=sys.stderr)
            self.assertEqual(found["plain"][1:], (0, 0))
            self.assertGreater(found["hardened"][1], 0)
            self.assertGreater(found["hardened"][2], 0)


class Exe(unittest.TestCase):
    def test_the_programs_own_functions_have_their_canary(self):
        functions, canary, checked = hardening(ARGS.exe, ARGS.map)
        print(f"\nocean-gulfs.exe: {functions} functions of the program's own, {canary} call "
              f"__stack_chk_fail, {checked} a checked call", file=sys.stderr)
        self.assertGreater(functions, 50)
        # -strong guards the functions with arrays or addresses taken, not all.
        self.assertGreater(canary, 0)

    def test_every_object_of_the_program_and_the_uninstaller_was_compiled_hardened(self):
        commands = subprocess.run([ARGS.ninja, "-C", ARGS.build, "-t", "commands", "ocean-gulfs",
                                   "uninstall"], check=True, capture_output=True, text=True).stdout
        compiled = 0
        for line in commands.splitlines():
            words = shlex.split(line)
            if "-c" not in words or "-o" not in words or not words[0].endswith(("g++", "gcc",
                                                                                  "g++-posix")):
                continue
            obj = words[words.index("-o") + 1]
            if os.path.isabs(obj) or not obj.endswith(".obj"):
                continue
            compiled += 1
            with self.subTest(obj):
                for flag in FLAGS:
                    self.assertIn(flag, words)
                self.assertTrue(any(re.fullmatch(r"-O[1-3s]", w) for w in words),
                                "fortify needs an optimised build")
        self.assertGreater(compiled, 10)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--exe", "--map", "--cxx", "--ninja", "--build"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v", *rest])
