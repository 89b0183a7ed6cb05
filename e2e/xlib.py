"""The few Xlib, XFixes and MIT-SCREEN-SAVER calls the tests make themselves, through
ctypes: the cursor image, a close request to a window, fast reads of small parts of the
screen, and the screen saver's timeout and state."""

import ctypes
import functools
import time

import PIL.Image

from image import Image


class _CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    # XEvent is 24 longs long, whatever its kind.
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


_CLIENT_MESSAGE = 33
_Z_PIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


@functools.lru_cache(maxsize=None)
def _xlib():
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(_XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    return xlib


def _open(xlib, display):
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open display %s" % display)
    return connection


def cursor_visible(display):
    """Whether the pointer on display shows a cursor image with any opaque pixel (XFixes)."""
    xlib = _xlib()
    xfixes = ctypes.CDLL("libXfixes.so.3")
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    connection = _open(xlib, display)
    try:
        image = xfixes.XFixesGetCursorImage(connection)
        cursor = image.contents
        opaque = any((cursor.pixels[i] >> 24) & 0xff
                     for i in range(cursor.width * cursor.height))
        xlib.XFree(image)
        return opaque
    finally:
        xlib.XCloseDisplay(connection)


def send_close_request(display, window):
    """Sends window a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW."""
    xlib = _xlib()
    connection = _open(xlib, display)
    try:
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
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


class _ScreenSaverInfo(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong),
                ("event_mask", ctypes.c_ulong)]


_SCREEN_SAVER_ON = 1


def set_screen_saver(display, timeout):
    """The server's screen saver comes on after timeout seconds without input, blanking."""
    xlib = _xlib()
    xlib.XSetScreenSaver.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_int]
    connection = _open(xlib, display)
    try:
        xlib.XSetScreenSaver(connection, timeout, 0, 1, 1)  # PreferBlanking, AllowExposures
        xlib.XSync(connection, 0)
    finally:
        xlib.XCloseDisplay(connection)


def screen_saver_on(display):
    """Whether the server's screen saver is on now (MIT-SCREEN-SAVER, libXss)."""
    xlib = _xlib()
    xss = ctypes.CDLL("libXss.so.1")
    xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                          ctypes.POINTER(_ScreenSaverInfo)]
    connection = _open(xlib, display)
    try:
        info = _ScreenSaverInfo()
        if not xss.XScreenSaverQueryInfo(connection, xlib.XDefaultRootWindow(connection),
                                         ctypes.byref(info)):
            raise RuntimeError("the X server has no MIT-SCREEN-SAVER extension")
        return info.state == _SCREEN_SAVER_ON
    finally:
        xlib.XCloseDisplay(connection)


class RegionReader:
    """Reads rectangles of the root window through one open X connection (XGetImage): a
    32 x 1 strip in a fraction of a millisecond, where a screenshot (Pillow's included, which
    grabs the whole screen even for a small box) takes 15 ms or more.

        with server.region_reader() as reader:
            image = reader.read(left, top, width, height)
    """

    def __init__(self, display):
        self._xlib = _xlib()
        self._connection = _open(self._xlib, display)
        self._root = self._xlib.XDefaultRootWindow(self._connection)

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
        image = self._xlib.XGetImage(self._connection, self._root, left, top, width, height,
                                     _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            info = image.contents
            if info.bits_per_pixel != 32:
                raise RuntimeError("unexpected %d bits per pixel" % info.bits_per_pixel)
            raw = ctypes.string_at(info.data, info.bytes_per_line * height)
        finally:
            self._xlib.XDestroyImage(image)
        return Image.from_pil(PIL.Image.frombuffer("RGB", (width, height), raw, "raw", "BGRX",
                                                   info.bytes_per_line, 1))


class _DamageNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("drawable", ctypes.c_ulong), ("damage", ctypes.c_ulong),
                ("level", ctypes.c_int), ("more", ctypes.c_int), ("timestamp", ctypes.c_ulong),
                ("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("geometry", ctypes.c_short * 4)]


class _DamageEvent(ctypes.Union):
    _fields_ = [("damage", _DamageNotify), ("pad", ctypes.c_long * 24)]


def frames_drawn(display, window, seconds):
    """How many whole pictures the window received in the next seconds, from the server's
    own record of what was drawn into it (the DAMAGE extension): every rectangle drawn counts
    by its area, so a picture sent in several pieces still counts once. Returns (frames,
    seconds measured)."""
    xlib = _xlib()
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_DamageEvent)]
    xlib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + \
        [ctypes.POINTER(ctypes.c_ulong)] + [ctypes.POINTER(ctypes.c_int)] * 2 + \
        [ctypes.POINTER(ctypes.c_uint)] * 4
    damage_lib = ctypes.CDLL("libXdamage.so.1")
    damage_lib.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(ctypes.c_int)]
    damage_lib.XDamageCreate.restype = ctypes.c_ulong
    damage_lib.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    damage_lib.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    connection = _open(xlib, display)
    try:
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not damage_lib.XDamageQueryExtension(connection, ctypes.byref(event_base),
                                                ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        root = ctypes.c_ulong()
        x, y = ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = (ctypes.c_uint() for _ in range(4))
        xlib.XGetGeometry(connection, window, ctypes.byref(root), ctypes.byref(x),
                          ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                          ctypes.byref(border), ctypes.byref(depth))
        raw_rectangles = 0
        damage = damage_lib.XDamageCreate(connection, window, raw_rectangles)
        xlib.XSync(connection, 0)
        area = 0
        event = _DamageEvent()
        began = time.monotonic()
        while time.monotonic() - began < seconds:
            if not xlib.XPending(connection):
                time.sleep(0.001)
                continue
            xlib.XNextEvent(connection, ctypes.byref(event))
            if event.damage.type == event_base.value:
                area += event.damage.width * event.damage.height
        measured = time.monotonic() - began
        damage_lib.XDamageDestroy(connection, damage)
        return area / float(width.value * height.value), measured
    finally:
        xlib.XCloseDisplay(connection)
