# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows installer and portable zip as a lab gets them, under Wine: silent install, the
installed program, synchronous silent uninstall; a running program that stops install and
uninstall (silently with status 3, interactively with a Bulgarian message); installing over
an older build and again over the same one; the pages a user clicks through."""

import argparse
import difflib
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..")]
import test_exe  # noqa: E402
import wine  # noqa: E402
from PIL import Image  # noqa: E402

ARGS = SETUP = ZIP = NSI = None
# The release's facts as CMake wrote them (release.json): title, files, statuses.
FACTS = TITLE = RELEASE_FILES = FILES = None
DEFAULT_FOLDER = None
LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x800


def dependent_load_flags(path):
    """The DependentLoadFlags of an exe's load configuration, or None without one."""
    with open(path, "rb") as f:
        image = f.read()
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    rva, size = struct.unpack_from("<II", image, optional + 112 + 8 * 10)
    for n in range(sections if rva else 0):
        vsize, vaddr, _, raw = struct.unpack_from("<IIII", image,
                                                  optional + optional_size + 40 * n + 8)
        if vaddr <= rva < vaddr + vsize and struct.unpack_from("<I", image, raw + rva - vaddr)[0] == size:
            return struct.unpack_from("<H", image, raw + rva - vaddr + 78)[0]
    return None


class PortableZip(unittest.TestCase):
    def test_portable_zip(self):
        listing = test_exe.run("unzip", "-Z1", ZIP).decode().split()
        self.assertEqual(sorted(listing), sorted(RELEASE_FILES))
        # Nothing of the build's own: every file dated alike, no extra fields (times, owners).
        with zipfile.ZipFile(ZIP) as archive:
            members = archive.infolist()
        self.assertEqual(len({member.date_time for member in members}), 1,
                         [(member.filename, member.date_time) for member in members])
        for member in members:
            self.assertEqual(member.extra, b"", member.filename)


def reads(text, phrase):
    """Whether OCR's text holds phrase, a letter or two misread."""
    n = len(phrase)
    return any(difflib.SequenceMatcher(None, text[i:i + n], phrase).ratio() >= 0.85
               for i in range(max(1, len(text) - n + 1)))


def split_command(line):
    """A registered Windows command line: the quoted program, then its arguments."""
    program, rest = re.match(r'^"([^"]+)"\s*(.*)$', line).groups()
    return [program, *rest.split()]


