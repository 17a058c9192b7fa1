# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A publisher's name, address and e-mail with quotes, &, <, >, ' and Cyrillic reach every
generated file as given, each escaped for its file, and each file passes its validator: the
metainfo, the desktop entry, both manual pages and the program's own copy (a build with them),
the Windows .rc, manifest, NSIS script and WiX source and the web page (publisher_texts.cmake,
without a cross build). A line break or a control character is refused when configuring.
The Windows texts' checks skip, naming the tool, where the Windows tools are missing (a Debian
package's build has none).
Usage: test_publisher.py SOURCE_DIR GENERATOR"""

import html.parser
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

SOURCE = None
PUBLISHER = "СУ \"Христо Ботев\" & <сие> O'Брайън"
URL = "https://училище.example/?a=1&b='2'&c=\"3\"<4>"
EMAIL = "o'neil&co<x>\"y\"@училище.example"
ID = "org.oceangulfs.OceanGulfs"
GENERATOR = None


def run(*args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    assert result.returncode == 0, (args, result.stdout, result.stderr)
    return result.stdout


def needs(*tools):
    """Skips a test where one of the tools it runs is missing."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    return unittest.skipIf(missing, "needs " + ", ".join(missing))


def version_field(text, name):
    """A string of a version resource, as UTF-16 text."""
    found = re.search(name + r"\x00+([^\x00]+)", text)
    return found and found.group(1)


def configure(build, *settings):
    return subprocess.run(["cmake", "-S", SOURCE, "-B", build, "-G", GENERATOR,
                           "-DBUILD_TESTING=OFF", "-DCMAKE_BUILD_TYPE=Release", *settings],
                          capture_output=True, text=True)


