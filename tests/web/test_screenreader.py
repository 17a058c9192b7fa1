# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader follows in the browser: the page's focus. In Chromium (its
accessibility tree, over the DevTools protocol) and in Firefox (the page's focused element),
the focus is on the control that has the program's keyboard, after each key and a click; a
screen reader's browse mode, which gives an element the focus and passes Space or Enter on to
it, chooses as a click does, and Tab goes on through the program's own controls from there.
Ordinary keys log nothing, and every element has an id of its own. The mouse reaches the
window, not the elements under it; and in a real Firefox window, read over the accessibility
bus, the elements are showing, as screen readers require."""

import collections
import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import Chromium, Firefox, wait_until  # noqa: E402
from page import GULFS, NAMES, OCEAN_AT, OCEANS, TITLE, WindowChecks, main, report_text  # noqa: E402
from static_host import Site  # noqa: E402
from test_screenreader_orca import Desktop, firefox  # noqa: E402
from catalogue import LAST_GULF, LAST_GULF_ROW, OCEAN_GULFS, OCEAN_OF, first_row_from  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

SITE = SHOTS = VERSION = None
BOX = ("textbox", NAMES["report"])
LIST = ("listbox", NAMES["gulfs"])

# The row below the second ocean's last gulf, which Down goes to from there.
BELOW = LAST_GULF_ROW[1] + 1
# The keyboard path from the start, and a click, with what has the focus after each and its
# state: a radio button's checked, an item's selected, the list's chosen gulf, the report
# box's text (an ocean's).
PATH = [
    ("start", BOX, 0),
    ("Tab", ("radio", OCEANS[0]), "false"),
    ("ArrowDown", ("radio", OCEANS[1]), "true"),
    # The list itself as it is entered, with its chosen gulf: one move of the page's focus
    # for the key (the list's current row, told of next, leaves it there).
    ("Tab", LIST, LAST_GULF[1]),
    ("ArrowDown", ("option", GULFS[BELOW]), True),
    ("Tab", BOX, OCEAN_OF[BELOW]),
    ("click 2", ("radio", OCEANS[2]), "true"),
]

# The page's elements, inside the shadow root of Qt's screen.
ELEMENTS = ("document.getElementById('qt-shadow-container').shadowRoot"
            ".querySelector('.qt-window-a11y-container')")
# Each element the page's focus moves to inside the window from now on, as FOCUSED_ELEMENT
# names it.
RECORD_MOVES = """(() => {
    const roles = {radio: 'radio', checkbox: 'checkbox', textarea: 'textbox'};
    window.focusMoves = [];
    %s.addEventListener('focusin', e => window.focusMoves.push(
        [e.target.getAttribute('role') || roles[e.target.type] || e.target.tagName,
         e.target.getAttribute('aria-label') || e.target.textContent]));
})()""" % ELEMENTS
# The gulf chosen in the list, by its element.
CHOSEN_GULF = ("(%s.querySelector('[role=option][aria-selected=true]') || {}).textContent"
               % ELEMENTS)
FOCUSED_ELEMENT = """(() => {
    let element = document.activeElement;
    while (element && element.shadowRoot && element.shadowRoot.activeElement)
        element = element.shadowRoot.activeElement;
    const roles = {radio: 'radio', checkbox: 'checkbox', textarea: 'textbox'};
    return element ? [element.getAttribute('role') || roles[element.type] || element.tagName,
                      element.getAttribute('aria-label') || element.textContent] : null;
})()"""


def element_named(role, name):
    """A script's expression for the element of a control (role: radio or option)."""
    selector = "input[type=radio]" if role == "radio" else "[role=option]"
    return ("[...%s.querySelectorAll('%s')].find(e => (e.getAttribute('aria-label') || "
            "e.textContent) === %r)" % (ELEMENTS, selector, name))


class ChromiumFocusTest(unittest.TestCase, WindowChecks):
    def setUp(self):
        self.site = Site(SITE)
        self.addCleanup(self.site.close)
        self.browser = Chromium()
        self.addCleanup(self.browser.close)
        self.browser.send("Accessibility.enable")
        self.browser.navigate(self.site.url)
        self.wait_for_window()
        wait_until(lambda: self.focused(), timeout=20, what="a focused control in the tree")

    def focused(self):
        """The focused node of the tree below the page itself: (role, name), its state."""
        found = []
        for node in self.browser.ax_nodes():
            props = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            role = node.get("role", {}).get("value")
            if props.get("focused") and role != "RootWebArea" and not node.get("ignored"):
                found.append(((role, node.get("name", {}).get("value")),
                              props, node.get("value", {}).get("value")))
        self.assertLessEqual(len(found), 1, found)
        return found[0] if found else None

    def wait_for_focus(self, control, state, after):
        def there():
            node = self.focused()
            if not node or node[0] != control:
                return None
            control_role, props, value = node[0][0], node[1], node[2]
            if control_role == "radio":
                return props.get("checked") == state
            if control_role == "option":
                return props.get("selected") == state
            if control_role == "listbox":
                return self.browser.evaluate(CHOSEN_GULF) == state
            return (value or "").replace("\r\n", "\n") == \
                (report_text(state) if state else value)
        wait_until(there, timeout=10, what="%s focused (%s) after %s: %s"
                   % (control, state, after, self.focused()))

    def test_focus_follows_the_keyboard_and_a_click(self):
        for step, control, state in PATH:
            if step.startswith("click"):
                self.assertEqual(keys_moved(self.browser), keys_path())
                self.click_window(*OCEAN_AT[int(step.split()[1])])
            elif step != "start":
                self.browser.key(step)
            self.wait_for_focus(control, state, step)
            # The page's focus is on the same element, for screen readers that follow it.
            self.assertEqual(tuple(self.browser.evaluate(FOCUSED_ELEMENT)), control)
            if step == "start":
                self.browser.evaluate(RECORD_MOVES)
        # On through the list to the report box, which has the clicked ocean's report.
        self.browser.key("Tab", "Tab")
        self.wait_for_focus(BOX, 2, "Tab, Tab after the click")

    def test_browse_mode_chooses_as_a_click_does(self):
        # A screen reader's browse mode gives the element the page's focus (Orca grabs the
        # focus of what it reads), then passes the key on; its "click" is the element's.
        # From an ocean, Tab enters the list, at the ocean's last gulf; from a gulf, the report.
        cases = [
            (("radio", OCEANS[3]), " ", 3, LIST),
            (("option", OCEAN_GULFS[0][0]), "Enter", 0, BOX),
            (("radio", OCEANS[1]), "Enter", 1, LIST),
            (("option", LAST_GULF[2]), " ", 2, BOX),
            (("radio", OCEANS[0]), "click", 0, LIST),
            (("option", OCEAN_GULFS[1][1]), "click", 1, BOX),
        ]
        for (role, name), how, ocean, after_tab in cases:
            with self.subTest(name=name, how=how):
                element = element_named(role, name)
                self.browser.evaluate(element + ".focus()")
                self.wait_for_focus((role, name), "false" if role == "radio" else False,
                                    "focusing the element")
                if how == "click":
                    self.browser.evaluate(element + ".click()")
                else:
                    self.browser.key(how)
                self.wait_for_focus((role, name), "true" if role == "radio" else True, how)
                self.wait_for_report(ocean, "browse-%s" % ocean, SHOTS)
                # Tab goes on from the chosen control, through the program's own order.
                self.browser.key("Tab")
                self.wait_for_focus(after_tab, ocean if after_tab == BOX else LAST_GULF[ocean],
                                    "Tab")

    def test_ordinary_keys_log_nothing(self):
        b = self.browser
        b.events.clear()
        letter = LAST_GULF[2][0].lower()
        b.key("Tab", "ArrowDown", "ArrowUp", " ", "Enter", "Tab", "End", "Home", letter, "Enter")
        b.key("Tab", "Delete", "Backspace", "Enter", "я", "a", " ", "Escape")
        for control in "azcyx":
            b.key(control, modifiers=2)                 # Ctrl+A, Ctrl+Z, Ctrl+C, ...
        b.key("Tab")
        b.pump(0.5)
        logged = [e for e in b.events if e.get("method") in (
            "Runtime.consoleAPICalled", "Log.entryAdded", "Runtime.exceptionThrown")]
        self.assertEqual(logged, [])
        # The keys did what they do: the ocean buttons are entered at the typed gulf's ocean.
        ocean = OCEAN_OF[first_row_from(1, letter)]
        self.wait_for_focus(("radio", OCEANS[ocean]), "true", "the keys")

    def test_mouse_reaches_the_window_not_the_elements(self):
        assert_mouse_reaches_the_window(self)

    def test_element_ids_are_unique(self):
        ids = self.browser.evaluate(
            "[...%s.querySelectorAll('[id]')].map(e => e.id)" % ELEMENTS)
        self.assertGreaterEqual(len(ids), 4 + 33 + 1, ids)
        self.assertEqual([i for i, n in collections.Counter(ids).items() if n > 1], [])


class FirefoxFocusTest(unittest.TestCase, WindowChecks):
    def setUp(self):
        site = Site(SITE)
        self.addCleanup(site.close)
        self.browser = Firefox()
        self.addCleanup(self.browser.close)
        self.browser.navigate(site.url)
        self.wait_for_window()

    def test_focus_follows_the_keyboard_and_a_click(self):
        for step, control, state in PATH:
            if step.startswith("click"):
                self.click_window(*OCEAN_AT[int(step.split()[1])])
            elif step != "start":
                self.browser.key(step)
            wait_until(lambda: tuple(self.browser.evaluate(FOCUSED_ELEMENT) or ()) == control,
                       timeout=20, what="%s focused after %s: %s"
                       % (control, step, self.browser.evaluate(FOCUSED_ELEMENT)))
            if control == LIST:
                self.assertEqual(self.browser.evaluate(CHOSEN_GULF), state)
        self.wait_for_report(2, "firefox-focus-click", SHOTS)
        self.assertEqual(self.browser.console_errors(), [])

    def test_mouse_reaches_the_window_not_the_elements(self):
        wait_until(lambda: self.browser.evaluate(element_named("radio", OCEANS[3]) + " != null"),
                   timeout=20, what="the elements")
        assert_mouse_reaches_the_window(self)


def keys_path():
    """Where each key of the path moves the page's focus: once, to its control."""
    return [control for step, control, _ in PATH[1:] if not step.startswith("click")]


def keys_moved(browser):
    """Where the page's focus moved since RECORD_MOVES. A second move for one key (a list,
    then its row) can reach a browser's screen reader as the last alone."""
    return [tuple(move) for move in json.loads(browser.evaluate(
        "JSON.stringify(window.focusMoves)"))]


def assert_mouse_reaches_the_window(test):
    """The elements lie under the controls: a click at the middle of an ocean's and of a
    gulf's element finds the window's contents, which Qt takes the mouse from."""
    for role, name in (("radio", OCEANS[3]), ("option", OCEAN_GULFS[0][0])):
        test.assertEqual(test.browser.evaluate(HIT % element_named(role, name)),
                         "qt-window-contents", name)


# What a click at the middle of an element finds in the screen's shadow root.
HIT = """(() => {
    const element = %s;
    const box = element.getBoundingClientRect();
    const hit = element.getRootNode().elementFromPoint(box.x + box.width / 2,
                                                     box.y + box.height / 2);
    return hit ? hit.className : null;
})()"""


class FirefoxShowingTest(unittest.TestCase):
    """Firefox in a real window on an accessibility bus: the program's elements are showing
    (on the screen), as screen readers require of what they present, and the page's own
    heading beside them."""

    def test_elements_are_showing(self):
        site = Site(SITE)
        self.addCleanup(site.close)
        desktop = Desktop(orca=False)
        self.addCleanup(desktop.close)
        desktop.start(firefox(desktop, site.url))
        wanted = [("radio button", name) for name in OCEANS] + [
            ("list box", NAMES["gulfs"]), ("entry", NAMES["report"]),
            ("heading", None)]

        def read():
            out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "atspi_tree.py"),
                                  TITLE], env=desktop.env, capture_output=True, text=True,
                                 timeout=60)
            return json.loads(out.stdout or "[]")

        last = {}

        def showing():
            last.clear()
            for role, name, states in read():
                for want_role, want_name in wanted:
                    if role == want_role and (want_name is None or name == want_name):
                        last[(want_role, want_name)] = states
            return len(last) == len(wanted) and all(
                "showing" in states and "visible" in states for states in last.values())
        try:
            wait_until(showing, timeout=60, what="the program's elements showing", step=1)
        except AssertionError:
            self.fail("not all showing in Firefox's tree: %s" % last)
        options = [states for role, _, states in read() if role == "list item"]
        # The rows in the list's view show; those scrolled out of it don't.
        self.assertEqual(len(options), len(GULFS))
        self.assertTrue(any("showing" in states for states in options))


if __name__ == "__main__":
    main(sys.modules[__name__])
