# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as a user meets it: a real window in Xvfb, real X input events from
xdotool, and what it shows read back through the accessibility interface and screenshots."""

import argparse
import configparser
import os
import subprocess
import sys
import tempfile
import unittest

import desktop  # before pyatspi: it sets up the buses
import pyatspi
from catalogue import (ASSIGNMENT, GULFS, LAST_GULF, LAST_GULF_ROW, NAMES, OCEAN_GULFS, OCEAN_OF,
                       OCEANS, TITLE, report)
from PIL import Image

PROGRAM = None
SHOTS = None
DESKTOP_ENTRY = None

ASSIGNMENT_FIRST = ASSIGNMENT.split("\r\n")[0]
# The report box's text as the accessibility interface gives it: LF line ends.
ATLANTIC = report(0, "\n")
ARCTIC = report(2, "\n")


def find(root, role, name=None):
    return pyatspi.findDescendant(
        root, lambda a: a.getRole() == role and (name is None or a.name == name))


class Program:
    """One run of the program, with handles on what it shows."""

    def __init__(self, env=None, program=None):
        frame = desktop.FirstFrame()
        self.proc = desktop.start(program or PROGRAM, env=env)
        # Pixels are read only from a painted window.
        painted = frame.wait(self.proc)
        self.window = desktop.window_of(self.proc)
        if painted != self.window:
            raise AssertionError("the first window mapped is not the program's")
        self.x = desktop.X()
        self.app = desktop.wait_until(self._application, timeout=10, what="the accessible app")
        # The top-level window, as the application's one child.
        self.frame = desktop.wait_until(
            lambda: self.app.getChildAtIndex(0) if self.app.childCount else None,
            what="the accessible window")
        # The window takes the keyboard as it opens; input sent before would be lost.
        desktop.wait_until(self.focused, timeout=10, what="the keyboard focus")

    def _application(self):
        desk = pyatspi.Registry.getDesktop(0)
        for i in range(desk.childCount):
            app = desk.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.proc.pid:
                return app
        return None

    def report(self):
        box = find(self.frame, pyatspi.ROLE_TEXT)
        return box.queryText().getText(0, -1)

    def ocean(self, k):
        return find(self.frame, pyatspi.ROLE_RADIO_BUTTON, OCEANS[k])

    def checked_oceans(self):
        return [k for k in range(4)
                if self.ocean(k).getState().contains(pyatspi.STATE_CHECKED)]

    def gulf_list(self):
        return find(self.frame, pyatspi.ROLE_LIST)

    def selected_gulfs(self):
        lst = self.gulf_list()
        return [lst.getChildAtIndex(i).name for i in range(lst.childCount)
                if lst.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED)]

    def focused(self):
        return pyatspi.findDescendant(
            self.frame, lambda a: a.getState().contains(pyatspi.STATE_FOCUSED))

    def click_at(self, accessible, dx=None):
        """A real mouse click on a control, at its middle or dx pixels from its left edge."""
        x, y, w, h = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        desktop.xdotool("mousemove", x + (w // 2 if dx is None else dx), y + h // 2)
        desktop.xdotool("click", "1")

    def key(self, *keys):
        desktop.xdotool("key", "--delay", "30", *keys)

    def close(self):
        self.x.close(self.window)
        return self.proc.wait(timeout=10)

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.x.display.close()

    def pixel(self, image, x, y):
        return image.getpixel((x, y))[:3]

    def shot(self, name):
        path = os.path.join(SHOTS, name)
        desktop.screenshot(self.window, path)
        return Image.open(path).convert("RGB")


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.program = Program()

    def tearDown(self):
        self.program.end()

    def test_start_state(self):
        p = self.program
        self.assertEqual(p.frame.name, TITLE)
        self.assertTrue(p.report().startswith(ASSIGNMENT_FIRST + "\n"))
        self.assertEqual(p.report().count("\n"), 14)
        self.assertEqual(p.checked_oceans(), [])
        self.assertEqual(p.selected_gulfs(), [])
        self.assertEqual(p.focused().getRole(), pyatspi.ROLE_TEXT)
        image = p.shot("start.png")
        self.assertEqual(image.size, (464, 392))
        self.assertEqual(p.pixel(image, 115, 3), (255, 192, 128))   # window heading
        self.assertEqual(p.pixel(image, 8 + 8 + 174, 40 + 80 + 10), (128, 128, 255))  # Pacific
        self.assertEqual(p.pixel(image, 230, 205), (192, 192, 255))  # window

    def test_centred_fixed_frame(self):
        p = self.program
        x, y, w, h = p.x.geometry(p.window)
        self.assertEqual((w, h), (464, 392))
        self.assertEqual((x, y), ((desktop.SCREEN[0] - 464) // 2, (desktop.SCREEN[1] - 392) // 2))
        self.assertEqual(p.x.size_hints(p.window), ((464, 392), (464, 392)))
        functions, decorations = p.x.motif_hints(p.window)
        minimise, maximise = 0x08, 0x10
        self.assertFalse(functions & (minimise | maximise))
        self.assertFalse(decorations & ((minimise | maximise) << 2))
        self.assertTrue(functions & 0x20)  # close

    def test_gulf_click(self):
        p = self.program
        # The first Atlantic gulf, as the README's screenshot shows it chosen.
        gulf = OCEAN_GULFS[0][0]
        p.click_at(find(p.gulf_list(), pyatspi.ROLE_LIST_ITEM, gulf))
        desktop.wait_until(lambda: p.report() == ATLANTIC, what="the Atlantic report")
        self.assertEqual(p.checked_oceans(), [0])
        self.assertEqual(p.selected_gulfs(), [gulf])
        p.shot("bantry.png")

    def test_ocean_click_on_the_bar_end(self):
        p = self.program
        p.click_at(p.ocean(2), dx=170)  # far past the caption
        desktop.wait_until(lambda: p.report() == ARCTIC, what="the Arctic report")
        self.assertEqual(p.checked_oceans(), [2])
        self.assertEqual(p.selected_gulfs(), [LAST_GULF[2]])
        last = find(p.gulf_list(), pyatspi.ROLE_LIST_ITEM, LAST_GULF[2])
        self.assertTrue(last.getState().contains(pyatspi.STATE_SHOWING))

    def test_keyboard(self):
        """Real X key events from xdotool, through the xcb platform's key mapping and X's input
        focus, which QTest's events, sent straight to a widget, skip."""
        p = self.program
        p.key("Tab")  # report box -> ocean buttons
        desktop.wait_until(lambda: p.focused().name == OCEANS[0], what="focus on the oceans")
        self.assertEqual(p.checked_oceans(), [])
        p.key("Down")  # chooses the next ocean
        desktop.wait_until(lambda: p.checked_oceans() == [1], what=OCEANS[1] + " chosen")
        self.assertEqual(p.selected_gulfs(), [LAST_GULF[1]])
        self.assertTrue(p.report().startswith(report(1, "\n").split("\n")[0] + "\n"))
        p.key("Tab", "Home")  # gulf list, first gulf
        desktop.wait_until(lambda: p.selected_gulfs() == [GULFS[0]], what=GULFS[0])
        p.key("End")  # the last gulf, of another ocean
        last = OCEAN_OF[-1]
        desktop.wait_until(lambda: p.report() == report(last, "\n"),
                           what=OCEANS[last] + "'s report")
        self.assertEqual(p.checked_oceans(), [last])
        p.key("shift+Tab")  # back to the chosen ocean
        desktop.wait_until(lambda: p.focused().name == OCEANS[last],
                           what="focus on " + OCEANS[last])
        p.key("Tab", "Tab")
        desktop.wait_until(lambda: p.focused().getRole() == pyatspi.ROLE_TEXT,
                           what="focus back on the report box")
        # Keys that would change an editable box, with something on the clipboard to paste.
        desktop.fill_clipboard("Залив")
        p.key("ctrl+a", "a", "Delete", "BackSpace", "Return", "ctrl+v", "ctrl+x")
        # The focus moves only once the keys before have been handled.
        p.key("Tab")
        desktop.wait_until(lambda: p.focused().name == OCEANS[0], what="focus on the oceans")
        self.assertEqual(p.report(), report(last, "\n"))

    def test_grouped_under_the_desktop_entry(self):
        # Docks match the window to its menu entry by the entry's StartupWMClass and the
        # window's class, which stays the same whatever name started the program.
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(DESKTOP_ENTRY, encoding="utf-8")
        wm_class = entry["Desktop Entry"]["StartupWMClass"]
        app_id = os.path.basename(DESKTOP_ENTRY).removesuffix(".desktop")
        qt = tuple(int(n) for n in self.program.app.get_toolkit_version().split(".")[:2])
        with tempfile.TemporaryDirectory() as folder:
            other = os.path.join(folder, "gulfs")
            os.symlink(PROGRAM, other)
            for program, instance in [(self.program, "ocean-gulfs"), (other, "gulfs")]:
                with self.subTest(instance=instance):
                    p = program if isinstance(program, Program) else Program(program=program)
                    try:
                        self.assertEqual(p.x.wm_class(p.window), (instance, wm_class))
                        if qt >= (6, 8):  # Qt names the entry on X11 too
                            self.assertEqual(p.x.text_property(p.window, "_GTK_APPLICATION_ID"),
                                             app_id)
                            self.assertEqual(
                                p.x.text_property(p.window, "_KDE_NET_WM_DESKTOP_FILE"), app_id)
                    finally:
                        if p is not self.program:
                            p.end()

    def test_close_ends_with_status_0(self):
        p = self.program
        self.assertEqual(p.close(), 0)
        self.assertEqual(p.proc.stdout.read(), "")


