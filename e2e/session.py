"""The game on a private Xvfb server, driven like a player drives it, for the end-to-end tests.
Run the tests from the repository root (see project.py for the variables they read).

    with Session(1920, 1080) as game:
        game.wait_screen(looks_like_menu(1920, 1080), "menu")
        game.click(960, 324)
        ...
        game.key_hold("Escape", 1.0)
        assert game.wait_exit(5) == 0

The game polls the keyboard and the mouse once per frame, so every key press and click is
held long enough for a frame to see it. Cleanup always stops the game before its X server,
so that a test's game ends by the test's own hand.
"""

import os
import subprocess
import tempfile
import time

from project import game_binary, shots_dir
from recognise import looks_like_menu
from sound import openal_wave_env
from waiting import wait_until
from xserver import XServer

GAME_TITLE = "Mirelock"


class Session:
    """Xvfb plus the game running on it, with input and screenshots.

    cwd is the game's working directory (the repository root by default, where its assets
    are); wait_window=False returns as soon as the game has started.
    """

    def __init__(self, width=1920, height=1080, cwd=None, wait_window=True, args=(), env=None,
                 binary=None, prefix=(), start_timeout=10):
        """args: the game's command line; env: variables to set (a value of None unsets
        one; HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_STATE_HOME are temporary folders of
        the session's own unless given); binary: another game binary than MIRELOCK_BIN; prefix: a command the game runs
        under, e.g. valgrind; start_timeout: seconds to wait for the window."""
        self.width = width
        self.height = height
        self.cwd = cwd or os.getcwd()
        self.wait_window = wait_window
        self.command = list(prefix) + [binary or game_binary()] + list(args)
        self.extra_env = dict(env or {})
        self.start_timeout = start_timeout
        # Unless the test brings its own sound setup, the game gets a sound device that plays
        # into nothing (see openal_wave_env), so that it runs the same with or without a card.
        # Its files (sound recordings, settings, records) go into a folder of its own, removed at
        # the end, so it neither reads nor writes those of whoever runs the tests.
        self._own_dir = None
        self.server = XServer(width, height)
        self.game = None
        self.window = None
        self._output = None

    def __enter__(self):
        try:
            self.server.__enter__()
            self._output = tempfile.TemporaryFile()
            game_env = dict(self.extra_env)
            self._own_dir = tempfile.TemporaryDirectory()
            if "HOME" not in game_env:
                game_env = dict(openal_wave_env(self._own_dir.name, os.devnull), **game_env)
            if "XDG_CONFIG_HOME" not in game_env:
                game_env["XDG_CONFIG_HOME"] = os.path.join(self._own_dir.name, "config")
            # The game keeps its records in a folder of the test's own unless the test names one.
            if "XDG_DATA_HOME" not in game_env:
                game_env["XDG_DATA_HOME"] = os.path.join(self._own_dir.name, "data")
            if "XDG_STATE_HOME" not in game_env:
                game_env["XDG_STATE_HOME"] = os.path.join(self._own_dir.name, "state")
            env = self.server.env()
            for name, value in game_env.items():
                if value is None:
                    env.pop(name, None)
                else:
                    env[name] = value
            self.game = subprocess.Popen(self.command, cwd=self.cwd, env=env,
                                         stdin=subprocess.DEVNULL, stdout=self._output,
                                         stderr=self._output)
            if self.wait_window:
                self.window = wait_until(self._find_window, self.start_timeout)
                if not self.window:
                    raise RuntimeError("no window titled %s appeared; game output: %r" %
                                       (GAME_TITLE, self.output()))
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        # The game first, so that it is not ended by losing its X server.
        if self.game is not None and self.game.poll() is None:
            self.game.terminate()
            try:
                self.game.wait(3)
            except subprocess.TimeoutExpired:
                self.game.kill()
                self.game.wait()
        self.server.stop()
        if self._output is not None:
            self._output.close()
            self._output = None
        if self._own_dir is not None:
            self._own_dir.cleanup()
            self._own_dir = None

    def _find_window(self):
        if self.game.poll() is not None:
            raise RuntimeError("the game ended with status %d before its window appeared: %r" %
                               (self.game.returncode, self.output()))
        found = self.xdotool("search", "--name", "^%s$" % GAME_TITLE, check=False)
        # The search ignores case, and the window is first named after the program ("mirelock")
        # until the game sets its title.
        for window in found.stdout.split():
            if self.xdotool("getwindowname", window, check=False).stdout.strip() == GAME_TITLE:
                return window
        return None

    def output(self):
        """Everything the game has written to stdout and stderr so far."""
        if self._output is None:
            return ""
        self._output.seek(0)
        return self._output.read().decode(errors="replace")

    def xdotool(self, *args, check=True):
        return self.server.run(["xdotool"] + [str(a) for a in args], check=check)

    # Input. Every press lasts long enough for at least one frame to poll it.

    def key_hold(self, key, seconds):
        self.xdotool("keydown", key, "sleep", "%.3f" % seconds, "keyup", key)

    def keys_hold(self, keys, seconds):
        """Holds every key of keys together for seconds, then lets them all go."""
        presses = [a for key in keys for a in ("keydown", key)]
        releases = [a for key in keys for a in ("keyup", key)]
        self.xdotool(*presses, "sleep", "%.3f" % seconds, *releases)

    def key_tap(self, key):
        """A press of 0.05 s: seen by a frame, released before the 0.15 s pause ends."""
        self.key_hold(key, 0.05)

    def press(self, key):
        """A press a frame sees even when frames are slow (a tap shorter than a frame may fall
        between two of them)."""
        self.key_hold(key, 0.12)

    def move(self, x, y):
        self.xdotool("mousemove", x, y)

    def move_until(self, x, y, predicate, name=None, attempts=3):
        """Moves the pointer and waits until the screen satisfies predicate. A screenshot
        taken right after a move may show a frame drawn before the game saw it, so this
        polls, and moves again (by way of a neighbouring pixel) if nothing changes."""
        for attempt in range(attempts):
            if attempt:
                self.move(x + 1, y + 1)
            self.move(x, y)
            try:
                return self.wait_screen(predicate, name, timeout=2)
            except AssertionError:
                if attempt == attempts - 1 or not self.running():
                    raise

    def menu_unlit(self, name=None, at=(1, 1), size=None):
        """The menu with nothing lit, the pointer moved to at, off its buttons. The pointer
        moves only once the menu is drawn: the game's first frame takes the pointer where it
        finds it as resting, and the first key would then act from Play (lighting Settings)
        instead of from nothing."""
        width, height = size or (self.width, self.height)
        self.wait_screen(looks_like_menu(width, height), name and name + "_drawn",
                         timeout=self.start_timeout)
        return self.move_until(*at, looks_like_menu(width, height, hovered=None), name)

    def click(self, x, y, hold=0.3, button=1):
        self.xdotool("mousemove", x, y, "mousedown", button, "sleep", "%.3f" % hold, "mouseup",
                     button)

    # Screen.

    def grab(self):
        return self.server.grab()

    def screenshot(self, name):
        """Takes a screenshot and keeps it as MIRELOCK_SHOTS/name.png."""
        image = self.grab()
        self.save(image, name)
        return image

    def save(self, image, name):
        """Keeps image as MIRELOCK_SHOTS/name.png; returns the path."""
        path = os.path.join(shots_dir(), name + ".png")
        image.save_png(path)
        return path

    def wait_screen(self, predicate, name=None, timeout=5):
        """Grabs the screen until predicate(image) holds; keeps the last grab as name.png.
        Raises AssertionError on timeout or when the game ends meanwhile."""
        deadline = time.monotonic() + timeout
        while True:
            image = self.grab()
            matched = predicate(image)
            if matched or time.monotonic() >= deadline or not self.running():
                break
            time.sleep(0.05)
        if name:
            self.save(image, name)
        if not matched:
            raise AssertionError("screen %s not reached within %.1f s%s" %
                                 (name or "", timeout, "" if self.running() else
                                  " (the game ended with %s)" % self.game.returncode))
        return image

    # Window and process.

    def window_geometry(self):
        """(x, y, width, height) of the game's window on the screen."""
        info = self.server.run(["xwininfo", "-id", self.window], check=True).stdout
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def window_property(self, name):
        return self.server.run(["xprop", "-id", self.window, name]).stdout.strip()

    def cursor_visible(self):
        """Whether the pointer shows a visible cursor image (XFixes), e.g. not hidden by the
        game."""
        return self.server.cursor_visible()

    def wait_cursor(self, visible, timeout=2):
        """Waits until the cursor is shown (visible true) or hidden; true when it is. The game
        shows or hides it as it changes screen, but the change may reach the X server a moment
        after the new screen's first frame (0.04 s measured here)."""
        return wait_until(lambda: self.cursor_visible() == visible, timeout) is not None

    def request_close(self):
        """Asks the game's window to close, as a window manager's close button does: a
        WM_DELETE_WINDOW client message (no window manager needed)."""
        self.server.send_close_request(int(self.window))

    def running(self):
        return self.game is not None and self.game.poll() is None

    def wait_exit(self, timeout=5):
        """The game's exit status, or None if it is still running after timeout seconds."""
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def exit_by_escape(self):
        """Ends the game from any screen with Escape as a player does: an Escape that began
        outside the menu only goes back to it, so presses follow until one begun in the menu
        ends the game (at most three: a game or a screen, the menu, and one a stalled frame
        missed). Returns the exit status, or None if it is still running 5 s later."""
        for _ in range(3):
            self.key_hold("Escape", 0.2)
            status = self.wait_exit(1.0)
            if status is not None:
                return status
        return self.wait_exit(5)

    def back_to_menu(self, name=None, attempts=3, size=None):
        """Leaves a game or an information screen with a short Escape and waits for the main
        menu of size = (width, height), the whole screen by default (a window may be
        smaller); a press that a stalled frame missed is repeated."""
        is_menu = looks_like_menu(*(size or (self.width, self.height)))
        for attempt in range(attempts):
            self.key_tap("Escape")
            try:
                return self.wait_screen(is_menu, name, timeout=3)
            except AssertionError:
                if attempt == attempts - 1 or not self.running():
                    raise
            # A menu that came just too late must not get another press: Escape in the menu
            # ends the game.
            late = self.grab()
            if is_menu(late):
                if name:
                    self.save(late, name)
                return late
