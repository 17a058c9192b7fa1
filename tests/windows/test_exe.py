# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows exe as a lab PC gets it, under Wine: the file itself (imports, resources), the
program in a window (real clicks from xdotool, the report read back from screenshots by OCR
and by comparing pixels). The installer and the zip: test_installer.py."""

import argparse
import difflib
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..")]
import wine  # noqa: E402
import xserver  # noqa: E402
from PIL import Image, ImageChops  # noqa: E402

EXE = SHOTS = None

TITLE = "География - океани, големи заливи"
# Windows' own DLLs and the API sets that stand for them; nothing of MinGW's or Qt's.
SYSTEM_DLLS = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll",
    "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
    "netapi32.dll", "ole32.dll", "oleaut32.dll", "shcore.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll",
    "wtsapi32.dll", "comctl32.dll", "opengl32.dll", "setupapi.dll", "cfgmgr32.dll",
    "d2d1.dll", "dcomp.dll", "crypt32.dll", "bcrypt.dll", "ntdll.dll", "mpr.dll",
}
OCEANS = ["Атлантически", "Индийски", "Северен ледовит", "Тихи"]
PACIFIC = ["Аляски", "Грейс Харбър", "Меле", "Монтерей", "Пърл Харбър", "Санфранциски"]
ARCTIC = ["Амундсен", "Байдарацкая губа", "Хъдсън"]

# Where the controls are in the client area (pixels at 96 dpi).
OCEAN_AT = [(100, 70 + 20 * k) for k in range(4)]       # middle of each ocean's bar
REPORT_BOX = (8, 216, 449, 169)
GULF_LIST = (264, 64, 153, 137)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True).stdout


def xdotool(display, *args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                          text=True, env=dict(os.environ, DISPLAY=display)).stdout


class ExeFile(unittest.TestCase):
    """What the file carries, read from it without running it."""

    def test_gui_exe_that_imports_only_windows_dlls(self):
        dump = run("x86_64-w64-mingw32-objdump", "-p", EXE).decode()
        self.assertIn("(Windows GUI)", dump)
        imports = {m.lower() for m in re.findall(r"DLL Name: (\S+)", dump)}
        self.assertTrue(imports)
        strange = {d for d in imports - SYSTEM_DLLS if not d.startswith("api-ms-win-")}
        self.assertEqual(strange, set())
        for private in ("libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"):
            self.assertNotIn(private, imports)
        self.assertFalse([d for d in imports if d.startswith("qt6")])
        # Stripped: no symbol table left.
        self.assertIn("SYMBOL TABLE:\nno symbols", run("x86_64-w64-mingw32-objdump", "-t", EXE)
                      .decode().replace("\r", ""))

    def test_icon_in_four_sizes(self):
        with tempfile.TemporaryDirectory() as tmp:
            ico = os.path.join(tmp, "icon.ico")
            with open(ico, "wb") as out:
                out.write(run("wrestool", "-x", "-t", "14", EXE))
            sizes = sorted(int(w) for w in re.findall(r"--width=(\d+)", run("icotool", "-l", ico)
                                                      .decode()))
        self.assertEqual(sizes, [16, 32, 48, 256])

    def test_version_information(self):
        raw = run("wrestool", "-x", "--raw", "-t", "16", EXE).decode("utf-16-le", "replace")
        fields = dict(re.findall(r"(\w+)\x00+([^\x00]+)", raw))
        self.assertEqual(fields.get("FileDescription"), TITLE)
        self.assertEqual(fields.get("ProductVersion"), "1.0.0")
        self.assertEqual(fields.get("FileVersion"), "1.0.0")
        self.assertEqual(fields.get("ProductName"), "ocean-gulfs")
        self.assertIn("CompanyName", raw)

    def test_manifest(self):
        manifest = run("wrestool", "-x", "--raw", "-t", "24", EXE).decode()
        for needed in ("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
                       "<dpiAwareness", "PerMonitorV2", "<activeCodePage", "UTF-8",
                       "Microsoft.Windows.Common-Controls", 'version="6.0.0.0"'):
            self.assertIn(needed, manifest)


class Window:
    """The program's window under Wine, read back from screenshots."""

    def __init__(self, windows, *command):
        self.windows = windows
        self.proc = windows.start(*command)
        self.id = self._find()
        x, y = self._position()
        self.origin = (x, y)

    def _find(self):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            found = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", TITLE], capture_output=True,
                text=True, env=dict(os.environ, DISPLAY=self.windows.display)).stdout.split()
            if found:
                return int(found[0])
            if self.proc.poll() is not None:
                raise RuntimeError("the program ended early: " + self.proc.stderr.read())
            time.sleep(0.1)
        raise RuntimeError("no window appeared")

    def _position(self):
        out = xdotool(self.windows.display, "getwindowgeometry", self.id)
        x, y = map(int, re.search(r"Position: (\d+),(\d+)", out).groups())
        w, h = map(int, re.search(r"Geometry: (\d+)x(\d+)", out).groups())
        self.size = (w, h)
        return x, y

    def shot(self, name=None):
        path = os.path.join(SHOTS, name or "last.png")
        subprocess.run(["import", "-window", "root", path + ".root.png"], check=True,
                       env=dict(os.environ, DISPLAY=self.windows.display))
        image = Image.open(path + ".root.png").convert("RGB")
        os.remove(path + ".root.png")
        x, y = self.origin
        image = image.crop((x, y, x + self.size[0], y + self.size[1]))
        image.save(path)
        return image

    def settled_shot(self, name=None):
        """A screenshot once the window has stopped changing."""
        last = self.shot(name)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            time.sleep(0.3)
            now = self.shot(name)
            if ImageChops.difference(now, last).getbbox() is None:
                return now
            last = now
        return last

    def click(self, x, y):
        ox, oy = self.origin
        xdotool(self.windows.display, "mousemove", ox + x, oy + y)
        xdotool(self.windows.display, "click", "1")

    def close(self):
        """Asks the window to close, as a window manager's close button does."""
        from Xlib import display
        d = display.Display(self.windows.display)
        xserver.close_window(d, self.id)
        d.close()
        return self.proc.wait(timeout=60)

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def region(image, box):
    x, y, w, h = box
    return image.crop((x, y, x + w, y + h))


