"""The web build in Debian's headless Chromium, driven like a player drives it, for the web
build's end-to-end checks (web_check.py): a node process (web/driver.mjs, playwright-core)
serves the build folder on localhost and answers one command at a time. The screenshots and
the waiting are the desktop harness's (image.py, recognise.py).

    with WebSession("build-web") as page:
        page.open()
        page.wait_screen(looks_like_menu(1280, 720), "web_menu")
"""

import json
import os
import subprocess
import tempfile
import time

from image import Image
from project import shots_dir

HERE = os.path.dirname(os.path.abspath(__file__))
# The browser's names (playwright's) of the keys whose X names differ.
BROWSER_KEYS = {"Right": "ArrowRight", "Left": "ArrowLeft", "Up": "ArrowUp", "Down": "ArrowDown",
                "Return": "Enter"}


class WebSession:
    def __init__(self, build_dir, width=1280, height=720, webgl=True, pixel_ratio=1):
        """width x height: the page's size in CSS pixels; pixel_ratio: the device's pixels
        to one of them, so that screenshots are width x height times it."""
        self.webgl = webgl
        self.width = width
        self.height = height
        self.pixel_ratio = pixel_ratio
        self.build_dir = os.path.abspath(build_dir)
        self.driver = None
        self._grab_dir = tempfile.mkdtemp(prefix="mirelock-web-shots-")

    def __enter__(self):
        env = dict(os.environ, MIRELOCK_WEB_WIDTH=str(self.width),
                   MIRELOCK_WEB_HEIGHT=str(self.height),
                   MIRELOCK_WEB_PIXEL_RATIO=str(self.pixel_ratio),
                   MIRELOCK_WEB_NO_WEBGL="0" if self.webgl else "1")
        self.driver = subprocess.Popen(
            ["node", os.path.join(HERE, "web", "driver.mjs"), self.build_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env,
            cwd=os.path.join(HERE, "web"))
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.driver and self.driver.poll() is None:
            try:
                self.send("close")
                self.driver.wait(timeout=20)
            except (OSError, ValueError, subprocess.TimeoutExpired, RuntimeError):
                self.driver.kill()
                self.driver.wait()
        for name in os.listdir(self._grab_dir):
            os.remove(os.path.join(self._grab_dir, name))
        os.rmdir(self._grab_dir)

    def send(self, op, **fields):
        self.driver.stdin.write(json.dumps(dict(op=op, **fields)) + "\n")
        self.driver.stdin.flush()
        line = self.driver.stdout.readline()
        if not line:
            raise RuntimeError("the browser's driver ended (command %s)" % op)
        answer = json.loads(line)
        if not answer.get("ok"):
            raise RuntimeError("%s failed: %s" % (op, answer.get("error")))
        return answer

    # The page.

    def open(self, path="", files=None):
        """Opens the page (path: its query, e.g. "?arg=--version"); files: {name: bytes}
        put into the program's file system before it starts."""
        encoded = None
        if files:
            import base64
            encoded = {name: base64.b64encode(data).decode() for name, data in files.items()}
        return self.send("open", path=path, files=encoded)

    def before_page(self, script):
        """Runs the script (JavaScript) in every page opened from now on, before its own."""
        self.send("init", script=script)

    def reload(self):
        self.send("reload")

    def evaluate(self, expression):
        return self.send("eval", expression=expression).get("value")

    def console(self):
        return self.send("console")["lines"]

    def outside_requests(self):
        return self.send("outside")["count"]

    # Input: every press lasts long enough for a frame to see it.

    def click(self, x, y, hold=0.3):
        self.send("click", x=x, y=y, hold=hold)

    def resize(self, width, height):
        """The page's new size in CSS pixels, as when the browser's window is resized."""
        self.send("viewport", width=width, height=height)
        self.width, self.height = width, height

    def move(self, x, y):
        self.send("move", x=x, y=y)

    def key_hold(self, key, seconds):
        self.keys_hold([key], seconds)

    def keys_hold(self, keys, seconds):
        """Holds every key of keys together for seconds, then lets them all go. Keys are named
        as on the desktop (xdotool's names: "Right", "Return", "d"), so that a test's play
        (hunt.py) drives either."""
        self.send("hold", keys=[BROWSER_KEYS.get(key, key) for key in keys], seconds=seconds)

    def press(self, key):
        self.key_hold(key, 0.12)

    # Screen.

    def grab(self):
        path = os.path.join(self._grab_dir, "grab.png")
        self.send("screenshot", path=path)
        return Image.load(path)

    def save(self, image, name):
        path = os.path.join(shots_dir(), name + ".png")
        image.save_png(path)
        return path

    def screenshot(self, name):
        image = self.grab()
        self.save(image, name)
        return image

    def wait_screen(self, predicate, name=None, timeout=5):
        deadline = time.monotonic() + timeout
        while True:
            image = self.grab()
            matched = predicate(image)
            if matched or time.monotonic() >= deadline:
                break
            time.sleep(0.05)
        if name:
            self.save(image, name)
        if not matched:
            raise AssertionError("page screen %s not reached within %.1f s" % (name or "", timeout))
        return image
