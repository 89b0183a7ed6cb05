"""Start-up failures: missing data, a missing, corrupt or damaged asset, a file the game does
not read, anything but a regular file (a named pipe) in an asset's place, a texture larger
than a texture may be and a missing display each end the game with one clear line on stderr,
naming the file and the reason, and status 1, never a crash or a hang."""

import math
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

import PIL.Image

from project import copy_assets, game_binary, run_game, without_display
from recognise import centre, looks_like_menu, menu_buttons
from session import Session
from xserver import XServer, display_free

NO_DISPLAY = ("mirelock: no display available (is DISPLAY set and an X server running?)\n")


def cannot_load(data, asset, reason):
    """The one line for an asset ("textures/dirt.png") of the data folder data refused for
    reason: a pattern, for the reasons that quote libpng's own words."""
    kind = {"textures": "texture", "fonts": "font", "sounds": "sound"}[asset.split("/")[0]]
    path = os.path.join(data, "assets", asset)
    return re.escape('mirelock: cannot load %s "%s": ' % (kind, path)) + reason + "\n"


def said(reason):
    return re.escape(reason)


MISSING = said("No such file or directory")
DAMAGED_PNG = r"damaged PNG \([^\n]+\)"
NAMED_PIPE = said("a named pipe, not a regular file")
CANNOT_LOAD_FONT = ('mirelock: cannot load font "%s/assets/fonts/ALGER.TTF": '
                    'No such file or directory\n')


def remove(path):
    os.remove(path)


def garble(path):
    # Starts like the real thing, then nonsense.
    with open(path, "rb") as original:
        head = original.read(16)
    with open(path, "wb") as broken:
        broken.write(head + b"\x00 this is not an image or a font \xff" * 8)


def make_empty(path):
    open(path, "wb").close()


def rewrite(path, change):
    with open(path, "rb") as original:
        data = original.read()
    with open(path, "wb") as damaged:
        damaged.write(change(data))


# Damage inside the image data, past the header: the decoder only finds out part-way through
# the pixels, or at the closing chunk.

def cut_at_1000_bytes(path):
    rewrite(path, lambda data: data[:1000])


