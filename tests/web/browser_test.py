#!/usr/bin/env python3
"""The browser build, end to end, in headless Chromium on software WebGL (SwiftShader).

    tests/web/browser_test.py [PAGE_FOLDER] [--out DIR]   (default: build-web, DIR PAGE/test)

1. Serves the page and loads it at a phone's size (390x844, pixel density 2, touch): the game
   draws, the canvas fills the page (start.png).
2. Taps: the console shows that level 0 started, and the sound, suspended until then, runs. A
   finger drags left, then the mouse drags right: the ship (the object with the
   PlayerController) moves each way (play.png). Another tab in front hides the page: the pause
   stores the progress and suspends the sound; shown again, the page has the focus back (the
   social stand-in activates the app) and the sound runs.
3. Loads the page with ?autoplay: the bot wins level 0, and the console shows the win and then
   the progress written to the browser's storage; the frame times are printed. The service
   worker keeps the page's files, the win vibrated, and the canvas follows a resize.
4. Stops the server, so that the network is gone, and loads the page again: the service worker
   serves it, the game draws (offline.png), and a tap starts level 1: the saved level was kept.

Chromium is driven through its DevTools protocol on a pipe, so the test needs nothing but
Python and Chromium (found on PATH, or named by $CHROMIUM). Exits 0 when every check holds, 1
with the failed check (and the page's console) otherwise, 2 on a bad setup.
"""

import argparse
import base64
import fcntl
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}


class Failure(Exception):
    pass


def high_pipe():
    """A pipe whose ends are above 4, so that moving them to 3 and 4 in the child cannot
    overwrite one another."""
    ends = []
    for fd in os.pipe():
        ends.append(fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10))
        os.close(fd)
    return ends


