"""The Debian package's contents, unpacked with dpkg-deb -x into a temporary folder, make a
game that runs from anywhere: started from / with no data folder set, it finds its data in
the unpacked tree, shows the menu, plays a game and exits 0 on a held Escape.

The package is MIRELOCK_DEB, or else the newest build-package/mirelock_*.deb (scripts/package
makes it; scripts/test runs it before these tests)."""

import glob
import os
import shutil
import subprocess
import tempfile
import unittest

from project import project_version
from recognise import centre, in_game, looks_like_menu, menu_buttons, player_bars
from session import Session

WIDTH, HEIGHT = 1024, 768


def package_path():
    path = os.environ.get("MIRELOCK_DEB")
    if path:
        return path
    found = sorted(glob.glob(os.path.join("build-package", "mirelock_*.deb")),
                   key=os.path.getmtime)
    if not found:
        raise RuntimeError("no package: run scripts/package or set MIRELOCK_DEB")
    return found[-1]


class PackageTest(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="mirelock-package-")
        self.addCleanup(shutil.rmtree, self.tree, ignore_errors=True)
        subprocess.run(["dpkg-deb", "-x", package_path(), self.tree], check=True)
        self.game = os.path.join(self.tree, "usr", "games", "mirelock")

    def test_unpacked_tree_holds_the_programs_data_and_desktop_files(self):
        for path in ["usr/games/mirelock", "usr/games/mirelock-worldgen",
                     "usr/share/mirelock/assets/textures/dirt.png",
                     "usr/share/mirelock/assets/fonts/ALGER.TTF",
                     "usr/share/mirelock/assets/music/menu_theme.ogg",
                     "usr/share/applications/io.github.mirelock.Mirelock.desktop",
                     "usr/share/metainfo/io.github.mirelock.Mirelock.metainfo.xml",
                     "usr/share/icons/hicolor/48x48/apps/io.github.mirelock.Mirelock.png",
                     "usr/share/man/man6/mirelock.6.gz", "usr/share/doc/mirelock/copyright",
                     "usr/share/doc/mirelock/changelog.Debian.gz"]:
            self.assertTrue(os.path.isfile(os.path.join(self.tree, path)), path)
        version = subprocess.run([self.game, "--version"], cwd="/", capture_output=True,
                                 text=True, timeout=10)
        self.assertEqual((version.returncode, version.stdout),
                         (0, "mirelock %s\n" % project_version()))

    def test_unpacked_game_started_from_root_plays_and_exits(self):
        env = {"MIRELOCK_DATA_DIR": None}
        with Session(WIDTH, HEIGHT, cwd="/", binary=self.game, env=env) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "package_menu", timeout=10)

            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            start = game.wait_screen(in_game(WIDTH, HEIGHT), "package_game", timeout=10)
            self.assertIsNotNone(player_bars(start))
            # Walk and fire for a while: the game goes on showing the world.
            game.key_hold("d", 1.0)
            game.key_hold("Right", 0.5)
            after = game.screenshot("package_game_played")
            self.assertTrue(game.running())
            self.assertFalse(looks_like_menu(WIDTH, HEIGHT)(after))

            game.back_to_menu("package_menu_again")

            self.assertEqual(game.exit_by_escape(), 0, game.output())


if __name__ == "__main__":
    unittest.main()