class Installer(unittest.TestCase):
    def setUp(self):
        self.windows = wine.Windows()
        self.addCleanup(self.windows.stop)

    def open(self, *command):
        """The program's window, once it has drawn itself (a close request before that may
        go unheard)."""
        window = test_exe.Window(self.windows, *command)
        self.addCleanup(window.end)
        window.drawn("installed.png")
        return window

    def unix(self, folder):
        """The Linux path of a C:\\ folder."""
        return self.windows.drive_c(*folder[3:].split("\\"))

    def state(self, folder):
        """Everything an install consists of, to tell whether something changed it."""
        path = self.unix(folder)
        files = {}
        if os.path.isdir(path):
            for name in os.listdir(path):
                with open(os.path.join(path, name), "rb") as f:
                    files[name] = hashlib.sha256(f.read()).hexdigest()
        return files, self.windows.installed(TITLE), self.windows.shortcuts(users=True)

    def install(self, setup, *args):
        return self.windows.wine(setup, "/S", *args).returncode

    def uninstall_quietly(self):
        """Runs the registered QuietUninstallString; returns its status."""
        (values,) = self.windows.installed(TITLE).values()
        return self.windows.wine(*split_command(values["QuietUninstallString"])).returncode

    def assertGone(self, folder):
        self.assertFalse(os.path.exists(self.unix(folder)), os.listdir(self.unix(folder))
                         if os.path.exists(self.unix(folder)) else None)
        self.assertEqual(self.windows.installed(TITLE), {})
        self.assertEqual(self.windows.shortcuts(), [])
        # Nor the uninstaller's temporary copy, in any user's folders.
        leftovers = [n for _, _, names in os.walk(self.windows.drive_c("users")) for n in names
                     if n.startswith("ocean-gulfs-remove")]
        self.assertEqual(leftovers, [])

    def assertDllSearchRestricted(self, folder):
        """Every exe installed looks for DLLs only where it should: ours by their load
        configuration (the DLLs they import, in the system folder alone), NSIS's by its own
        start, which calls SetDefaultDllDirectories for the system folder."""
        exes = sorted(n for n in os.listdir(folder) if n.endswith(".exe"))
        self.assertEqual(exes, sorted(n for n in FILES if n.endswith(".exe")))
        for name in exes + [SETUP]:
            path = os.path.join(folder, name)
            with self.subTest(name), open(path, "rb") as f:
                if b"Nullsoft" in f.read():
                    with open(path, "rb") as f:
                        self.assertIn(b"SetDefaultDllDirectories", f.read())
                else:
                    self.assertEqual(dependent_load_flags(path), LOAD_LIBRARY_SEARCH_SYSTEM32)
        # uninstall.exe asks for the administrator's rights from its own folder, so that
        # nothing it starts needs to ask.
        manifest = test_exe.run("wrestool", "-x", "--raw", "-t", "24",
                                os.path.join(folder, "uninstall.exe")).decode()
        self.assertIn('level="requireAdministrator"', manifest)

    def test_silent_install_start_and_synchronous_uninstall(self):
        users_menu = os.path.expanduser("~/.local/share/applications/wine")
        menu_was_there = os.path.exists(users_menu)
        self.assertEqual(self.install(SETUP), 0)
        self.assertEqual(sorted(os.listdir(self.unix(DEFAULT_FOLDER))), FILES)
        self.assertDllSearchRestricted(self.unix(DEFAULT_FOLDER))
        self.assertEqual(self.windows.shortcuts(), [TITLE + ".lnk"])
        (values,) = self.windows.installed(TITLE).values()
        self.assertEqual(values.get("DisplayVersion"), test_exe.VERSION)
        self.assertEqual(values.get("Publisher"), FACTS["publisher"])
        self.assertEqual(values.get("DisplayIcon"), DEFAULT_FOLDER + "\\" + FACTS["exe"] + ",0")
        self.assertEqual(values.get("InstallLocation"), DEFAULT_FOLDER)
        self.assertEqual(values.get("UninstallString"), f'"{DEFAULT_FOLDER}\\uninstall.exe"')
        self.assertEqual(values.get("QuietUninstallString"),
                         f'"{DEFAULT_FOLDER}\\uninstall.exe" /S')
        self.assertIn("Publisher", values)
        # A signed setup: every exe it put on the PC, the uninstaller NSIS wrote among them,
        # verifies against the signer's roots as it lies there.
        if ARGS.signed_by:
            root, tsa_root = ARGS.signed_by.split(os.pathsep)
            exes = [f for f in FILES if f.endswith(".exe")]
            self.assertIn("remove.exe", exes)
            for name in exes:
                with self.subTest(signed=name):
                    verdict = subprocess.run(
                        ["osslsigncode", "verify", "-in",
                         os.path.join(self.unix(DEFAULT_FOLDER), name), "-CAfile", root,
                         "-TSA-CAfile", tsa_root], capture_output=True, text=True)
                    self.assertEqual(verdict.returncode, 0, verdict.stdout[-800:])
                    self.assertRegex(verdict.stdout, r"Timestamp Server Signature verification: ok")

        # The installed program starts and ends as it should.
        window = self.open(DEFAULT_FOLDER + "\\" + FACTS["exe"])
        self.assertEqual(window.size, (464, 392))
        self.assertEqual(window.close(), 0)

        # The registered silent uninstall returns when all is gone: nothing is waited for.
        self.assertEqual(self.uninstall_quietly(), 0)
        self.assertGone(DEFAULT_FOLDER)
        # Wine's own desktop integration stayed inside the test's Windows.
        self.assertEqual(os.path.exists(users_menu), menu_was_there)

    def message_box(self, proc, name):
        """Waits for the running-program message, shot and read back; answers Cancel."""
        text = self.page(proc, name, "Затворете я")
        self.assertTrue(reads(text, f"Програмата „{TITLE}“ е отворена на този компютър"), text)
        self.key("Escape")
        return proc.wait(timeout=60)

    def test_running_program_stops_install_and_uninstall(self):
        self.assertEqual(self.install(SETUP), 0)
        window = self.open(DEFAULT_FOLDER + "\\" + FACTS["exe"])
        before = self.state(DEFAULT_FOLDER)
        uninstaller = DEFAULT_FOLDER + r"\uninstall.exe"
        # Silently: the documented status, and nothing removed or overwritten.
        self.assertEqual(self.install(SETUP), FACTS["exit_running"])
        self.assertEqual(self.state(DEFAULT_FOLDER), before)
        self.assertEqual(self.windows.wine(uninstaller, "/S").returncode, FACTS["exit_running"])
        self.assertEqual(self.state(DEFAULT_FOLDER), before)
        # Interactively: the Bulgarian message; Cancel ends it with the same status.
        self.assertEqual(self.message_box(self.windows.start(SETUP), "setup-running.png"),
                         FACTS["exit_running"])
        self.assertEqual(self.message_box(self.windows.start(uninstaller),
                                          "uninstall-running.png"), FACTS["exit_running"])
        self.assertEqual(self.state(DEFAULT_FOLDER), before)
        self.assertEqual(window.close(), 0)
        self.assertEqual(self.windows.wine(uninstaller, "/S").returncode, 0)
        self.assertGone(DEFAULT_FOLDER)

    def test_uninstall_runs_and_loads_nothing_a_user_planted(self):
        """Uninstalled as a management agent does, as SYSTEM, whose temporary folder every
        user can write to: what a user put there beforehand, at the name the uninstaller's
        copy once had and as the DLLs a program there might load, is neither run, loaded
        nor changed."""
        self.assertEqual(self.install(SETUP), 0)
        self.windows.wine("reg", "add", r"HKCU\Environment", "/v", "TEMP", "/t", "REG_SZ", "/d",
                          r"C:\windows\temp", "/f", check=True)
        self.windows.wine("reg", "add", r"HKCU\Environment", "/v", "TMP", "/t", "REG_SZ", "/d",
                          r"C:\windows\temp", "/f", check=True)
        self.windows.wait()
        temp = self.windows.drive_c("windows", "temp")
        os.makedirs(temp, exist_ok=True)
        planted = {}
        # Every name the copy could have had (Wine's process ids are multiples of 4) ...
        for pid in range(0, 0x4000, 4):
            planted[f"ocean-gulfs-remove-{pid}.exe"] = ARGS.planted
        # ... and the DLLs the NSIS uninstaller, its plug-ins and uninstall.exe import or load.
        for dll in ("version", "uxtheme", "dwmapi", "userenv", "comctl32", "bcrypt",
                    "cryptbase", "propsys", "apphelp", "setupapi", "shfolder", "oleacc",
                    "ntmarta", "profapi", "system", "nsdialogs", "msvcrt"):
            planted[dll + ".dll"] = ARGS.planted_dll
        # Links to one copy of each inside the prefix: a link can't cross file systems (the
        # build folder and a tmpfs /tmp, say), and thousands of copies would be slow.
        originals = self.windows.drive_c("planted-originals")
        os.makedirs(originals, exist_ok=True)
        for source in set(planted.values()):
            shutil.copyfile(source, os.path.join(originals, os.path.basename(source)))
        for name, source in planted.items():
            if not os.path.exists(os.path.join(temp, name)):
                os.link(os.path.join(originals, os.path.basename(source)), os.path.join(temp, name))
        before = {n: os.stat(os.path.join(temp, n)).st_ino for n in os.listdir(temp)}

        self.assertEqual(self.uninstall_quietly(), 0)
        self.assertGone(DEFAULT_FOLDER)
        ran = self.windows.drive_c("planted.txt")
        self.assertFalse(os.path.exists(ran), open(ran, encoding="utf-16-le").read()
                         if os.path.exists(ran) else None)
        for name, source in planted.items():
            with open(os.path.join(temp, name), "rb") as f, open(source, "rb") as g:
                self.assertEqual(f.read(), g.read(), name)
        # What it left in the temporary folder: only what was there before, and its own
        # private folder holding the moved uninstall.exe, which goes at the next start.
        left = set(os.listdir(temp)) - set(before)
        self.assertTrue(all(re.fullmatch(r"ocean-gulfs-[0-9a-f]{32}", n) for n in left), left)

    def test_setup_refuses_where_the_msi_installed_the_program(self):
        self.assertEqual(self.windows.wine("msiexec", "/i", ARGS.msi, "/qn").returncode, 0)
        before = self.state(DEFAULT_FOLDER)
        self.assertEqual(len(before[1]), 1)
        self.assertEqual(self.install(SETUP), FACTS["exit_msi_installed"])
        self.assertEqual(self.state(DEFAULT_FOLDER), before)
        proc = self.windows.start(SETUP)
        text = self.page(proc, "setup-over-msi.png", "вече е инсталирана на този компютър")
        self.assertTrue(reads(text, f"Програмата „{TITLE}“ вече е инсталирана на този компютър"),
                        text)
        self.key("Return")
        self.assertEqual(proc.wait(timeout=60), FACTS["exit_msi_installed"])
        self.assertEqual(self.state(DEFAULT_FOLDER), before)
        # The MSI's own removal leaves nothing, and setup.exe installs then.
        self.assertEqual(self.windows.wine("msiexec", "/x", ARGS.msi, "/qn").returncode, 0)
        self.assertFalse(os.path.exists(self.unix(DEFAULT_FOLDER)))
        self.assertEqual(self.install(SETUP), 0)
        self.assertEqual(len(self.windows.installed(TITLE)), 1)

    def older_setup(self, tmp):
        """This installer as an older version, 0.9.0, that also installed OLD-NOTES.txt."""
        with open(NSI, encoding="utf-8") as f:
            script = f.read()
        notes = os.path.join(tmp, "OLD-NOTES.txt")
        with open(notes, "w") as f:
            f.write("0.9.0\n")
        setup = os.path.join(tmp, "ocean-gulfs-0.9.0-setup.exe")
        for old, new in [(f'!define VERSION "{test_exe.VERSION}"', '!define VERSION "0.9.0"'),
                         (f'OutFile "{SETUP}"', f'OutFile "{setup}"'),
                         ('    WriteUninstaller', f'    File "{notes}"\n    WriteUninstaller'),
                         ('    Delete "$INSTDIR\\remove.exe"',
                          '    Delete "$INSTDIR\\OLD-NOTES.txt"\n    Delete "$INSTDIR\\remove.exe"')]:
            self.assertEqual(script.count(old), 1, old)
            script = script.replace(old, new)
        path = os.path.join(tmp, "old.nsi")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        subprocess.run([shutil.which("makensis"), "-V1", "-INPUTCHARSET", "UTF8", path],
                       check=True, cwd=os.path.dirname(NSI))
        return setup

    def test_installs_over_an_older_build_and_again_in_its_folder(self):
        folder = r"C:\Училище\Океани и заливи"
        with tempfile.TemporaryDirectory() as tmp:
            old = self.older_setup(tmp)
            # /D= comes last and unquoted: each word an argument, so that Wine quotes none.
            self.assertEqual(self.install(old, *("/D=" + folder).split(" ")), 0)
        self.assertIn("OLD-NOTES.txt", os.listdir(self.unix(folder)))
        (values,) = self.windows.installed(TITLE).values()
        self.assertEqual(values["DisplayVersion"], "0.9.0")

        for attempt in ("over 0.9.0", "over " + test_exe.VERSION):
            with self.subTest(attempt):
                self.assertEqual(self.install(SETUP), 0)
                # In the remembered folder, with only this version's files, one entry, one
                # shortcut, and nothing in the default folder.
                self.assertEqual(sorted(os.listdir(self.unix(folder))), FILES)
                self.assertFalse(os.path.exists(self.unix(DEFAULT_FOLDER)))
                (values,) = self.windows.installed(TITLE).values()
                self.assertEqual(values["DisplayVersion"], test_exe.VERSION)
                self.assertEqual(values["InstallLocation"], folder)
                self.assertEqual(self.windows.shortcuts(), [TITLE + ".lnk"])
        window = self.open(folder + "\\" + FACTS["exe"])
        self.assertEqual(window.close(), 0)
        self.assertEqual(self.uninstall_quietly(), 0)
        self.assertGone(folder)
        self.assertEqual(os.listdir(self.windows.drive_c("Училище")), [])

    def page(self, proc, name, expected):
        """Waits for the screen to read `expected` while proc runs; returns the text read."""
        deadline = time.monotonic() + 60
        text = ""
        while time.monotonic() < deadline:
            time.sleep(1)
            path = os.path.join(test_exe.SHOTS, name)
            subprocess.run(["import", "-window", "root", path], check=True,
                           env=dict(os.environ, DISPLAY=self.windows.display))
            text = " ".join(test_exe.ocr(Image.open(path).convert("RGB")))
            if reads(text, expected):
                return text
            self.assertIsNone(proc.poll(), "it ended first")
        self.fail(f"no page with {expected!r}: {text}")

    def key(self, name):
        subprocess.run(["xdotool", "key", name], check=True,
                       env=dict(os.environ, DISPLAY=self.windows.display))

    def test_pages_show_their_whole_texts_and_the_finish_page_starts_the_program(self):
        proc = self.windows.start(SETUP)
        licence = self.page(proc, "setup-licence.png", "Лицензът ви дава правото да ползвате")
        self.assertIn("Напред >", licence)
        self.assertTrue(reads(licence, "не е нужно да го приемате. Натиснете „Напред“, за да продължите."),
                        licence)
        self.assertNotIn("Съгласен", licence)
        # Its plug-ins, unpacked by now, are in a folder of its own under Program Files,
        # which users can't write to, and in no temporary folder.
        program_files = self.windows.drive_c("Program Files")
        plugins = [f for f in os.listdir(program_files) if f.startswith("ns")
                   and os.path.isfile(os.path.join(program_files, f, "System.dll"))]
        self.assertEqual(len(plugins), 1, os.listdir(program_files))
        temps = [self.windows.drive_c("windows", "temp")] + [
            os.path.join(self.windows.drive_c("users"), user, "Temp")
            for user in os.listdir(self.windows.drive_c("users"))]
        unpacked = [os.path.join(root, name) for temp in temps
                    for root, _, names in os.walk(temp) for name in names
                    if name.lower().endswith(".dll")]
        self.assertEqual(unpacked, [])
        self.key("Return")
        self.page(proc, "setup-folder.png", "Инсталиране")
        self.key("Return")
        finish = self.page(proc, "setup-finish.png", "за да затворите Съветника")
        # The heading's three lines, its last one whole.
        self.assertTrue(reads(finish, f"Съветника за инсталиране на {TITLE}"), finish)
        self.key("Return")
        self.assertEqual(proc.wait(timeout=60), 0)
        self.assertEqual([f for f in os.listdir(program_files) if f.startswith("ns")], [])
        # Started through the shell. (Wine has no administrator rights to drop, so that the
        # program runs as the user and not as the installer can't be told apart here.)
        display = dict(os.environ, DISPLAY=self.windows.display)
        deadline = time.monotonic() + 60
        found = []
        while not found and time.monotonic() < deadline:
            time.sleep(0.5)
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                                   capture_output=True, text=True, env=display).stdout.split()
        self.assertTrue(found, "the finish page started no program")
        from Xlib import display as xdisplay
        d = xdisplay.Display(self.windows.display)
        test_exe.xserver.close_window(d, int(found[0]))
        d.close()

if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--setup", "--zip", "--nsi", "--msi", "--facts", "--planted", "--planted-dll",
                 "--shots"):
        parser.add_argument(name, required=True)
    # ROOT:TSA_ROOT of a signed setup, whose installed exes are then verified against them.
    parser.add_argument("--signed-by")
    ARGS, rest = parser.parse_known_args()
    SETUP, ZIP, NSI, test_exe.SHOTS = ARGS.setup, ARGS.zip, ARGS.nsi, ARGS.shots
    with open(ARGS.facts, encoding="utf-8") as f:
        FACTS = json.load(f)
    TITLE, RELEASE_FILES = FACTS["title"], FACTS["release_files"]
    DEFAULT_FOLDER = "C:\\Program Files\\" + FACTS["name"]
    FILES = sorted(RELEASE_FILES + FACTS["setup_files"])
    test_exe.VERSION = FACTS["version"]
    os.makedirs(test_exe.SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v", *rest])
