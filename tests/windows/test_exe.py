# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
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
from catalogue import GULFS, LAST_GULF, OCEAN_GULFS, OCEANS, TITLE  # noqa: E402
from readback import ocr, region  # noqa: E402
from PIL import Image, ImageChops, ImageOps  # noqa: E402

EXE = SHOTS = VERSION = None

# Windows' own DLLs and the API sets that stand for them; nothing of MinGW's or Qt's.
SYSTEM_DLLS = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll",
    "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
    "netapi32.dll", "ole32.dll", "oleaut32.dll", "shcore.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll",
    "wtsapi32.dll", "comctl32.dll", "opengl32.dll", "setupapi.dll", "cfgmgr32.dll",
    "d2d1.dll", "dcomp.dll", "crypt32.dll", "bcrypt.dll", "ntdll.dll", "mpr.dll",
    "d3d12.dll",  # Qt 6.8's
}
# What the report box shows of an ocean's report without scrolling.
PACIFIC = OCEAN_GULFS[3][:6]
ARCTIC = OCEAN_GULFS[2]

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
        self.assertEqual(sorted(exe_icons()), [16, 32, 48, 256])

    def test_version_information(self):
        raw = run("wrestool", "-x", "--raw", "-t", "16", EXE).decode("utf-16-le", "replace")
        fields = dict(re.findall(r"(\w+)\x00+([^\x00]+)", raw))
        self.assertEqual(fields.get("FileDescription"), TITLE)
        self.assertEqual(fields.get("ProductVersion"), VERSION)
        self.assertEqual(fields.get("FileVersion"), VERSION)
        self.assertEqual(fields.get("ProductName"), "ocean-gulfs")
        self.assertIn("CompanyName", raw)

    def test_manifest(self):
        manifest = run("wrestool", "-x", "--raw", "-t", "24", EXE).decode()
        for needed in ("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
                       "<dpiAwareness", "PerMonitorV2", "<activeCodePage", "UTF-8",
                       "Microsoft.Windows.Common-Controls", 'version="6.0.0.0"'):
            self.assertIn(needed, manifest)
        identity = re.search(r'<assemblyIdentity[^>]*name="OceanGulfs.OceanGulfs"[^>]*>', manifest)
        self.assertIsNotNone(identity, manifest)
        self.assertIn('version="%s.0"' % VERSION, identity.group(0))


def exe_icons():
    """The exe's icon resource, each size as an RGBA image: {width: image}."""
    with tempfile.TemporaryDirectory() as tmp:
        ico = os.path.join(tmp, "icon.ico")
        with open(ico, "wb") as out:
            out.write(run("wrestool", "-x", "-t", "14", EXE))
        run("icotool", "-x", "-o", tmp, ico)
        images = [Image.open(os.path.join(tmp, name)).convert("RGBA")
                  for name in os.listdir(tmp) if name.endswith(".png")]
        return {image.width: image for image in images}


