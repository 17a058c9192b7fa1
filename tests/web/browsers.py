# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real browsers, headless, each with a fresh profile, driven over their own remote
protocols: Chromium over the DevTools protocol, Firefox over WebDriver BiDi. Each is started
by the test and stopped at its end, with everything it started."""

import base64
import io
import itertools
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from readback import wait_until  # noqa: E402,F401 (for the tests that import it from here)
from session import end_process_group  # noqa: E402,F401 (also for the tests)

VIEWPORT = (1024, 768)


class _Browser:
    """A browser process in its own process group, with a profile folder of its own."""

    def __init__(self, command):
        self.profile = tempfile.mkdtemp(prefix="ocean-gulfs-web-")
        self._log = open(os.path.join(self.profile, "browser.log"), "w")
        self.proc = subprocess.Popen(command(self.profile), stdout=self._log, stderr=self._log,
                                     stdin=subprocess.DEVNULL, start_new_session=True)
        self._ids = itertools.count(1)
        self.events = []
        self.ws = None

    def log(self):
        with open(os.path.join(self.profile, "browser.log")) as f:
            return f.read()

    def _connect(self, url):
        # Firefox's BiDi endpoint refuses a connection that names an origin.
        self.ws = websocket.create_connection(url, suppress_origin=True, timeout=30)

    def _exchange(self, message, matches, timeout=60):
        message["id"] = next(self._ids)
        self.ws.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == message["id"]:
                return matches(reply)
            self.events.append(reply)
        raise AssertionError("no answer to " + message.get("method", "?"))

    def pump(self, seconds):
        """Collects the events that arrive within the given time."""
        self.ws.settimeout(0.05)
        deadline = time.monotonic() + seconds
        try:
            while time.monotonic() < deadline:
                try:
                    self.events.append(json.loads(self.ws.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(30)

    def close(self):
        if self.ws is not None:
            try:
                self.ws.close()
            except OSError:
                pass
        end_process_group(self.proc)
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# Keys by their DOM names: (code, Windows key code).
KEYS = {"Tab": ("Tab", 9), "Enter": ("Enter", 13), "Escape": ("Escape", 27),
        "ArrowUp": ("ArrowUp", 38), "ArrowDown": ("ArrowDown", 40),
        "ArrowLeft": ("ArrowLeft", 37), "ArrowRight": ("ArrowRight", 39),
        "Home": ("Home", 36), "End": ("End", 35), "Delete": ("Delete", 46),
        "Backspace": ("Backspace", 8), " ": ("Space", 32)}


class Chromium(_Browser):
    """Debian's chromium, headless, over the DevTools protocol."""

    def __init__(self, scripts=()):
        def command(profile):
            args = ["chromium", "--headless", "--remote-debugging-port=0",
                    "--user-data-dir=" + profile, "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--window-size=%d,%d" % VIEWPORT, "about:blank"]
            # Chromium's sandbox can't run as root; as anyone else it stays on.
            if os.geteuid() == 0:
                args.append("--no-sandbox")
            return args

        super().__init__(command)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        def port():
            if os.path.exists(port_file):
                with open(port_file) as f:
                    written = f.read().split()
                return written[0] if written else None
            return None
        port = wait_until(port, timeout=30, what="Chromium's DevTools port")
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port))
        page = next(t for t in targets if t["type"] == "page")
        self._connect(page["webSocketDebuggerUrl"])
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.send(domain + ".enable")
        self.send("Emulation.setDeviceMetricsOverride", width=VIEWPORT[0], height=VIEWPORT[1],
                  deviceScaleFactor=1, mobile=False)
        self.send("Emulation.setFocusEmulationEnabled", enabled=True)
        for script in scripts:
            self.send("Page.addScriptToEvaluateOnNewDocument", source=script)

    def send(self, method, **params):
        def result(reply):
            if "error" in reply:
                raise AssertionError("%s: %s" % (method, reply["error"]))
            return reply.get("result", {})
        return self._exchange({"method": method, "params": params}, result)

    def navigate(self, url):
        self.events.clear()
        self.send("Page.navigate", url=url)
        self.wait_for_event("Page.loadEventFired")

    def wait_for_event(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        while not any(e.get("method") == method for e in self.events):
            if time.monotonic() > deadline:
                raise AssertionError("no " + method)
            self.pump(0.05)

    def evaluate(self, expression):
        reply = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                          awaitPromise=True)
        if "exceptionDetails" in reply:
            raise AssertionError("%s: %s" % (expression, reply["exceptionDetails"]))
        return reply["result"].get("value")

    def console_errors(self):
        errors = []
        for event in self.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
                errors.append(" ".join(str(a.get("value", a.get("description")))
                                       for a in params["args"]))
            elif method == "Runtime.exceptionThrown":
                errors.append(params["exceptionDetails"].get("text", "exception"))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                errors.append(params["entry"]["text"])
        return errors

    def screenshot(self):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def click(self, x, y, button="left"):
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                      buttons={"left": 1, "right": 2}[button] if kind == "mousePressed" else 0,
                      clickCount=1)

    def drag(self, points, touch=False):
        """Presses at the first point, moves through the others and lets go at the last: with
        the left mouse button, or with one finger."""
        if touch:
            self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
            for kind, (x, y) in [("touchStart", points[0])] + [
                    ("touchMove", p) for p in points[1:]]:
                self.send("Input.dispatchTouchEvent", type=kind, touchPoints=[{"x": x, "y": y}])
                time.sleep(0.02)
            self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            self.send("Emulation.setTouchEmulationEnabled", enabled=False)
            return
        x, y = points[0]
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.send("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left",
                  buttons=1, clickCount=1)
        for x, y in points[1:]:
            self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="left",
                      buttons=1)
            time.sleep(0.02)
        self.send("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left",
                  buttons=0, clickCount=1)

    def key(self, *keys, modifiers=0, commands=()):
        """Presses and releases each key: a DOM key name or one character. `commands` are the
        browser's editing commands the key stands for (Ctrl+C: copy), which a real keyboard
        gets from the browser and the protocol must name."""
        for key in keys:
            if key in KEYS:
                code, number = KEYS[key]
                text = {"Enter": "\r", " ": " "}.get(key, "")
            else:
                code, number, text = "", ord(key.upper()) if key.isascii() else 0, key
            down = dict(type="keyDown" if text and not modifiers else "rawKeyDown", key=key,
                        code=code, windowsVirtualKeyCode=number, modifiers=modifiers)
            if text and not modifiers:
                down["text"] = text
            if commands:
                down["commands"] = list(commands)
            self.send("Input.dispatchKeyEvent", **down)
            self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                      windowsVirtualKeyCode=number, modifiers=modifiers)
            time.sleep(0.03)

    def ax_nodes(self):
        """The page's accessibility tree as Chromium gives it to screen readers."""
        return self.send("Accessibility.getFullAXTree")["nodes"]