def cut_half_way(path):
    rewrite(path, lambda data: data[:len(data) // 2])


def cut_last_byte(path):
    rewrite(path, lambda data: data[:-1])


def flip_middle_byte(path):
    def flip(data):
        middle = len(data) // 2
        return data[:middle] + bytes([data[middle] ^ 0xFF]) + data[middle + 1:]
    rewrite(path, flip)


def cut_at_95_percent(path):
    rewrite(path, lambda data: data[:len(data) * 95 // 100])


def cut_inside_the_samples(path):
    # The effects' samples start within their first hundred bytes.
    rewrite(path, lambda data: data[:len(data) * 6 // 10])


def named_pipe(path):
    # Nobody ever writes into it: a reader that opened it would wait for ever.
    os.remove(path)
    os.mkfifo(path)


def jpeg_renamed(path):
    with PIL.Image.open(path) as picture:
        picture.convert("RGB").save(path, "JPEG")


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def text_chunk_with_bad_checksum(path):
    # A comment between the pixels and the closing chunk, its checksum one bit off.
    def add(data):
        chunk = bytearray(png_chunk(b"tEXt", b"Comment\0made by hand"))
        chunk[-1] ^= 1
        return data[:-12] + bytes(chunk) + data[-12:]
    rewrite(path, add)


def float_samples(path):
    # The same length of a tone, as 32-bit floating-point samples: a valid WAV file.
    samples = b"".join(struct.pack("<f", 0.5 * math.sin(i / 10)) for i in range(4410))
    form = struct.pack("<HHIIHH", 3, 1, 44100, 44100 * 4, 4, 32)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(form)) + form + b"data" +
            struct.pack("<I", len(samples)) + samples)
    with open(path, "wb") as wav:
        wav.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def write_flat_png(path, side):
    """A whole side x side RGBA picture of one colour, written without holding its pixels."""
    rows = (b"\0" + bytes((120, 80, 40, 255)) * side) * 50
    packer = zlib.compressobj(1)
    packed = [packer.compress(rows) for _ in range(side // 50)]
    packed.append(packer.compress((b"\0" + bytes((120, 80, 40, 255)) * side) * (side % 50)))
    packed.append(packer.flush())
    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" +
                  png_chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
                  png_chunk(b"IDAT", b"".join(packed)) + png_chunk(b"IEND", b""))


def picture_8000_pixels_wide(path):
    write_flat_png(path, 8000)


# What to break, how, and the reason the one line must give.
CASES = [
    ("textures/lava.png", remove, MISSING),
    ("textures/dirt.png", remove, MISSING),
    ("textures/bullet2.png", remove, MISSING),
    ("textures/stone.png", garble, DAMAGED_PNG),
    ("textures/zombie.png", make_empty, said("the file is empty")),
    ("fonts/ALGER.TTF", remove, MISSING),
    ("fonts/ALGER.TTF", garble, said("cut short in its table directory")),
    ("sounds/player_shot.wav", remove, MISSING),
    ("sounds/lava_hiss.wav", garble, said("cut short before its samples")),
    ("sounds/skeleton_death.wav", make_empty, said("the file is empty")),
    ("textures/dirt.png", cut_at_1000_bytes, DAMAGED_PNG),
    ("textures/gravel.png", cut_half_way, DAMAGED_PNG),
    ("textures/player.png", cut_half_way, DAMAGED_PNG),
    ("textures/lava.png", flip_middle_byte, DAMAGED_PNG),
    ("textures/bullet2.png", flip_middle_byte, DAMAGED_PNG),
    ("textures/water.png", cut_last_byte, DAMAGED_PNG),
    ("fonts/ALGER.TTF", cut_half_way, said("cut short: its 'glyf' table ends past the end "
                                           "of the file")),
    # Nothing in an asset's place may hold start-up up: each slot in turn.
    ("textures/dirt.png", named_pipe, NAMED_PIPE),
    ("fonts/ALGER.TTF", named_pipe, NAMED_PIPE),
    ("sounds/mob_hit.wav", named_pipe, NAMED_PIPE),
    # Files Allegro alone would show or play half-made, or not say why it cannot.
    ("textures/sand.png", jpeg_renamed, said("not a PNG but a JPEG image")),
    ("textures/sand.png", text_chunk_with_bad_checksum, said("damaged PNG (tEXt: CRC error)")),
    ("sounds/mob_hit.wav", cut_inside_the_samples,
     said("cut short: 3686 of its 6174 bytes of samples are there")),
    ("fonts/ALGER.TTF", cut_at_95_percent,
     said("cut short: its 'post' table ends past the end of the file")),
    ("sounds/player_hit.wav", float_samples,
     said("32-bit float samples; the game plays 8- and 16-bit PCM WAV files, mono or stereo")),
    # Refused from its header, before a pixel is read.
    ("textures/water.png", picture_8000_pixels_wide,
     said("8000x8000 pixels, larger than the 2048x2048 a texture may be")),
]


class StartupErrorsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = XServer(800, 600).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_broken_assets(self):
        for asset, damage, reason in CASES:
            with self.subTest(asset=asset, damage=damage.__name__), \
                    tempfile.TemporaryDirectory() as workdir:
                copy_assets(workdir)
                damage(os.path.join(workdir, "assets", asset))
                try:
                    result = run_game(cwd=workdir,
                                      env=self.server.env(MIRELOCK_DATA_DIR=workdir))
                except subprocess.TimeoutExpired as hung:
                    self.fail("still running after %.0f s; stderr %r" % (hung.timeout,
                                                                         hung.stderr))
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertRegex(result.stderr,
                                 "^" + cannot_load(workdir, asset, reason) + "$")
                self.assertEqual(result.stdout, "")

    def assert_starts_to_the_menu(self, workdir, timeout=10):
        with Session(800, 600, cwd=workdir, env={"MIRELOCK_DATA_DIR": workdir}) as game:
            # A press before the first frame would go unseen.
            game.wait_screen(looks_like_menu(800, 600), timeout=timeout)
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")

    def test_texture_as_large_as_a_texture_may_be_loads(self):
        # A modder's detailed texture, at the limit: the game starts and shows its menu.
        with tempfile.TemporaryDirectory() as workdir:
            copy_assets(workdir)
            write_flat_png(os.path.join(workdir, "assets", "textures", "dirt.png"), 2048)
            self.assert_starts_to_the_menu(workdir, timeout=20)

    def test_no_assets_folder(self):
        # A copy of the program in a folder of its own, so that no place near it holds the
        # data either: the one line names every place looked at, in order.
        with tempfile.TemporaryDirectory() as workdir, tempfile.TemporaryDirectory() as root:
            binary = os.path.join(root, "bin", "mirelock")
            os.makedirs(os.path.dirname(binary))
            shutil.copy2(game_binary(), binary)
            # An assets folder without the game's textures and fonts is someone else's.
            os.makedirs(os.path.join(workdir, "assets", "images"))
            env = self.server.env(MIRELOCK_DATA_DIR=os.path.join(root, "nowhere"))
            result = run_game(cwd=workdir, env=env, binary=binary)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(
                result.stderr,
                "mirelock: cannot find the game's data (assets/textures and assets/fonts) in "
                "%s/nowhere (MIRELOCK_DATA_DIR), %s/share/mirelock, %s/bin, %s\n"
                % (root, root, root, root))
            self.assertEqual(result.stdout, "")

    def test_complete_assets_start_the_game(self):
        # The copy the other cases damage is complete: the game starts from it and shows a
        # window, so each failure above comes from the one file that was broken.
        with tempfile.TemporaryDirectory() as workdir:
            copy_assets(workdir)
            self.assert_starts_to_the_menu(workdir)

    def test_font_lost_while_running(self):
        # Every screen loads its font anew: a font gone since start-up stops the game the
        # same clear way when the next screen is opened.
        with tempfile.TemporaryDirectory() as workdir:
            copy_assets(workdir)
            with Session(800, 600, cwd=workdir, env={"MIRELOCK_DATA_DIR": workdir}) as game:
                game.move_until(1, 1, looks_like_menu(800, 600, hovered=None))
                os.remove(os.path.join(workdir, "assets", "fonts", "ALGER.TTF"))
                game.click(*centre(menu_buttons(800, 600)[1]))
                self.assertEqual(game.wait_exit(5), 1, game.output())
                self.assertEqual(game.output(), CANNOT_LOAD_FONT % workdir)

    def test_no_display(self):
        unset = without_display()
        # A display number nobody serves.
        number = next(n for n in range(900, 999) if display_free(n))
        for name, env in [("DISPLAY unset", unset),
                          ("no server", dict(unset, DISPLAY=":%d" % number))]:
            with self.subTest(name):
                result = run_game(cwd=os.getcwd(), env=env)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr, NO_DISPLAY)

    def test_display_without_opengl_is_named_as_the_reason(self):
        with XServer(1024, 768, server_args=("-extension", "GLX")) as server:
            result = run_game(cwd=os.getcwd(), env=server.env())
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr, "mirelock: cannot create a 1024x768 display: the X server "
                         "offers no OpenGL (its GLX extension is missing)\n")


if __name__ == "__main__":
    unittest.main()
