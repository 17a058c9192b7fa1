# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows installer and portable zip as a lab gets them, under Wine: silent install,
the installed program, silent uninstall."""

import argparse
import os
import re
import subprocess
import sys
import unittest

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..")]
import test_exe  # noqa: E402
import wine  # noqa: E402

SETUP = ZIP = None
TITLE = test_exe.TITLE


class PortableZip(unittest.TestCase):
    def test_portable_zip(self):
        listing = test_exe.run("unzip", "-Z1", ZIP).decode().split()
        self.assertEqual(sorted(listing),
                         ["LICENSE.txt", "Qt-LGPL-3.0.txt", "SOURCES.txt", "ocean-gulfs.exe"])


class Installer(unittest.TestCase):
    def setUp(self):
        self.windows = wine.Windows()
        self.addCleanup(self.windows.stop)

    def open(self, *command):
        window = test_exe.Window(self.windows, *command)
        self.addCleanup(window.end)
        return window

    def test_installer(self):
        users_menu = os.path.expanduser("~/.local/share/applications/wine")
        menu_was_there = os.path.exists(users_menu)
        self.assertEqual(self.windows.wine(SETUP, "/S").returncode, 0)
        self.windows.wait()
        folder = self.windows.drive_c("Program Files", "ocean-gulfs")
        self.assertEqual(sorted(os.listdir(folder)),
                         ["LICENSE.txt", "Qt-LGPL-3.0.txt", "SOURCES.txt", "ocean-gulfs.exe",
                          "uninstall.exe"])
        shortcut = self.windows.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu",
                                        "Programs", TITLE + ".lnk")
        self.assertTrue(os.path.exists(shortcut), shortcut)
        key = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ocean-gulfs"
        entry = self.windows.wine("reg", "query", key, stdout=subprocess.PIPE, text=True,
                                  encoding="utf-8", errors="replace").stdout
        values = dict(re.findall(r"^\s+(\w+)\s+REG_\w+\s+(.*?)\s*$", entry, re.M))
        self.assertEqual(values.get("DisplayVersion"), "1.0.0")
        self.assertEqual(values.get("DisplayIcon"), r"C:\Program Files\ocean-gulfs\ocean-gulfs.exe,0")
        self.assertEqual(values.get("UninstallString"),
                         r'"C:\Program Files\ocean-gulfs\uninstall.exe"')
        for name in ("DisplayName", "Publisher", "QuietUninstallString"):
            self.assertIn(name, values)

        # The installed program starts and ends as it should.
        window = self.open(r"C:\Program Files\ocean-gulfs\ocean-gulfs.exe")
        self.assertEqual(window.size, (464, 392))
        self.assertEqual(window.close(), 0)

        self.windows.wine(r"C:\Program Files\ocean-gulfs\uninstall.exe", "/S")
        self.windows.wait()   # the uninstaller goes on from a copy of itself
        self.assertFalse(os.path.exists(folder))
        self.assertFalse(os.path.exists(shortcut))
        self.assertNotEqual(self.windows.wine("reg", "query", key).returncode, 0)
        # Wine's own desktop integration stayed inside the test's Windows.
        self.assertEqual(os.path.exists(users_menu), menu_was_there)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--shots", required=True)
    args, rest = parser.parse_known_args()
    SETUP, ZIP, test_exe.SHOTS = args.setup, args.zip, args.shots
    os.makedirs(test_exe.SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v", *rest])