class Firefox(_Browser):
    """Debian's firefox-esr, headless, over WebDriver BiDi."""

    def __init__(self, scripts=(), prefs=()):
        """prefs: more (name, value) preferences, values as user.js writes them."""
        extra = list(prefs)

        def command(profile):
            with open(os.path.join(profile, "user.js"), "w") as prefs:
                # No first-run pages, updates or telemetry: a quiet browser on the test's page.
                for name, value in (("browser.shell.checkDefaultBrowser", "false"),
                                    ("browser.startup.homepage_override.mstone", '"ignore"'),
                                    ("datareporting.policy.dataSubmissionEnabled", "false"),
                                    ("app.update.disabledForTesting", "true"),
                                    ("remote.prefs.recommended", "true"), *extra):
                    prefs.write('user_pref("%s", %s);\n' % (name, value))
            return ["firefox-esr", "--headless", "--remote-debugging-port=0", "--no-remote",
                    "--profile", profile, "--width", str(VIEWPORT[0]), "--height", str(VIEWPORT[1])]

        super().__init__(command)
        found = wait_until(lambda: [line for line in self.log().splitlines()
                                    if "WebDriver BiDi listening on" in line],
                           timeout=60, what="Firefox's BiDi port\n" + self.log())
        self._connect(found[0].split("listening on ")[1].strip() + "/session")
        self.send("session.new", capabilities={})
        self.context = self.send("browsingContext.getTree")["contexts"][0]["context"]
        self.send("browsingContext.setViewport", context=self.context,
                  viewport={"width": VIEWPORT[0], "height": VIEWPORT[1]})
        self.send("session.subscribe", events=["log.entryAdded"])
        for script in scripts:   # run before each page's own, as Chromium's are
            self.send("script.addPreloadScript", functionDeclaration="() => {%s}" % script)

    def send(self, method, **params):
        def result(reply):
            if reply.get("type") == "error":
                raise AssertionError("%s: %s %s" % (method, reply["error"], reply.get("message")))
            return reply.get("result", {})
        return self._exchange({"method": method, "params": params}, result)

    def navigate(self, url):
        self.send("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def evaluate(self, expression):
        reply = self.send("script.evaluate", expression=expression, awaitPromise=True,
                          target={"context": self.context})
        if reply.get("type") == "exception":
            raise AssertionError("%s: %s" % (expression, reply["exceptionDetails"]))
        return _bidi_value(reply["result"])

    def console_errors(self):
        return [e["params"].get("text") for e in self.events
                if e.get("method") == "log.entryAdded" and e["params"].get("level") == "error"]

    def screenshot(self):
        data = self.send("browsingContext.captureScreenshot", context=self.context)["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def click(self, x, y):
        self.send("input.performActions", context=self.context, actions=[{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}])

    def drag(self, points, touch=False):
        """Presses at the first point, moves through the others and lets go at the last: with
        the left mouse button, or with one finger."""
        moves = [{"type": "pointerMove", "x": int(x), "y": int(y), "duration": 20}
                 for x, y in points[1:]]
        x, y = points[0]
        self.send("input.performActions", context=self.context, actions=[{
            "type": "pointer", "id": "finger" if touch else "mouse",
            "parameters": {"pointerType": "touch" if touch else "mouse"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                        {"type": "pointerDown", "button": 0}, *moves,
                        {"type": "pointerUp", "button": 0}]}])
        self.send("input.releaseActions", context=self.context)

    # WebDriver's codes for the keys the tests press.
    KEYS = {"Tab": "\ue004", "ArrowUp": "\ue013", "ArrowDown": "\ue015", "Home": "\ue011",
            "End": "\ue010"}

    def key(self, *keys):
        """Presses and releases each key: a DOM key name or one character."""
        actions = []
        for key in keys:
            value = self.KEYS.get(key, key)
            actions += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        self.send("input.performActions", context=self.context,
                  actions=[{"type": "key", "id": "keyboard", "actions": actions}])


def _bidi_value(remote):
    kind = remote.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind == "array":
        return [_bidi_value(v) for v in remote.get("value", [])]
    if kind == "object":
        return {k: _bidi_value(v) for k, v in remote.get("value", [])}
    return remote.get("value")
