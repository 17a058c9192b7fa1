# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The MSI as Group Policy and Intune deploy it, under Wine's msiexec: a silent install with
its Bulgarian shortcut and installed-apps entry, the installed program answering a click, a
major upgrade from an older version, and a silent removal that leaves nothing."""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import uuid

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..")]
import test_exe  # noqa: E402
import wine  # noqa: E402
from PIL import ImageChops  # noqa: E402

ARGS = None
# The release's facts as CMake wrote them (release.json).
FACTS = TITLE = FILES = None
FOLDER = None


class Msi(unittest.TestCase):
    def setUp(self):
        self.windows = wine.Windows()
        self.addCleanup(self.windows.stop)

    def msiexec(self, *args):
        return self.windows.wine("msiexec", *args).returncode

    def assertInstalled(self, version, files=None):
        self.assertEqual(sorted(os.listdir(self.windows.drive_c(*FOLDER))), files or FILES)
        # (Wine's msiexec puts it in the installing user's Start menu, Windows in all users'.)
        self.assertEqual(self.windows.shortcuts(users=True), [TITLE + ".lnk"])
        (values,) = self.windows.installed(TITLE).values()
        self.assertEqual(values.get("DisplayVersion"), version)
        self.assertEqual(values.get("Publisher"), FACTS["publisher"])
        # The installed apps' icon: Windows Installer keeps it with the product.
        (product,) = [v for v in self.windows.registry(
            r"HKLM\Software\Classes\Installer\Products").values()
            if v.get("ProductName") == TITLE]
        icon = product.get("ProductIcon", "")
        self.assertTrue(icon.lower().endswith(".ico"), product)
        self.assertTrue(os.path.isfile(self.windows.drive_c(*icon[3:].split("\\"))), icon)

    def assertRemoved(self):
        self.assertFalse(os.path.exists(self.windows.drive_c(*FOLDER)))
        self.assertEqual(self.windows.shortcuts(users=True), [])
        self.assertEqual(self.windows.installed(TITLE), {})
        self.assertEqual(self.windows.registry(r"HKLM\Software" "\\" + FACTS["name"]), {})

    def test_per_machine_with_its_bulgarian_names(self):
        tables = {}
        for table in ("Property", "Shortcut", "_ForceCodepage", "LaunchCondition"):
            tables[table] = subprocess.run(["msiinfo", "export", ARGS.msi, table], check=True,
                                           capture_output=True, text=True).stdout
        self.assertRegex(tables["Property"], r"(?m)^ALLUSERS\t1$")
        self.assertRegex(tables["Property"], rf"(?m)^ProductName\t{TITLE}$")
        self.assertIn(f"\t{TITLE}\t", tables["Shortcut"])
        self.assertRegex(tables["_ForceCodepage"], r"(?m)^1251\t_ForceCodepage")
        # Where setup.exe installed the program, the MSI says so in Bulgarian and stops.
        self.assertIn(f"Installed OR NOT SETUP_INSTALLED\tПрограмата „{TITLE}“ вече е инсталирана",
                      tables["LaunchCondition"])
        summary = subprocess.run(["msiinfo", "suminfo", ARGS.msi], check=True,
                                 capture_output=True, text=True).stdout
        self.assertIn("Template: x64;1026", summary)

    def test_install_start_click_and_remove(self):
        self.assertEqual(self.msiexec("/i", ARGS.msi, "/qn"), 0)
        self.assertInstalled(FACTS["version"])
        window = test_exe.Window(self.windows, "C:\\" + "\\".join(FOLDER + (FACTS["exe"],)))
        self.addCleanup(window.end)
        start = window.drawn("msi-start.png")
        pacific = window.click_ocean(test_exe.OCEANS[3], "msi-pacific.png")
        self.assertIsNotNone(ImageChops.difference(
            test_exe.region(start, test_exe.REPORT_BOX),
            test_exe.region(pacific, test_exe.REPORT_BOX)).getbbox())
        self.assertEqual(window.close(), 0)
        self.assertEqual(self.msiexec("/x", ARGS.msi, "/qn"), 0)
        self.assertRemoved()

    def older_msi(self, tmp):
        """This MSI as version 0.9.0, which also installed OLD-NOTES.txt."""
        stage = os.path.join(tmp, "stage")
        shutil.copytree(os.path.dirname(ARGS.wxs), stage)
        with open(os.path.join(stage, "OLD-NOTES.txt"), "w") as f:
            f.write("0.9.0\n")
        with open(ARGS.wxs, encoding="utf-8") as f:
            wxs = f.read()
        product = re.search(r'<Product Id="([^"]+)"', wxs).group(1)
        for old, new in [(f'Id="{product}"', f'Id="{str(uuid.uuid4()).upper()}"'),
                         (f'Version="{FACTS["version"]}"', 'Version="0.9.0"'),
                         (f'<Directory Id="INSTALLDIR" Name="{FACTS["name"]}">',
                          f'<Directory Id="INSTALLDIR" Name="{FACTS["name"]}">\n'
                          f'<Component Id="OLD_NOTES" Guid="{str(uuid.uuid4()).upper()}" Win64="yes">'
                          '<File Id="OLD_NOTES.txt" Name="OLD-NOTES.txt" Source="OLD-NOTES.txt"'
                          ' KeyPath="yes"/></Component>'),
                         ('<Feature Id="Complete" Level="1">',
                          '<Feature Id="Complete" Level="1"><ComponentRef Id="OLD_NOTES"/>')]:
            self.assertEqual(wxs.count(old), 1, old)
            wxs = wxs.replace(old, new)
        with open(os.path.join(stage, "ocean-gulfs.wxs"), "w", encoding="utf-8") as f:
            f.write(wxs)
        out = os.path.join(tmp, "ocean-gulfs-0.9.0.msi")
        subprocess.run(["cmake", f"-DWIXL={shutil.which('wixl')}",
                        f"-DMSIBUILD={shutil.which('msibuild')}",
                        f"-DMSIINFO={shutil.which('msiinfo')}", f"-DPYTHON={sys.executable}",
                        f"-DWXS={stage}/ocean-gulfs.wxs", f"-DSTAGE={stage}", f"-DOUT={out}",
                        f"-DTEXTS={ARGS.texts}", "-DVERSION=0.9.0", "-P", ARGS.script],
                       check=True, capture_output=True)
        return out

    def test_refuses_where_setup_installed_the_program(self):
        """Installed second, the MSI leaves the program to setup.exe: its launch condition
        stops msiexec with 1603 (Wine passes on its last byte), and nothing changes."""
        self.assertEqual(self.windows.wine(ARGS.setup, "/S").returncode, 0)
        folder = self.windows.drive_c(*FOLDER)
        before = sorted(os.listdir(folder)), self.windows.installed(TITLE)
        self.assertEqual(len(before[1]), 1)
        self.assertEqual(self.msiexec("/i", ARGS.msi, "/qn"), 1603 & 0xFF)
        self.assertEqual((sorted(os.listdir(folder)), self.windows.installed(TITLE)), before)
        self.assertEqual(self.windows.registry(r"HKLM\Software" "\\" + FACTS["name"]), {})
        self.assertEqual(self.windows.shortcuts(users=True), [TITLE + ".lnk"])

    def test_upgrade_from_an_older_version(self):
        with tempfile.TemporaryDirectory() as tmp:
            old = self.older_msi(tmp)
            self.assertEqual(self.msiexec("/i", old, "/qn"), 0)
        self.assertInstalled("0.9.0", sorted(FILES + ["OLD-NOTES.txt"]))
        self.assertEqual(self.msiexec("/i", ARGS.msi, "/qn"), 0)
        # One entry, one shortcut, and none of the old version's files.
        self.assertInstalled(FACTS["version"])
        self.assertEqual(self.msiexec("/x", ARGS.msi, "/qn"), 0)
        self.assertRemoved()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--msi", "--wxs", "--script", "--texts", "--setup", "--facts", "--shots"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    with open(ARGS.facts, encoding="utf-8") as f:
        FACTS = json.load(f)
    TITLE, FILES = FACTS["title"], sorted(FACTS["release_files"])
    FOLDER = ("Program Files", FACTS["name"])
    test_exe.SHOTS = ARGS.shots
    os.makedirs(ARGS.shots, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v", *rest])
