"""A private Xvfb server for a test: started on a free display number, stopped by its own
process handle, with its clients run against it and its screen grabbed whole or in part."""

import os
import random
import subprocess

import PIL.ImageGrab

import xlib
from image import Image
from waiting import wait_until


def display_free(number):
    return not (os.path.exists("/tmp/.X11-unix/X%d" % number) or
                os.path.exists("/tmp/.X%d-lock" % number))


class XServer:
    """A private Xvfb server of the given size on a free display number."""

    def __init__(self, width, height, server_args=()):
        """server_args: more arguments for Xvfb, e.g. ("-extension", "GLX") for a server
        without OpenGL."""
        self.width = width
        self.height = height
        self.server_args = list(server_args)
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
                 "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp", "-noreset"] +
                self.server_args,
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

    def grab(self):
        """The whole screen as an Image."""
        return Image.from_pil(PIL.ImageGrab.grab(xdisplay=self.display))

    def region_reader(self):
        """An xlib.RegionReader on this server, for reading small parts of the screen many
        times a frame."""
        return xlib.RegionReader(self.display)

    def cursor_visible(self):
        return xlib.cursor_visible(self.display)

    def send_close_request(self, window):
        xlib.send_close_request(self.display, window)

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