class AccessibilityTest(unittest.TestCase):
    """What a screen reader is told, through a real accessibility bus."""

    def setUp(self):
        self.program = Program()

    def tearDown(self):
        self.program.end()

    def children(self):
        f = self.program.frame
        return [(f.getChildAtIndex(i).getRoleName(), f.getChildAtIndex(i).name)
                for i in range(f.childCount)]

    def test_names_and_states(self):
        """What reaches the AT-SPI bus through Qt's Linux bridge, as a screen reader reads it:
        tst_accessibility sees only Qt's own tree."""
        p = self.program
        self.assertEqual(p.frame.getRole(), pyatspi.ROLE_FRAME)
        self.assertEqual(p.frame.name, TITLE)
        # Every visible control, and not the hidden code list.
        self.assertEqual(self.children(), [
            ("text", NAMES["report"]), ("label", NAMES["heading"]),
            ("panel", NAMES["oceans"]), ("label", NAMES["gulfs"]), ("list", NAMES["gulfs"])])
        group = find(p.frame, pyatspi.ROLE_PANEL, NAMES["oceans"])
        self.assertEqual([group.getChildAtIndex(i).name for i in range(group.childCount)], OCEANS)
        gulfs = p.gulf_list()
        self.assertEqual(gulfs.childCount, len(GULFS))
        self.assertEqual([gulfs.getChildAtIndex(i).name for i in range(gulfs.childCount)], GULFS)
        box = find(p.frame, pyatspi.ROLE_TEXT, NAMES["report"])
        self.assertFalse(box.getState().contains(pyatspi.STATE_EDITABLE))
        self.assertEqual(p.checked_oceans(), [])

        # An Arctic gulf that isn't its ocean's last, then another ocean.
        gulf = OCEAN_GULFS[2][0]
        p.click_at(find(gulfs, pyatspi.ROLE_LIST_ITEM, gulf))
        desktop.wait_until(lambda: p.checked_oceans() == [2], what=OCEANS[2] + " checked")
        self.assertEqual(p.selected_gulfs(), [gulf])
        self.assertEqual(box.queryText().getText(0, -1), ARCTIC)
        p.click_at(p.ocean(3))
        desktop.wait_until(lambda: p.checked_oceans() == [3], what=OCEANS[3] + " checked")
        self.assertEqual(p.selected_gulfs(), [LAST_GULF[3]])

    def test_focus_follows_the_keyboard_alone(self):
        p = self.program
        events = desktop.Events("object:state-changed:focused", "focus:")

        def focus_on(role, name=None):
            return lambda e: ((e.type == "focus:" or e.detail1 == 1) and e.source is not None
                              and e.source.getRole() == role
                              and (name is None or e.source.name == name))

        def gulf_focus_events():
            return [e.source.name for e in events.seen if focus_on(pyatspi.ROLE_LIST_ITEM)(e)]

        try:
            # Oceans chosen by the mouse, again, and by the arrow keys: each selects a gulf,
            # but the keyboard stays on the ocean buttons.
            for k in (3, 3, 1):
                gulf = LAST_GULF[k]
                p.click_at(p.ocean(k))
                desktop.wait_until(lambda: p.selected_gulfs() == [gulf], what=gulf + " selected")
                events.wait_for(focus_on(pyatspi.ROLE_RADIO_BUTTON, OCEANS[k]),
                                what="focus on " + OCEANS[k])
            p.key("Down")
            desktop.wait_until(lambda: p.selected_gulfs() == [LAST_GULF[2]],
                               what=LAST_GULF[2] + " selected")
            events.wait_for(focus_on(pyatspi.ROLE_RADIO_BUTTON, OCEANS[2]),
                            what="focus on " + OCEANS[2])
            events.pump(0.5)
            self.assertEqual(gulf_focus_events(), [])
            self.assertEqual(p.focused().name, OCEANS[2])
            lst = p.gulf_list()
            self.assertEqual([lst.getChildAtIndex(i).name for i in range(lst.childCount)
                              if lst.getChildAtIndex(i).getState().contains(pyatspi.STATE_FOCUSED)],
                             [])
            # With the keyboard in the list, the gulfs it moves to are announced as the focus.
            p.key("Tab")
            events.wait_for(focus_on(pyatspi.ROLE_LIST), what="focus on the gulf list")
            p.key("Up")
            above = GULFS[LAST_GULF_ROW[2] - 1]
            events.wait_for(focus_on(pyatspi.ROLE_LIST_ITEM, above), what="focus on " + above)
        finally:
            events.close()

    def test_tab_into_the_list_tells_the_chosen_gulf(self):
        # The keyboard path of a pupil who can't see the list: Tab to the oceans, Down to
        # choose the second ocean (and with it its last gulf), Tab into the list.
        p = self.program
        gulf_name = LAST_GULF[1]
        events = desktop.Events("object:state-changed:focused", "focus:")

        def focus(e):
            return e.type == "focus:" or (e.type.endswith(":focused") and e.detail1 == 1)

        def heard():
            return [(e.source.getRoleName(), e.source.name) for e in events.seen
                    if focus(e) and e.source is not None]

        try:
            p.key("Tab", "Down")
            desktop.wait_until(lambda: p.selected_gulfs() == [gulf_name],
                               what=gulf_name + " chosen")
            events.wait_for(lambda e: focus(e) and e.source.name == OCEANS[1],
                            what="focus on " + OCEANS[1])
            del events.seen[:]
            p.key("Tab")
            events.wait_for(lambda e: focus(e) and e.source.getRole() == pyatspi.ROLE_LIST_ITEM,
                            what="focus on a gulf")
            events.pump(0.3)
            # The list, then the chosen gulf: where the screen reader is left.
            told = heard()
            self.assertEqual(told[-1], ("list item", gulf_name), told)
            self.assertIn(("list", NAMES["gulfs"]), told[:-1], told)
            gulf = find(p.gulf_list(), pyatspi.ROLE_LIST_ITEM, gulf_name)
            self.assertTrue(gulf.getState().contains(pyatspi.STATE_FOCUSED))
            # Leaving the list, the gulf is no longer focused.
            del events.seen[:]
            p.key("Tab")
            events.wait_for(lambda e: e.type.endswith(":focused") and e.detail1 == 0
                            and e.source.name == gulf_name, what=gulf_name + " unfocused")
            desktop.wait_until(lambda: p.focused().getRole() == pyatspi.ROLE_TEXT,
                               what="focus on the report box")
            lst = p.gulf_list()
            self.assertEqual([lst.getChildAtIndex(i).name for i in range(lst.childCount)
                              if lst.getChildAtIndex(i).getState().contains(pyatspi.STATE_FOCUSED)],
                             [])
        finally:
            events.close()

    def test_context_menu_is_bulgarian(self):
        """The program's own loading of Qt's translations after its first frame, and the menu
        that a real right click opens, as AT-SPI tells it; tst_accessibility calls the loader
        itself."""
        p = self.program
        # Menus are pop-ups, which a screen reader learns of from events, not the tree.
        events = desktop.Events("object:state-changed:showing")
        try:
            box = find(p.frame, pyatspi.ROLE_TEXT, NAMES["report"])
            x, y, w, h = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            desktop.xdotool("mousemove", x + w // 2, y + h // 2)
            desktop.xdotool("click", "3")
            shown = events.wait_for(
                lambda e: e.detail1 == 1 and e.source.getRole() == pyatspi.ROLE_POPUP_MENU,
                what="the context menu")
            menu = shown.source
            items = [menu.getChildAtIndex(i).name for i in range(menu.childCount)
                     if menu.getChildAtIndex(i).getRole() == pyatspi.ROLE_MENU_ITEM]
        finally:
            events.close()
        labels = [item.split("\t")[0] for item in items]
        self.assertIn("Копиране", labels)
        self.assertIn("Избиране на всичко", labels)
        for label in labels:
            self.assertRegex(label, "^[А-Яа-я ]+$")
        p.key("Escape")


class NoDisplayTest(unittest.TestCase):
    """Started with no display to open, the program says so and ends with status 1."""

    def run_without(self, display, platform=None):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.pop("QT_QPA_PLATFORM", None)
        if display is not None:
            env["DISPLAY"] = display
        if platform is not None:
            env["QT_QPA_PLATFORM"] = platform
        return subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=30)

    def test_display_not_set(self):
        result = self.run_without(None)
        self.assertEqual(result.returncode, 1)  # an exit, not a signal
        self.assertEqual(result.stderr,
                         "ocean-gulfs: не може да се отвори дисплей, DISPLAY не е зададена "
                         "(cannot open a display: DISPLAY is not set)\n")

    def test_display_that_is_not_there(self):
        result = self.run_without(":4711")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "ocean-gulfs: не може да се отвори дисплеят „:4711“ "
                                        "(cannot open display \":4711\")\n")

    def test_platform_plugin_that_is_not_there(self):
        # The display is fine here; the line names the plugin instead.
        result = self.run_without(os.environ["DISPLAY"], platform="nosuchplatform")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.count("\n"), 1)
        self.assertTrue(result.stderr.startswith(
            "ocean-gulfs: графичната среда не може да се стартира (the toolkit could not start): "))
        self.assertIn('"nosuchplatform"', result.stderr)


class HighDpiTest(unittest.TestCase):
    def test_scale_factor_2(self):
        p = Program(env={"QT_SCALE_FACTOR": "2"})
        try:
            x, y, w, h = p.x.geometry(p.window)
            self.assertEqual((w, h), (928, 784))
            image = p.shot("scale2.png")
            self.assertEqual(p.pixel(image, 2 * 115, 2 * 3), (255, 192, 128))
            self.assertEqual(p.pixel(image, 2 * 190, 2 * 130), (128, 128, 255))
            self.assertEqual(p.close(), 0)
        finally:
            p.end()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    parser.add_argument("--desktop-entry", required=True, help="the program's .desktop file")
    args, rest = parser.parse_known_args()
    PROGRAM = args.program
    SHOTS = args.shots
    DESKTOP_ENTRY = args.desktop_entry
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v", *rest])