class Browser:
    """Headless Chromium with one page, spoken to over --remote-debugging-pipe."""

    def __init__(self, chromium, profile):
        to_browser_read, self._write = high_pipe()
        self._read, from_browser_write = high_pipe()
        flags = [
            "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--no-first-run", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-quic", "--remote-debugging-pipe",
            f"--user-data-dir={profile}",
        ]
        # Chromium refuses to start as root with its sandbox on.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")

        # Chromium reads the protocol from its fd 3 and writes to its fd 4.
        def fds():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        # Chromium's own temporary files go with the profile, which the test removes.
        scratch = Path(profile) / "tmp"
        scratch.mkdir()
        self._process = subprocess.Popen([chromium, *flags, "about:blank"], preexec_fn=fds,
                                         pass_fds=(3, 4), env={**os.environ, "TMPDIR": str(scratch)},
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._buffer = b""
        self._next_id = 0
        self.console = []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self._session = self.call("Target.attachToTarget",
                                  {"targetId": target, "flatten": True})["sessionId"]
        for method in ("Runtime.enable", "Page.enable"):
            self.page(method)
        self.page("Emulation.setDeviceMetricsOverride", PHONE)
        self.page("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        # A headless browser has no motor: the page's vibration calls are recorded instead.
        self.page("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.vibrations = [];
            navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
        """})

    def close(self):
        self._process.kill()
        self._process.wait()
        os.close(self._read)
        os.close(self._write)

    def _receive(self, timeout):
        while b"\0" not in self._buffer:
            ready, _, _ = select.select([self._read], [], [], timeout)
            if not ready:
                return None
            chunk = os.read(self._read, 1 << 20)
            if not chunk:
                raise Failure("Chromium closed its pipe (it crashed or could not start)")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        message = json.loads(message)
        if message.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", "")))
                            for a in message["params"]["args"])
            self.console.append(text)
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("uncaught: " + details.get("exception", {}).get(
                "description", details.get("text", "")))
        return message

    def call(self, method, params=None, session=None, timeout=60):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._write, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            reply = self._receive(deadline - time.monotonic())
            if reply and reply.get("id") == self._next_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
        raise Failure(f"{method}: no answer from Chromium in {timeout} s")

    def page(self, method, params=None, timeout=60):
        return self.call(method, params, self._session, timeout)

    def pump(self, seconds):
        """Reads what the page sends (its console) for `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self._receive(max(0.0, deadline - time.monotonic()))

    def wait_for_console(self, pattern, timeout, since=0):
        """The first console line from line `since` on that matches `pattern`, and its index."""
        deadline = time.monotonic() + timeout
        while True:
            for i in range(since, len(self.console)):
                if re.search(pattern, self.console[i]):
                    return self.console[i], i
            if time.monotonic() >= deadline:
                raise Failure(f"the console never showed /{pattern}/ in {timeout} s")
            self._receive(min(0.5, max(0.0, deadline - time.monotonic())))

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def load(self, url):
        self.console.clear()
        self.page("Page.navigate", {"url": url})
        self.wait_for_console(r"^floerunner: first frame drawn", 120)

    def screenshot(self, file):
        data = self.page("Page.captureScreenshot", {"format": "png"})["data"]
        Path(file).write_bytes(base64.b64decode(data))

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.page("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.pump(0.1)
        self.touch("touchEnd")

    def drag(self, x0, x1, y, holds):
        """A finger from x0 to x1 at height y, held until `holds` the ship's x (or 5 s): that x."""
        kinds = {"down": "touchStart", "move": "touchMove", "up": "touchEnd"}
        return self._drag(lambda kind, x: self.touch(kinds[kind], x, y), x0, x1, holds)

    def mouse_drag(self, x0, x1, y, holds):
        """The same with the mouse's left button."""
        kinds = {"down": ("mousePressed", 1), "move": ("mouseMoved", 1), "up": ("mouseReleased", 0)}

        def send(kind, x):
            event, buttons = kinds[kind]
            self.page("Input.dispatchMouseEvent", {"type": event, "x": x, "y": y, "button": "left",
                                                   "buttons": buttons, "clickCount": 1})
        return self._drag(send, x0, x1, holds)

    def _drag(self, send, x0, x1, holds):
        """`send(kind, x)` for "down", ten "move"s and "up", each in a frame of its own (a busy
        machine's frames are long): the ship steers by the travel between frames, so moves in
        the press's frame are lost, and a press in the frame of the last release is no new
        press. The release waits until the ship has followed."""
        send("down", x0)
        self.wait_frames(2)
        steps = 10
        for i in range(1, steps + 1):
            send("move", x0 + (x1 - x0) * i / steps)
            self.wait_frames(1)
        x = self.ship_x_when(holds)
        send("up", x1)
        self.wait_frames(2)
        return x

    def wait_frames(self, count, timeout=20.0):
        """Until the page has stepped `count` more frames."""
        def frames():
            return json.loads(self.evaluate("UTF8ToString(_floerunner_stats())"))["frames"]
        target = frames() + count
        deadline = time.monotonic() + timeout
        while frames() < target:
            if time.monotonic() >= deadline:
                raise Failure(f"the page stepped no frame in {timeout} s")
            self.pump(0.02)

    def ship_x_when(self, holds, timeout=5.0):
        """The ship's x once `holds` it (the ship turns in its own time), or as it is after
        `timeout` seconds."""
        deadline = time.monotonic() + timeout
        x = self.ship_x()
        while not holds(x) and time.monotonic() < deadline:
            self.pump(0.2)
            x = self.ship_x()
        return x

    def hide(self):
        """Opens another tab in front, which hides the page; show() brings it back."""
        self._other = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.call("Target.activateTarget", {"targetId": self._other})

    def show(self):
        self.page("Page.bringToFront")
        self.call("Target.closeTarget", {"targetId": self._other})

    def ship_x(self):
        state = json.loads(self.evaluate("UTF8ToString(_floerunner_state())"))
        for o in state["objects"]:
            if "PlayerController" in o["components"]:
                return o["position"][0]
        raise Failure("no object with a PlayerController in the state")


def check(condition, what):
    if not condition:
        raise Failure(what)
    print(f"ok: {what}", flush=True)


def start_level(browser, level):
    """Taps the start screen; the console's line that says `level` started."""
    browser.tap(195, 620)
    line, _ = browser.wait_for_console(f'"event":"LevelStart{level}"', 20)
    return line


def sound_state(browser, expected=None):
    """The state of the page's Web Audio: once it is `expected` (resuming and suspending take
    their time), or as it is after 5 s."""
    for _ in range(20):
        state = browser.evaluate("AL.currentCtx ? AL.currentCtx.audioCtx.state : 'no context'")
        if expected is None or state == expected:
            break
        browser.pump(0.25)
    return state


def canvas_size(browser):
    return browser.evaluate("[canvas.width, canvas.height]")


def run(browser, address, server, out):
    browser.load(address)
    browser.pump(1.0)
    browser.screenshot(out / "start.png")
    check(True, "the page loaded and drew its first frame at 390x844 (start.png)")
    size = canvas_size(browser)
    check(size == [780, 1688], f"the canvas fills the page at its pixel density: {size}")
    before = sound_state(browser)

    check(True, f"a tap started level 0: {start_level(browser, 0)}")
    after = sound_state(browser, "running")
    check(before == "suspended" and after == "running",
          f"the sound, suspended until the first touch, runs after it: {before} -> {after}")

    browser.pump(0.5)
    before = browser.ship_x()
    left = browser.drag(195, 60, 620, lambda x: x < before - 0.3)
    right = browser.mouse_drag(60, 330, 620, lambda x: x > left + 0.3)
    browser.screenshot(out / "play.png")
    check(left < before - 0.3 and right > left + 0.3,
          f"a finger dragged the ship left, the mouse right: x {before:.2f} -> {left:.2f} -> "
          f"{right:.2f}")

    since = len(browser.console)
    browser.hide()
    browser.wait_for_console(r"stored data written to the browser's storage", 20, since=since)
    hidden = (browser.evaluate("document.visibilityState"), sound_state(browser, "suspended"))
    check(hidden == ("hidden", "suspended"),
          f"a hidden page pauses: the progress is stored and the sound suspended {hidden}")
    since = len(browser.console)
    browser.show()
    # The focus back makes the social service's stand-in activate the app again.
    browser.wait_for_console(r'"call":"activate"', 20, since=since)
    shown = (browser.evaluate("document.visibilityState"), sound_state(browser, "running"))
    check(shown == ("visible", "running"),
          f"shown again, the page has the focus back and the sound runs {shown}")

    browser.load(address + "?autoplay")
    _, won = browser.wait_for_console(r'"event":"LevelWin0"', 180)
    browser.wait_for_console(r"stored data written to the browser's storage", 20, since=won)
    check(True, "the bot won level 0 and the progress was written to the browser's storage")
    stats = json.loads(browser.evaluate("UTF8ToString(_floerunner_stats())"))
    print("frames: " + json.dumps(stats), flush=True)
    kept = browser.evaluate("""(async () => {
        const names = await caches.keys();
        const cache = await caches.open(names.find((n) => n.startsWith("floerunner-")));
        return (await cache.keys()).length;
    })()""")
    check(kept == 8, f"the service worker keeps the page's 8 files ({kept})")
    vibrations = browser.evaluate("window.vibrations")
    check([50, 50, 50] in vibrations, f"the win vibrated twice: {vibrations}")

    browser.page("Emulation.setDeviceMetricsOverride", {**PHONE, "width": 430, "height": 932})
    browser.pump(1.0)
    size = canvas_size(browser)
    check(size == [860, 1864], f"the canvas follows a resize of the page: {size}")

    server.kill()
    server.wait()
    browser.load(address)
    browser.pump(1.0)
    browser.screenshot(out / "offline.png")
    check(True, "with the server gone the page loaded from the service worker (offline.png)")
    check(True, "the saved level survived the reload: a tap started level 1: " +
          start_level(browser, 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page", nargs="?", default=ROOT / "build-web")
    parser.add_argument("--out")
    args = parser.parse_args()
    page = Path(args.page)
    out = Path(args.out) if args.out else page / "test"
    chromium = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which(
        "chromium-browser")
    if not chromium:
        print("browser_test: no chromium on PATH (set $CHROMIUM to its path)", file=sys.stderr)
        return 2
    if not (page / "index.html").is_file():
        print(f"browser_test: no page in {page}: build it first (scripts/web)", file=sys.stderr)
        return 2
    out.mkdir(parents=True, exist_ok=True)

    server = subprocess.Popen([sys.executable, str(ROOT / "scripts" / "serve-web"), str(page),
                               "--port", "0"], stdout=subprocess.PIPE, text=True)
    address = re.search(r"http://\S+/", server.stdout.readline()).group(0)
    profile = tempfile.mkdtemp(prefix="floerunner-browser-test-")
    browser = Browser(chromium, profile)
    try:
        run(browser, address, server, out)
    except Failure as e:
        print(f"FAILED: {e}\nthe page's console:", file=sys.stderr)
        for line in browser.console[-40:]:
            print(f"  {line}", file=sys.stderr)
        return 1
    finally:
        browser.close()
        server.kill()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"browser test passed; screenshots in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