class Publisher(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="ocean-gulfs-publisher-")
        cls.build = os.path.join(cls.tmp, "build")
        result = configure(cls.build, "-DOCEAN_GULFS_PUBLISHER=" + PUBLISHER,
                           "-DOCEAN_GULFS_PUBLISHER_URL=" + URL,
                           "-DOCEAN_GULFS_PUBLISHER_EMAIL=" + EMAIL)
        assert result.returncode == 0, result.stdout + result.stderr
        run("cmake", "--build", cls.build)
        cls.root = os.path.join(cls.tmp, "root")
        run("cmake", "--install", cls.build, "--prefix", cls.root + "/usr")
        cls.texts = os.path.join(cls.tmp, "texts")
        run("cmake", "-DSOURCE=" + SOURCE, "-DOUT=" + cls.texts, "-DPUBLISHER=" + PUBLISHER,
            "-DPUBLISHER_URL=" + URL, "-P",
            os.path.join(SOURCE, "tests", "install", "publisher_texts.cmake"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def installed(self, *parts):
        return os.path.join(self.root, "usr", "share", *parts)

    def test_metainfo_and_desktop_entry(self):
        metainfo = self.installed("metainfo", ID + ".metainfo.xml")
        run("appstreamcli", "validate", "--no-net", "--explain", metainfo)
        tree = ET.parse(metainfo).getroot()
        self.assertEqual(tree.findtext("developer_name"), PUBLISHER)
        self.assertEqual(tree.findtext("url[@type='homepage']"), URL)
        run("desktop-file-validate", self.installed("applications", ID + ".desktop"))

    def test_manual_pages(self):
        for page in ("man1", "bg/man1"):
            with self.subTest(page):
                path = self.installed("man", page, "ocean-gulfs.1.gz")
                shown = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", path],
                                       capture_output=True, text=True,
                                       env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="400"))
                self.assertEqual(shown.stderr, "")
                text = re.sub(r"[\u2010\u2212]", "-", re.sub(r".\x08", "", shown.stdout))
                text = " ".join(text.split())
                for given in (PUBLISHER, EMAIL, URL):
                    self.assertIn(given, text)

    def test_program_carries_the_address(self):
        # config.h's C++ string, which the window title starts with.
        with open(os.path.join(self.root, "usr", "bin", "ocean-gulfs"), "rb") as f:
            self.assertIn(b"\0" + URL.encode() + b"\0", f.read())

    @needs("x86_64-w64-mingw32-windres")
    def test_windows_resources(self):
        res = os.path.join(self.tmp, "ocean-gulfs.res")
        run("x86_64-w64-mingw32-windres", "-i", os.path.join(self.texts, "ocean-gulfs.rc"),
            "-O", "res", "-o", res)
        with open(res, "rb") as f:
            raw = f.read().decode("utf-16-le", "replace")
        self.assertEqual(version_field(raw, "CompanyName"), PUBLISHER)
        self.assertEqual(version_field(raw, "Comments"), URL)
        ET.parse(os.path.join(self.texts, "ocean-gulfs.manifest"))

    @needs("makensis", "wrestool")
    def test_installer_script(self):
        run("makensis", "-V2", "-INPUTCHARSET", "UTF8", os.path.join(self.texts, "installer.nsi"))
        version = subprocess.run(["wrestool", "-x", "--raw", "-t", "16",
                                  os.path.join(self.texts, "setup.exe")],
                                 check=True, capture_output=True).stdout
        self.assertEqual(version_field(version.decode("utf-16-le", "replace"), "CompanyName"),
                         PUBLISHER)
        with open(os.path.join(self.texts, "installer.nsi"), encoding="utf-8") as f:
            script = f.read()
        self.assertIn('WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${PUBLISHER_URL}"',
                      script)

    @needs("wixl", "msibuild", "msiinfo")
    def test_msi(self):
        stage = os.path.join(self.texts, "stage")
        msi = os.path.join(self.texts, "ocean-gulfs.msi")
        run("cmake", "-DWIXL=" + shutil.which("wixl"), "-DMSIBUILD=" + shutil.which("msibuild"),
            "-DMSIINFO=" + shutil.which("msiinfo"), "-DPYTHON=" + sys.executable,
            "-DWXS=" + os.path.join(stage, "ocean-gulfs.wxs"),
            "-DSTAGE=" + stage, "-DOUT=" + msi, "-DTEXTS=" + os.path.join(self.texts, "msi-texts.cmake"),
            "-DVERSION=1.0.0", "-P", os.path.join(SOURCE, "packaging", "windows", "msi.cmake"))
        properties = dict(line.split("\t", 1) for line in
                          run("msiinfo", "export", msi, "Property").splitlines()[3:])
        self.assertEqual(properties["Manufacturer"].rstrip("\r"), PUBLISHER)
        self.assertEqual(properties["ARPURLINFOABOUT"].rstrip("\r"), URL)
        self.assertIn("Author: " + PUBLISHER + "\n", run("msiinfo", "suminfo", msi))
        with open(os.path.join(self.texts, "release.json"), encoding="utf-8") as f:
            facts = json.load(f)
        self.assertEqual((facts["publisher"], facts["publisher_url"]), (PUBLISHER, URL))

    def test_msi_components_follow_the_upgrade_code(self):
        # A GUID typed into the template would be shared by a school's own build with its own
        # UpgradeCode, and Windows Installer would count one component for two products.
        other = os.path.join(self.tmp, "other-upgrade")
        run("cmake", "-DSOURCE=" + SOURCE, "-DOUT=" + other, "-DPUBLISHER=" + PUBLISHER,
            "-DPUBLISHER_URL=" + URL, "-DUPGRADE=0F6B8A51-3C1E-4E0A-9B7D-5A2C3E4F6071", "-P",
            os.path.join(SOURCE, "tests", "install", "publisher_texts.cmake"))

        def components(folder):
            with open(os.path.join(folder, "stage", "ocean-gulfs.wxs"), encoding="utf-8") as f:
                return dict(re.findall(r'<Component Id="([^"]+)" Guid="([^"]+)"', f.read()))

        ours, theirs = components(self.texts), components(other)
        self.assertIn("Shortcut", ours)
        self.assertEqual(ours.keys(), theirs.keys())
        for name, guid in ours.items():
            self.assertRegex(guid, r"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$", name)
        self.assertEqual(len(set(ours.values())), len(ours), ours)
        self.assertFalse(set(ours.values()) & set(theirs.values()), (ours, theirs))

    def test_web_page(self):
        class Page(html.parser.HTMLParser):
            def __init__(self):
                super().__init__(convert_charrefs=True)
                self.open, self.texts = [], {}

            def handle_starttag(self, tag, attrs):
                self.open.append(tag)

            def handle_endtag(self, tag):
                if tag in self.open:
                    del self.open[self.open.index(tag):]

            def handle_data(self, data):
                if self.open and self.open[-1] in ("title", "h1"):
                    self.texts[self.open[-1]] = self.texts.get(self.open[-1], "") + data

        page = Page()
        with open(os.path.join(self.texts, "index.html"), encoding="utf-8") as f:
            page.feed(f.read())
        self.assertTrue(page.texts["title"].startswith(URL + " "), page.texts)
        self.assertEqual(page.texts["h1"], page.texts["title"])

    def test_line_break_or_control_character_refused(self):
        for name, value in [("OCEAN_GULFS_PUBLISHER", "Школа\nдве"),
                            ("OCEAN_GULFS_PUBLISHER_URL", "https://a.example/\tb"),
                            ("OCEAN_GULFS_PUBLISHER_EMAIL", "a\x1b@b.example")]:
            with self.subTest(name):
                result = configure(os.path.join(self.tmp, "refused-" + name), f"-D{name}={value}")
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(f"{name} holds a line break or another control character",
                              " ".join(result.stderr.split()))


if __name__ == "__main__":
    SOURCE = sys.argv.pop(1)
    GENERATOR = sys.argv.pop(1)
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[1:]])
