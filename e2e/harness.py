"""Drives the game on a private Xvfb server for the end-to-end tests.

Run the tests from the repository root with MIRELOCK_BIN set to the game binary and
MIRELOCK_SHOTS to a folder for screenshots (created when missing).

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
import random
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

GAME_TITLE = "Mirelock"

# Menu colours, as the screen shows them.
BACKGROUND = (64, 51, 51)
BORDER = (185, 122, 87)
FILLING = (136, 0, 21)
BLACK = (0, 0, 0)

# In a game: the actors' sprites, and the player's status bars under its sprite.
SPRITE = 32
RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)


def game_binary():
    path = os.environ.get("MIRELOCK_BIN")
    if not path:
        raise RuntimeError("set MIRELOCK_BIN to the game binary")
    return os.path.abspath(path)


def shots_dir():
    path = os.environ.get("MIRELOCK_SHOTS") or os.path.join(tempfile.gettempdir(),
                                                            "mirelock-shots")
    os.makedirs(path, exist_ok=True)
    return path


def wait_until(condition, timeout, interval=0.05):
    """Polls condition() until it returns something true; returns it, or None on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


def close(actual, expected, tolerance=1):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


def lit(colour):
    """A colour drawn with the highlight: its own value plus a quarter of the background."""
    return tuple(min(255, c + b // 4) for c, b in zip(colour, BACKGROUND))


class Image:
    """An RGB screenshot."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    @classmethod
    def from_ppm(cls, ppm):
        # Header: P6, width, height, maximum value, each followed by whitespace.
        fields = []
        position = 0
        while len(fields) < 4:
            while ppm[position:position + 1].isspace():
                position += 1
            if ppm[position:position + 1] == b"#":
                position = ppm.index(b"\n", position)
                continue
            end = position
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[position:end])
            position = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        data = ppm[position + 1:position + 1 + width * height * 3]
        return cls(width, height, data)

    @classmethod
    def load(cls, path):
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                             capture_output=True).stdout
        return cls.from_ppm(ppm)

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def pixels(self, box, step=1):
        """(x, y, colour) for the pixels of box = (left, top, right, bottom), right and bottom
        excluded, every step-th column and row."""
        left, top, right, bottom = box
        for y in range(max(0, top), min(self.height, bottom), step):
            row = 3 * y * self.width
            for x in range(max(0, left), min(self.width, right), step):
                i = row + 3 * x
                yield x, y, tuple(self.data[i:i + 3])

    def count(self, box, predicate, step=1):
        return sum(1 for _, _, colour in self.pixels(box, step) if predicate(colour))

    def count_colour(self, box, colour):
        """How many pixels inside box have exactly this colour."""
        left, top, right, bottom = self._clip(box)
        pattern = bytes(colour)
        total = 0
        for y in range(top, bottom):
            row = 3 * y * self.width
            total += self.data[row + 3 * left:row + 3 * right].count(pattern)
        return total

    def row_extent(self, y, left, right, colour):
        """(first, last) x in [left, right) of row y whose colour differs from colour, or
        None. Compares whole runs of bytes, so a scan of a screen stays fast."""
        left, _, right, _ = self._clip((left, 0, right, 0))
        if left >= right:
            return None
        row = 3 * y * self.width
        segment = self.data[row + 3 * left:row + 3 * right]
        plain = bytes(colour) * (right - left)
        if segment == plain:
            return None
        count = right - left
        # The longest plain prefix, then the longest plain suffix, by halving.
        equal, differs = 0, count
        while differs - equal > 1:
            middle = (equal + differs) // 2
            if segment[:3 * middle] == plain[:3 * middle]:
                equal = middle
            else:
                differs = middle
        first = equal
        equal, differs = 0, count
        while differs - equal > 1:
            middle = (equal + differs) // 2
            if segment[3 * (count - middle):] == plain[3 * (count - middle):]:
                equal = middle
            else:
                differs = middle
        return left + first, left + count - 1 - equal

    def extent_not(self, box, colour):
        """(left, top, right, bottom) of the pixels inside box whose colour differs from
        colour, all four included, or None when every pixel has that colour."""
        left, top, right, bottom = self._clip(box)
        found = None
        for y in range(top, bottom):
            xs = self.row_extent(y, left, right, colour)
            if xs is None:
                continue
            if found is None:
                found = [xs[0], y, xs[1], y]
            else:
                found = [min(found[0], xs[0]), found[1], max(found[2], xs[1]), y]
        return tuple(found) if found else None

    def _clip(self, box):
        left, top, right, bottom = box
        return (max(0, left), max(0, top), min(self.width, right), min(self.height, bottom))

    def save_png(self, path):
        # Written here rather than by ImageMagick, which takes half a second per full screen.
        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        stride = 3 * self.width
        # Each row starts with its filter type, 0: none.
        rows = b"".join(b"\x00" + self.data[y * stride:(y + 1) * stride]
                        for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as png:
            png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))

    def __eq__(self, other):
        return (isinstance(other, Image) and (self.width, self.height) ==
                (other.width, other.height) and self.data == other.data)


def display_free(number):
    return not (os.path.exists("/tmp/.X11-unix/X%d" % number) or
                os.path.exists("/tmp/.X%d-lock" % number))


class XServer:
    """A private Xvfb server of the given size on a free display number."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.number = None
        self.process = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    @property
    def display(self):
        return ":%d" % self.number

    def env(self, **extra):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.update(extra)
        return env

    def run(self, args, timeout=10, text=True, **kwargs):
        """Runs a client of this server; its output is captured."""
        return subprocess.run(args, env=self.env(), capture_output=True, text=text,
                              timeout=timeout, **kwargs)

    def _start(self):
        candidates = list(range(100, 600))
        random.shuffle(candidates)
        for number in candidates[:40]:
            if not display_free(number):
                continue
            # -noreset keeps the server and its atoms alive between short-lived clients.
            self.process = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-screen", "0",
                 "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp", "-noreset"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.number = number
            if wait_until(self._ready, 10) and self.process.poll() is None:
                self._announce_frame_hints()
                return
            # Another server took the number, or this one failed: try the next.
            self.stop()
        raise RuntimeError("could not start Xvfb on a free display")

    def _ready(self):
        if self.process.poll() is not None:
            return True  # ended: nothing more to wait for
        if not os.path.exists("/tmp/.X11-unix/X%d" % self.number):
            return False
        probe = subprocess.run(["xprop", "-root", "-display", self.display],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return probe.returncode == 0

    def _announce_frame_hints(self):
        # The library marks a frameless window through _MOTIF_WM_HINTS only when that atom
        # exists, which a bare server without a window manager lacks: create it.
        self.run(["xprop", "-root", "-f", "_MOTIF_WM_HINTS", "32c", "-set", "_MOTIF_WM_HINTS",
                  "0"])
        self.run(["xprop", "-root", "-remove", "_MOTIF_WM_HINTS"])

    def cursor_visible(self):
        import ctypes

        class CursorImage(ctypes.Structure):
            _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                        ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                        ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                        ("cursor_serial", ctypes.c_ulong),
                        ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                        ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

        xlib = ctypes.CDLL("libX11.so.6")
        xfixes = ctypes.CDLL("libXfixes.so.3")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xlib.XFree.argtypes = [ctypes.c_void_p]
        xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
        xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        connection = xlib.XOpenDisplay(self.display.encode())
        if not connection:
            raise RuntimeError("cannot open display %s" % self.display)
        try:
            image = xfixes.XFixesGetCursorImage(connection)
            cursor = image.contents
            opaque = any((cursor.pixels[i] >> 24) & 0xff
                         for i in range(cursor.width * cursor.height))
            xlib.XFree(image)
            return opaque
        finally:
            xlib.XCloseDisplay(connection)

    def region_reader(self):
        """A RegionReader on this server: reads small parts of the screen in milliseconds, where
        a full screenshot takes a tenth of a second or more."""
        return RegionReader(self.display)

    def send_close_request(self, window):
        """Sends window a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW."""
        import ctypes

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            # XEvent is 24 longs long, whatever its kind.
            _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

        client_message = 33
        xlib = ctypes.CDLL("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.POINTER(Event)]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        connection = xlib.XOpenDisplay(self.display.encode())
        if not connection:
            raise RuntimeError("cannot open display %s" % self.display)
        try:
            event = Event()
            event.client.type = client_message
            event.client.window = window
            event.client.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
            event.client.format = 32
            event.client.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
            event.client.data[1] = 0  # CurrentTime
            if not xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event)):
                raise RuntimeError("XSendEvent failed")
            xlib.XSync(connection, 0)
        finally:
            xlib.XCloseDisplay(connection)

    def stop(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None


class RegionReader:
    """Reads rectangles of the root window through one open X connection (XGetImage).

        with game.server.region_reader() as reader:
            image = reader.read(left, top, width, height)
    """

    def __init__(self, display):
        import ctypes

        class XImage(ctypes.Structure):
            _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                        ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                        ("data", ctypes.POINTER(ctypes.c_ubyte)),
                        ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                        ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                        ("bits_per_pixel", ctypes.c_int)]

        self._ctypes = ctypes
        self._xlib = ctypes.CDLL("libX11.so.6")
        xlib = self._xlib
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XGetImage.restype = ctypes.POINTER(XImage)
        xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        xlib.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self._connection = xlib.XOpenDisplay(display.encode())
        if not self._connection:
            raise RuntimeError("cannot open display %s" % display)
        self._root = xlib.XDefaultRootWindow(self._connection)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self._connection:
            self._xlib.XCloseDisplay(self._connection)
            self._connection = None

    def read(self, left, top, width, height):
        """The rectangle as an RGB Image (a 24-bit screen: 32 bits a pixel, blue first)."""
        z_pixmap, all_planes = 2, 0xFFFFFFFF
        image = self._xlib.XGetImage(self._connection, self._root, left, top, width, height,
                                     all_planes, z_pixmap)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            info = image.contents
            if info.bits_per_pixel != 32:
                raise RuntimeError("unexpected %d bits per pixel" % info.bits_per_pixel)
            raw = self._ctypes.string_at(info.data, info.bytes_per_line * height)
        finally:
            self._xlib.XDestroyImage(image)
        rgb = bytearray()
        for y in range(height):
            row = raw[y * info.bytes_per_line:y * info.bytes_per_line + 4 * width]
            pixels = bytearray(3 * width)
            pixels[0::3] = row[2::4]
            pixels[1::3] = row[1::4]
            pixels[2::3] = row[0::4]
            rgb += pixels
        return Image(width, height, bytes(rgb))


class Session:
    """Xvfb plus the game running on it, with input and screenshots.

    cwd is the game's working directory (the repository root by default, where its assets
    are); wait_window=False returns as soon as the game has started.
    """

    def __init__(self, width=1920, height=1080, cwd=None, wait_window=True, args=(), env=None,
                 binary=None, prefix=(), start_timeout=10):
        """args: the game's command line; env: variables to set (a value of None unsets
        one); binary: another game binary than MIRELOCK_BIN; prefix: a command the game runs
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
        self._sound_dir = None
        self.server = XServer(width, height)
        self.game = None
        self.window = None
        self._output = None

    def __enter__(self):
        try:
            self.server.__enter__()
            self._output = tempfile.TemporaryFile()
            game_env = dict(self.extra_env)
            if "HOME" not in game_env:
                self._sound_dir = tempfile.TemporaryDirectory()
                game_env = dict(openal_wave_env(self._sound_dir.name, os.devnull), **game_env)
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
        if self._sound_dir is not None:
            self._sound_dir.cleanup()
            self._sound_dir = None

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

    def key_tap(self, key):
        """A press of 0.05 s: seen by a frame, released before the 0.15 s pause ends."""
        self.key_hold(key, 0.05)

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

    def click(self, x, y, hold=0.3, button=1):
        self.xdotool("mousemove", x, y, "mousedown", button, "sleep", "%.3f" % hold, "mouseup",
                     button)

    # Screen.

    def grab(self):
        ppm = self.server.run(["import", "-window", "root", "-depth", "8", "ppm:-"], text=False,
                              check=True).stdout
        return Image.from_ppm(ppm)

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

    def back_to_menu(self, name=None, attempts=3):
        """Leaves a game or an information screen with a short Escape and waits for the main
        menu of this session's screen size; a press that a stalled frame missed is repeated."""
        for attempt in range(attempts):
            self.key_tap("Escape")
            try:
                return self.wait_screen(looks_like_menu(self.width, self.height), name,
                                        timeout=3)
            except AssertionError:
                if attempt == attempts - 1 or not self.running():
                    raise


def copy_assets(destination):
    """Copies the repository's assets folder into destination (a working directory)."""
    shutil.copytree(os.path.join(os.getcwd(), "assets"), os.path.join(destination, "assets"))


# The main menu's layout for a display of width x height: five buttons of width / 3 by
# height / 10 in a centred column, button i's top at half a button's height plus i fifths
# of the display height.

def menu_buttons(width, height):
    """(left, top, width, height) of the five menu buttons: Play, Settings, Instruction,
    Author, Exit."""
    button_width, button_height = width // 3, height // 10
    left = width // 2 - button_width // 2
    return [(left, button_height // 2 + (i * height) // 5, button_width, button_height)
            for i in range(5)]


def centre(button):
    left, top, width, height = button
    return left + width // 2, top + height // 2


def filling_point(button):
    """A point of the filling that the text never covers."""
    left, top, _, _ = button
    return left + 14, top + 14


def frame_point(button):
    """A point of the frame band at the left edge, half-way down."""
    left, top, _, height = button
    return left + 4, top + height // 2


def button_look(image, button):
    """"plain" or "lit" when the button shows its frame and filling, else None."""
    frame = image.pixel(*frame_point(button))
    filling = image.pixel(*filling_point(button))
    if close(frame, BORDER, 2) and close(filling, FILLING, 2):
        return "plain"
    if close(frame, lit(BORDER), 2) and close(filling, lit(FILLING), 2):
        return "lit"
    return None


ANY = "any"


def looks_like_menu(width, height, hovered=ANY):
    """A predicate for a screenshot that shows the main menu's five buttons. hovered: the
    index of the one button drawn lit, None for none, ANY when it does not matter."""
    buttons = menu_buttons(width, height)

    def check(image):
        looks = [button_look(image, b) for b in buttons]
        if None in looks:
            return False
        if hovered != ANY and looks != ["lit" if i == hovered else "plain" for i in range(5)]:
            return False
        left, top, button_width, button_height = buttons[0]
        gap = image.pixel(left + button_width // 2, top + button_height + 10)
        return close(gap, BACKGROUND, 1)
    return check


def is_background(colour):
    return close(colour, BACKGROUND, 1)


def ink_outside(image, boxes, colour=BACKGROUND):
    """(x, y) of a pixel outside every box = (left, top, width, height) whose colour differs
    from colour, or None when the screen outside the boxes is plain."""
    for y in range(image.height):
        covering = sorted((left, left + width) for left, top, width, height in boxes
                          if top <= y < top + height)
        x = 0
        for start, end in covering + [(image.width, image.width)]:
            if start > x:
                found = image.row_extent(y, x, start, colour)
                if found:
                    return found[0], y
            x = max(x, end)
    return None


# The player in a game.

PANEL = (128, 128, 128)


def bar_fill(image, left, y, colour):
    """How many pixels of the 32-pixel status bar at (left, y) are filled with colour, the rest
    showing the grey panel; None when the pixels there are no such bar."""
    if not (0 <= y < image.height and 0 <= left and left + SPRITE <= image.width):
        return None
    filled = 0
    while filled < SPRITE and image.pixel(left + filled, y) == colour:
        filled += 1
    if any(image.pixel(x, y) != PANEL for x in range(left + filled, left + SPRITE)):
        return None
    return filled


def player_bars(image):
    """(x, y) of the player's sprite's top-left corner, found by its three status bars under
    it (health, stamina and magazine, 4 pixels each, the first 4 pixels below the sprite), or
    None. The health bar must show; the others may be short or empty."""
    for row in range(1, image.height - 8):
        # A mob touching the player draws its own red bar right beside the player's, in one
        # run: every red pixel may start the player's bar.
        for start, end in runs(image, row, RED):
            for left in range(start, end):
                if image.pixel(left, row - 1) == RED:
                    continue
                if (bar_fill(image, left, row, RED) and
                        bar_fill(image, left, row + 4, GREEN) is not None and
                        bar_fill(image, left, row + 8, BLUE) is not None):
                    return left, row - SPRITE - 4
    return None


_player_pixels = []


def player_drawn_at(image, left, top):
    """Whether the player's sprite is drawn with its top-left corner at (left, top): at least
    three quarters of the texture's opaque pixels show exactly (a mob beside the player may
    cover a few)."""
    if not _player_pixels:
        path = os.path.join(os.getcwd(), "assets", "textures", "player.png")
        rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                              capture_output=True).stdout
        _player_pixels.extend((i % SPRITE, i // SPRITE, tuple(rgba[4 * i:4 * i + 3]))
                              for i in range(SPRITE * SPRITE) if rgba[4 * i + 3] == 255)
    if not (0 <= left and left + SPRITE <= image.width and 0 <= top and
            top + SPRITE <= image.height):
        return False
    shown = sum(1 for x, y, colour in _player_pixels if image.pixel(left + x, top + y) == colour)
    return shown >= 0.75 * len(_player_pixels)


def runs(image, y, colour):
    """The [start, end) runs of exactly colour along row y."""
    if not 0 <= y < image.height:
        return []
    found, start = [], None
    for x in range(image.width + 1):
        inside = x < image.width and image.pixel(x, y) == colour
        if inside and start is None:
            start = x
        elif not inside and start is not None:
            found.append((start, x))
            start = None
    return found


# The tiles of a game, read off the screen.

TILE = 64
TILE_KINDS = ["dirt", "sand", "gravel", "water", "lava", "stone"]


def tile_textures():
    """{kind: Image} of the six 64x64 tile textures the game draws unscaled."""
    return {kind: Image.load(os.path.join(os.getcwd(), "assets", "textures", kind + ".png"))
            for kind in TILE_KINDS}


def tile_kind(image, left, top, textures):
    """The kind of the tile drawn with its top-left corner at (left, top), or None.

    Nine probe points on a 3x3 lattice 24 pixels apart are compared with each texture pixel
    for pixel; a sprite (32x32) covers at most four of them, so the majority decides."""
    votes = {}
    for dy in (8, 32, 56):
        for dx in (8, 32, 56):
            x, y = left + dx, top + dy
            if not (0 <= x < image.width and 0 <= y < image.height):
                return None
            colour = image.pixel(x, y)
            for kind, texture in textures.items():
                if texture.pixel(dx, dy) == colour:
                    votes[kind] = votes.get(kind, 0) + 1
    if not votes:
        return None
    kind, count = max(votes.items(), key=lambda item: item[1])
    return kind if count >= 5 else None


def tiles_around_player(image, textures):
    """{(columns right, rows down): kind} of every whole tile on the screen, counted from the
    tile the player started on, found through the player's sprite: a player who has not yet
    moved stands a quarter tile inside its tile's top-left corner."""
    corner = player_bars(image)
    if corner is None:
        return {}
    left0, top0 = corner[0] - TILE // 4, corner[1] - TILE // 4
    found = {}
    for row in range(-(top0 // TILE) - 1, (image.height - top0) // TILE + 1):
        for column in range(-(left0 // TILE) - 1, (image.width - left0) // TILE + 1):
            kind = tile_kind(image, left0 + column * TILE, top0 + row * TILE, textures)
            if kind is not None:
                found[(column, row)] = kind
    return found


# Sound. Allegro 5.2 on Debian reaches a sound card through PulseAudio, OSS or OpenAL; it has no
# ALSA driver of its own (OpenAL Soft talks to ALSA). OpenAL Soft's "wave" backend is a sound
# device that needs no card: it mixes in real time and writes what is played to a WAV file.
# Allegro's driver is chosen in ~/.allegro5rc, so each game gets a HOME of its own.

def _allegro_home(folder, driver):
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    with open(os.path.join(home, ".allegro5rc"), "w") as config:
        config.write("[audio]\ndriver = %s\n" % driver)
    return home


def openal_wave_env(folder, output):
    """Environment that gives the game a sound device writing what it plays to output, a WAV
    file of 16-bit stereo at 44100 Hz (os.devnull to throw it away). folder holds the
    configuration files."""
    config = os.path.join(folder, "alsoft.conf")
    with open(config, "w") as conf:
        conf.write("[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                   "dither = false\n[wave]\nfile = %s\n" % output)
    return {"HOME": _allegro_home(folder, "openal"), "ALSOFT_DRIVERS": "wave",
            "ALSOFT_CONF": config}


def no_sound_server_env(folder):
    """Environment in which the game finds no sound at all: its PulseAudio driver is pointed at
    a server that does not exist and may not start one."""
    client = os.path.join(folder, "pulse-client.conf")
    with open(client, "w") as conf:
        conf.write("autospawn = no\n")
    return {"HOME": _allegro_home(folder, "pulseaudio"),
            "PULSE_SERVER": "unix:" + os.path.join(folder, "no-such-server"),
            "PULSE_CLIENTCONFIG": client, "PULSE_RUNTIME_PATH": folder}


class WaveCapture:
    """Reads the WAV file a wave device is writing, while it grows. Positions are in frames
    (one sample per channel) from the start of the recording."""

    def __init__(self, path):
        self.path = path

    def _read(self):
        """(channels, rate, bits, pcm bytes so far), or None before the header is written."""
        try:
            with open(self.path, "rb") as wav:
                data = wav.read()
        except FileNotFoundError:
            return None
        if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
            return None
        position, fmt = 12, None
        while position + 8 <= len(data):
            kind = data[position:position + 4]
            size = struct.unpack("<I", data[position + 4:position + 8])[0]
            body = position + 8
            if kind == b"fmt ":
                fmt = struct.unpack("<HHIIHH", data[body:body + 16])
            elif kind == b"data" and fmt:
                # The size field is filled in only when the device closes: read to the end.
                return fmt[1], fmt[2], fmt[5], data[body:]
            position = body + size + (size & 1)
        return None

    def ready(self):
        return self._read() is not None

    @property
    def rate(self):
        return self._read()[1]

    def frames(self):
        """How many frames have been written so far."""
        found = self._read()
        if not found:
            return 0
        channels, _, bits, pcm = found
        return len(pcm) // (channels * bits // 8)

    def levels(self, start, end=None):
        """The loudest sample (0 to 1 of full scale) of each frame from start to end."""
        channels, _, bits, pcm = self._read()
        if bits != 16:
            raise ValueError("expected 16-bit samples, got %d" % bits)
        count = len(pcm) // (2 * channels)
        end = count if end is None else min(end, count)
        samples = struct.unpack("<%dh" % ((end - start) * channels),
                                pcm[2 * channels * start:2 * channels * end])
        return [max(abs(value) for value in samples[i:i + channels]) / 32768.0
                for i in range(0, len(samples), channels)]

    def wait_frames(self, frames, timeout):
        """Waits until at least frames frames have been written; true when they have."""
        return wait_until(lambda: self.frames() >= frames, timeout) is not None
