"""Start-up failures: missing data, a missing, corrupt or damaged asset and a missing display
each end the game with one clear line on stderr and status 1, never a crash or a hang."""

import os
import shutil
import subprocess
import tempfile
import unittest

from project import copy_assets, game_binary, run_game, without_display
from recognise import centre, looks_like_menu, menu_buttons
from session import Session
from xserver import XServer, display_free

NO_DISPLAY = ("mirelock: no display available (is DISPLAY set and an X server running?)\n")


def cannot_load_texture(name):
    return 'mirelock: cannot load texture "assets/textures/%s"\n' % name


CANNOT_LOAD_FONT = 'mirelock: cannot load font "assets/fonts/ALGER.TTF"\n'


def cannot_load_sound(name):
    return 'mirelock: cannot load sound "assets/sounds/%s"\n' % name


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


# What to break, how, and the one line the game must print.
CASES = [
    ("textures/lava.png", remove, cannot_load_texture("lava.png")),
    ("textures/dirt.png", remove, cannot_load_texture("dirt.png")),
    ("textures/bullet2.png", remove, cannot_load_texture("bullet2.png")),
    ("textures/stone.png", garble, cannot_load_texture("stone.png")),
    ("textures/zombie.png", make_empty, cannot_load_texture("zombie.png")),
    ("fonts/ALGER.TTF", remove, CANNOT_LOAD_FONT),
    ("fonts/ALGER.TTF", garble, CANNOT_LOAD_FONT),
    ("sounds/player_shot.wav", remove, cannot_load_sound("player_shot.wav")),
    ("sounds/lava_hiss.wav", garble, cannot_load_sound("lava_hiss.wav")),
    ("sounds/skeleton_death.wav", make_empty, cannot_load_sound("skeleton_death.wav")),
    ("textures/dirt.png", cut_at_1000_bytes, cannot_load_texture("dirt.png")),
    ("textures/gravel.png", cut_half_way, cannot_load_texture("gravel.png")),
    ("textures/player.png", cut_half_way, cannot_load_texture("player.png")),
    ("textures/lava.png", flip_middle_byte, cannot_load_texture("lava.png")),
    ("textures/bullet2.png", flip_middle_byte, cannot_load_texture("bullet2.png")),
    ("textures/water.png", cut_last_byte, cannot_load_texture("water.png")),
    ("fonts/ALGER.TTF", cut_half_way, CANNOT_LOAD_FONT),
]


class StartupErrorsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = XServer(800, 600).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_broken_assets(self):
        for asset, damage, message in CASES:
            with self.subTest(asset=asset, damage=damage.__name__), \
                    tempfile.TemporaryDirectory() as workdir:
                copy_assets(workdir)
                damage(os.path.join(workdir, "assets", asset))
                try:
                    result = run_game(cwd=workdir, env=self.server.env())
                except subprocess.TimeoutExpired as hung:
                    self.fail("still running after %.0f s; stderr %r" % (hung.timeout,
                                                                         hung.stderr))
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr, message)
                self.assertEqual(result.stdout, "")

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
                "%s/nowhere (MIRELOCK_DATA_DIR), %s (working directory), %s/share/mirelock, "
                "%s/bin, %s\n" % (root, os.path.realpath(workdir), root, root, root))
            self.assertEqual(result.stdout, "")

    def test_complete_assets_start_the_game(self):
        # The copy the other cases damage is complete: the game starts from it and shows a
        # window, so each failure above comes from the one file that was broken.
        with tempfile.TemporaryDirectory() as workdir:
            copy_assets(workdir)
            with Session(800, 600, cwd=workdir) as game:
                # A press before the first frame would go unseen.
                game.wait_screen(looks_like_menu(800, 600), timeout=10)
                game.key_hold("Escape", 0.3)
                self.assertEqual(game.wait_exit(5), 0, game.output())
                self.assertEqual(game.output(), "")

    def test_font_lost_while_running(self):
        # Every screen loads its font anew: a font gone since start-up stops the game the
        # same clear way when the next screen is opened.
        with tempfile.TemporaryDirectory() as workdir:
            copy_assets(workdir)
            with Session(800, 600, cwd=workdir) as game:
                game.move_until(1, 1, looks_like_menu(800, 600, hovered=None))
                os.remove(os.path.join(workdir, "assets", "fonts", "ALGER.TTF"))
                game.click(*centre(menu_buttons(800, 600)[1]))
                self.assertEqual(game.wait_exit(5), 1, game.output())
                self.assertEqual(game.output(), CANNOT_LOAD_FONT)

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
