# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private Windows for tests: an X server (Xvfb, 96 dpi, no window manager) and a fresh
Wine prefix, both made for one run and removed after it.

The prefix is set up as a lab PC looks to the program: Times New Roman is there (Liberation
Serif, which has its metrics, under its name), and Qt's test output reaches the console. Wine passes no QT_
variable from Linux to the exe, so those are set in the prefix's own environment.

Run as a program, it runs one exe in such a Windows and ends with the exe's status: CMake uses
it to run the cross-built tests (CMAKE_CROSSCOMPILING_EMULATOR).
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import xserver  # noqa: E402

SCREEN = xserver.SCREEN


class Windows:
    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="ocean-gulfs-wine-")
        self.xvfb = None
        try:
            self.xvfb, self.display = xserver.start()
            # Wine writes the Start menu, icons and file types it sees installed into the
            # Linux desktop's own folders: those are this run's too, and the menu builder is
            # off, so nothing reaches the user's desktop.
            home = os.path.join(self.tmp, "home")
            self.env = dict(os.environ, WINEPREFIX=os.path.join(self.tmp, "prefix"),
                            WINEDEBUG="-all",
                            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                            DISPLAY=self.display, HOME=home,
                            XDG_CONFIG_HOME=os.path.join(home, ".config"),
                            XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                            XDG_CACHE_HOME=os.path.join(home, ".cache"))
            self.env.pop("WAYLAND_DISPLAY", None)
            self._make_prefix()
        except BaseException:
            self.stop()
            raise

    def _make_prefix(self):
        # wineboot --init returns while the services it started still finish the prefix, and
        # a program started while the wineserver shuts down after them may fail: each step
        # waits for the server to end, and one that fails all the same is tried again.
        self._setup("wineboot", "--init")
        system32 = self.drive_c("windows", "system32")
        if not os.path.isfile(os.path.join(system32, "kernel32.dll")):
            raise RuntimeError("wineboot made no prefix in " + self.env["WINEPREFIX"])
        settings = [("HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements", "Times New Roman",
                     "Liberation Serif"),
                    ("HKEY_CURRENT_USER\\Environment", "QT_ASSUME_STDERR_HAS_CONSOLE", "1")]
        settings += self._install_times_new_roman()
        lines = ["Windows Registry Editor Version 5.00", ""]
        for key in dict.fromkeys(key for key, _, _ in settings):
            lines += ["[%s]" % key] + ['"%s"="%s"' % (name, value)
                                       for k, name, value in settings if k == key] + [""]
        with open(self.drive_c("settings.reg"), "w", encoding="utf-16", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        self._setup("reg", "import", r"C:\settings.reg")
        os.remove(self.drive_c("settings.reg"))
        # What the registry now holds, as the wineserver saved it on its way out.
        saved = {}
        for hive in ("user.reg", "system.reg"):
            with open(os.path.join(self.env["WINEPREFIX"], hive), encoding="utf-8",
                      errors="replace") as f:
                saved[hive] = f.read()
        for key, name, value in settings:
            hive = "user.reg" if key.startswith("HKEY_CURRENT_USER") else "system.reg"
            section = re.escape("[" + key.split("\\", 1)[1].replace("\\", "\\\\") + "]")
            entry = re.escape('"%s"="%s"' % (name, value))
            if not re.search(section + r"[^\n]*\n(?:[^\[][^\n]*\n|\n)*?" + entry, saved[hive],
                             re.IGNORECASE):
                raise RuntimeError("the prefix has no %s\\%s after reg import" % (key, name))

    def _setup(self, *args, attempts=3):
        """Runs a setup step until it succeeds, each try on a wineserver of its own."""
        for attempt in range(1, attempts + 1):
            result = self.wine(*args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, errors="replace")
            self.wait()
            if result.returncode == 0:
                return
            print("wine %s: status %d (try %d of %d):\n%s" % (
                " ".join(args), result.returncode, attempt, attempts, result.stdout.strip()),
                file=sys.stderr)
        raise RuntimeError("wine %s failed %d times" % (" ".join(args), attempts))

    def _install_times_new_roman(self):
        """Liberation Serif under the name Times New Roman, in the prefix's fonts: Wine's
        replacement above serves GDI alone, and Qt 6.8 finds its fonts through DirectWrite,
        which knows a font by the names it carries. Returns the fonts' registry entries."""
        from fontTools.ttLib import TTFont
        fonts = os.path.join(self.env["WINEPREFIX"], "drive_c", "windows", "Fonts")
        entries = []
        for style, file, entry in [("Regular", "times.ttf", ""), ("Bold", "timesbd.ttf", " Bold"),
                                   ("Italic", "timesi.ttf", " Italic"),
                                   ("BoldItalic", "timesbi.ttf", " Bold Italic")]:
            found = glob.glob("/usr/share/fonts/truetype/liberation*/LiberationSerif-%s.ttf" % style)
            font = TTFont(found[0])
            for record in font["name"].names:
                text = record.toUnicode()
                record.string = text.replace("Liberation Serif", "Times New Roman").replace(
                    "LiberationSerif", "TimesNewRomanPSMT")
            font.save(os.path.join(fonts, file))
            entries.append((r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts",
                            "Times New Roman%s (TrueType)" % entry, file))
        return entries

    def wine(self, *args, check=False, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        return subprocess.run(["wine", *args], env=self.env, check=check, **kwargs)

    def start(self, *args):
        """Starts a Windows program and returns its process (wine's, which ends with it)."""
        return subprocess.Popen(["wine", *args], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    def wait(self):
        """Waits until every Windows process of the prefix has ended."""
        subprocess.run(["wineserver", "-w"], env=self.env, check=False)

    def registry(self, key):
        """Every key under key (HKLM\\...) and its values, as reg export writes them."""
        out = os.path.join(self.tmp, "export.reg")
        if self.wine("reg", "export", key, r"C:\export.reg", "/y").returncode != 0:
            return {}
        shutil.move(self.drive_c("export.reg"), out)
        with open(out, encoding="utf-16") as f:
            text = f.read()
        keys, values = {}, None
        for line in text.splitlines():
            if line.startswith("[") and line.endswith("]"):
                values = keys.setdefault(line[1:-1].split("\\", 1)[1], {})
            elif values is not None and line.startswith('"') and '"=' in line:
                name, value = line[1:].split('"=', 1)
                values[name] = (re.sub(r"\\(.)", r"\1", value[1:-1]) if value.startswith('"')
                                else value)
        return keys

    def installed(self, name):
        """The installed-apps entries whose DisplayName is name: key name -> values."""
        keys = self.registry(r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall")
        return {key.rsplit("\\", 1)[-1]: values for key, values in keys.items()
                if values.get("DisplayName") == name}

    def shortcuts(self, users=False):
        """The shortcuts in the Start menu's programs for all users (or, with users, in any
        user's own too)."""
        folders = [self.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")]
        if users:
            folders += glob.glob(self.drive_c("users", "*", "AppData", "Roaming", "Microsoft",
                                              "Windows", "Start Menu", "Programs"))
        return sorted(n for folder in folders if os.path.isdir(folder)
                      for n in os.listdir(folder) if n.endswith(".lnk"))

    def drive_c(self, *parts):
        return os.path.join(self.env["WINEPREFIX"], "drive_c", *parts)

    def stop(self):
        if getattr(self, "env", None):
            subprocess.run(["wineserver", "-k"], env=self.env, check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)


def main(argv):
    windows = Windows()
    try:
        signal.signal(signal.SIGTERM, lambda *_: (windows.stop(), os._exit(1)))
        result = subprocess.run(["wine", *argv], env=windows.env)
        return result.returncode
    finally:
        windows.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