class Window:
    """The program's window under Wine, read back from screenshots."""

    def __init__(self, windows, *command, name=TITLE):
        self.windows = windows
        self.proc = windows.start(*command)
        self.id = self._find(name)
        x, y = self._position()
        self.origin = (x, y)

    def _find(self, name):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            found = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True,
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

    def shot_when(self, name, shows, timeout=30):
        """A screenshot once the window shows what `shows(image)` looks for and has stopped
        changing: a frame from before a click took effect never passes for its result. Only a
        settled frame is read, each once, so a slow read (OCR on a busy machine) is not
        repeated on frames that can't pass."""
        deadline = time.monotonic() + timeout
        last = refused = None
        while True:
            now = self.shot(name)
            settled = last is not None and ImageChops.difference(now, last).getbbox() is None
            if settled and (refused is None or ImageChops.difference(now, refused).getbbox()):
                if shows(now):
                    return now
                refused = now
            if time.monotonic() > deadline:
                raise AssertionError("the window never showed what was expected; its last "
                                     "look: " + os.path.join(SHOTS, name))
            last = now
            time.sleep(0.3)

    def icons(self):
        """The icons Windows gives the window, as Wine hands them to X (_NET_WM_ICON, from
        the window's WM_GETICON or its class's icons): {width: RGBA image}."""
        from Xlib import Xatom, display
        d = display.Display(self.windows.display)
        try:
            window = d.create_resource_object("window", self.id)
            prop = window.get_full_property(d.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
        finally:
            d.close()
        values = list(prop.value) if prop else []
        icons = {}
        while len(values) >= 2:
            width, height = values[:2]
            pixels, values = values[2:2 + width * height], values[2 + width * height:]
            image = Image.new("RGBA", (width, height))
            image.putdata([(p >> 16 & 255, p >> 8 & 255, p & 255, p >> 24 & 255) for p in pixels])
            icons[width] = image
        return icons

    def drawn(self, name):
        """A screenshot once the window has drawn itself: its heading in its colour."""
        return self.shot_when(name, lambda image: image.getpixel((115, 3)) == (255, 192, 128))

    def click_ocean(self, ocean, name):
        """Clicks an ocean's bar; the screenshot once the box reports that ocean."""
        self.click(*OCEAN_AT[OCEANS.index(ocean)])
        return self.shot_when(name, lambda image: reported_ocean(image) == ocean)

    def click(self, x, y):
        ox, oy = self.origin
        xdotool(self.windows.display, "mousemove", ox + x, oy + y)
        xdotool(self.windows.display, "click", "1")

    def close(self):
        """Asks the window to close, as a window manager's close button does, and again, as
        a user would click it again, while the program runs on: Wine 10 now and then lets a
        request that comes soon after the window appeared go by."""
        from Xlib import display
        deadline = time.monotonic() + 60
        while True:
            d = display.Display(self.windows.display)
            xserver.close_window(d, self.id)
            d.close()
            try:
                return self.proc.wait(timeout=min(5, max(0.1, deadline - time.monotonic())))
            except subprocess.TimeoutExpired:
                if time.monotonic() >= deadline:
                    raise

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def chosen_gulf(image):
    """The gulf the list shows highlighted: its rows of another colour than the list's own,
    read by OCR as black letters on white (None for no such row)."""
    listed = region(image, GULF_LIST).convert("RGB")
    inside = listed.crop((2, 2, listed.width - 20, listed.height - 2))   # no frame or bar
    background = max(inside.getcolors(inside.width * inside.height))[1]
    marked = [y for y in range(inside.height)
              if sum(inside.getpixel((x, y)) != background for x in range(inside.width))
              > inside.width * 0.8]
    if not marked:
        return None
    row = inside.crop((0, marked[0], inside.width, marked[-1] + 1)).convert("L")
    # The letters are whatever stands out from the highlight, lighter or darker.
    highlight = max(row.getcolors(row.width * row.height))[1]
    row = row.point(lambda grey: 0 if abs(grey - highlight) > 48 else 255)
    lines = ocr(ImageOps.expand(row, 8, fill=255))
    text = lines[0] if lines else ""
    # OCR may misread a letter: the gulf it is most like, if it is like one at all.
    best = max(GULFS, key=lambda gulf: likeness(text, gulf))
    return best if likeness(text, best) > 0.8 else text


def likeness(text, wanted):
    return difflib.SequenceMatcher(None, text, wanted).ratio()


def reported_ocean(image):
    """The ocean whose report the box shows, as OCR reads its first line; None for none.
    OCR may misread a letter, so the line is taken to name the ocean it is most like."""
    lines = ocr(region(image, REPORT_BOX))
    if not lines:
        return None
    ocean = max(OCEANS, key=lambda name: likeness(lines[0], "Посочен океан: " + name))
    return ocean if likeness(lines[0], "Посочен океан: " + ocean) > 0.85 else None


class ProgramUnderWine(unittest.TestCase):
    def setUp(self):
        self.windows = wine.Windows()
        self.addCleanup(self.windows.stop)

    def open(self, *command, **options):
        window = Window(self.windows, *command, **options)
        self.addCleanup(window.end)
        return window

    def assertReport(self, image, ocean, gulfs):
        lines = ocr(region(image, REPORT_BOX))
        self.assertTrue(lines, "no text read from the report box")
        # The first line names the ocean.
        self.assertEqual(reported_ocean(image), ocean, lines)
        found = [gulf for gulf in gulfs if gulf in lines]
        self.assertGreaterEqual(len(found), len(gulfs) - 1, lines)

    def test_window_and_clicks(self):
        window = self.open(EXE)
        self.assertEqual(window.size, (464, 392))
        self.assertEqual(window.origin, ((wine.SCREEN[0] - 464) // 2, (wine.SCREEN[1] - 392) // 2))
        # Painted: the window heading in its colour.
        start = window.drawn("wine-start.png")
        self.assertEqual(start.getpixel((190, 130)), (128, 128, 255))  # the Pacific's bar
        self.assertEqual(start.getpixel((230, 205)), (192, 192, 255))  # window
        # The caret stands before the first letter, so OCR may misread that one.
        self.assertIn("се реализира проект", " ".join(ocr(region(start, REPORT_BOX))))

        # The Pacific: its report, and its last gulf chosen in the list.
        pacific = window.click_ocean(OCEANS[3], "wine-pacific.png")
        self.assertNotEqual(ImageChops.difference(region(start, REPORT_BOX),
                                                  region(pacific, REPORT_BOX)).getbbox(), None)
        self.assertReport(pacific, OCEANS[3], PACIFIC)

        # The Arctic, then back to the Pacific: the same report and list as the first time.
        arctic = window.click_ocean(OCEANS[2], "wine-arctic.png")
        self.assertReport(arctic, OCEANS[2], ARCTIC)
        again = window.click_ocean(OCEANS[3], "wine-pacific-again.png")
        self.assertIsNone(ImageChops.difference(region(pacific, REPORT_BOX),
                                                region(again, REPORT_BOX)).getbbox())
        # The list went to each ocean's last gulf and shows it highlighted.
        self.assertEqual(chosen_gulf(arctic), LAST_GULF[2])
        self.assertEqual(chosen_gulf(again), LAST_GULF[3])
        self.assertEqual(window.close(), 0)

    def test_window_has_the_exes_own_icons(self):
        # Windows draws the title bar's and the taskbar's icons from the sizes the window
        # has: the exe's own 16 and 32 pixels, not one 32-pixel picture scaled down.
        window = self.open(EXE)
        shown = window.icons()
        own = exe_icons()
        self.assertEqual(sorted(shown), [16, 32])
        for size, image in shown.items():
            self.assertIsNone(ImageChops.difference(image, own[size]).getbbox(), size)
        self.assertEqual(window.close(), 0)

    def test_start_failure_box(self):
        # With no platform to start on, a Windows user gets the program's own Bulgarian and
        # English line in a box, not Qt's English one; closing it ends the program.
        box = self.open(EXE, "-platform", "nosuch", name="^ocean-gulfs$")
        image = box.shot_when("wine-start-failure.png", lambda image: bool(ocr(image)))
        # Each language read by its own OCR; a misread letter or two is allowed.
        def holds(text, phrase):
            return max(likeness(text[at:at + len(phrase)], phrase)
                       for at in range(max(1, len(text) - len(phrase) + 1))) > 0.85
        bulgarian = " ".join(ocr(image))
        english = " ".join(ocr(image, "eng"))
        self.assertTrue(holds(bulgarian, "графичната среда не може да се стартира"), bulgarian)
        self.assertTrue(holds(english, "the toolkit could not start"), english)
        self.assertTrue(holds(english, 'Qt platform plugin "nosuch"'), english)
        self.assertFalse(holds(english, "This application failed to start"), english)
        self.assertEqual(box.close(), 1)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--version", required=True)
    args, rest = parser.parse_known_args()
    EXE, SHOTS, VERSION = args.exe, args.shots, args.version
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v", *rest])