def ocr(image):
    """The Bulgarian text in an image, read by Tesseract, one line an entry."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "text.png")
        image.resize((image.width * 3, image.height * 3), Image.LANCZOS).save(path)
        text = subprocess.run(["tesseract", path, "-", "-l", "bul"], capture_output=True,
                              text=True, check=True).stdout
    return [line.strip() for line in text.splitlines() if line.strip()]


class ProgramUnderWine(unittest.TestCase):
    def setUp(self):
        self.windows = wine.Windows()
        self.addCleanup(self.windows.stop)

    def open(self, *command):
        window = Window(self.windows, *command)
        self.addCleanup(window.end)
        return window

    def assertReport(self, image, ocean, gulfs):
        lines = ocr(region(image, REPORT_BOX))
        self.assertTrue(lines, "no text read from the report box")
        # The first line names the ocean. OCR may misread a letter, so the line is taken to
        # name the ocean it is most like.
        def likeness(name):
            return difflib.SequenceMatcher(None, lines[0], "Посочен океан: " + name).ratio()
        self.assertEqual(max(OCEANS, key=likeness), ocean, lines)
        self.assertGreater(likeness(ocean), 0.85, lines)
        found = [gulf for gulf in gulfs if gulf in lines]
        self.assertGreaterEqual(len(found), len(gulfs) - 1, lines)

    def test_window_and_clicks(self):
        window = self.open(EXE)
        self.assertEqual(window.size, (464, 392))
        self.assertEqual(window.origin, ((wine.SCREEN[0] - 464) // 2, (wine.SCREEN[1] - 392) // 2))
        start = window.settled_shot("wine-start.png")
        self.assertEqual(start.getpixel((115, 3)), (255, 192, 128))   # window heading
        self.assertEqual(start.getpixel((190, 130)), (128, 128, 255))  # Тихи's bar
        self.assertEqual(start.getpixel((230, 205)), (192, 192, 255))  # window
        # The caret stands before the first letter, so OCR may misread that one.
        self.assertIn("се реализира проект", " ".join(ocr(region(start, REPORT_BOX))))

        # Тихи: its report, and its last gulf chosen in the list.
        window.click(*OCEAN_AT[3])
        pacific = window.settled_shot("wine-pacific.png")
        self.assertNotEqual(ImageChops.difference(region(start, REPORT_BOX),
                                                  region(pacific, REPORT_BOX)).getbbox(), None)
        self.assertReport(pacific, "Тихи", PACIFIC)

        # Северен ледовит, then back to Тихи: the same report and list as the first time.
        window.click(*OCEAN_AT[2])
        arctic = window.settled_shot("wine-arctic.png")
        self.assertReport(arctic, "Северен ледовит", ARCTIC)
        window.click(*OCEAN_AT[3])
        again = window.settled_shot("wine-pacific-again.png")
        self.assertIsNone(ImageChops.difference(region(pacific, REPORT_BOX),
                                                region(again, REPORT_BOX)).getbbox())
        # The list went to each ocean's last gulf and shows it.
        self.assertIn("Хъдсън", ocr(region(arctic, GULF_LIST)))
        self.assertIn("Тонкин", ocr(region(again, GULF_LIST)))
        self.assertEqual(window.close(), 0)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--shots", required=True)
    args, rest = parser.parse_known_args()
    EXE, SHOTS = args.exe, args.shots
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v", *rest])
