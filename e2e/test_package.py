"""The Debian package's contents, unpacked with dpkg-deb -x into a temporary folder, make a
game that runs from anywhere: started from / with no data folder set, it finds its data in
the unpacked tree, shows the menu, plays a game and exits 0 on a held Escape. The package
links to Debian's DejaVu Serif Bold (fonts-dejavu-core, a dependency) instead of shipping a
copy of it; the unpacked tree gets that file where the dependency puts it.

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
SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"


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
        # What installing the dependency fonts-dejavu-core gives.
        fonts = os.path.join(self.tree, "usr", "share", "fonts", "truetype", "dejavu")
        os.makedirs(fonts)
        shutil.copy(SYSTEM_FONT, fonts)

    def test_the_font_is_a_link_to_debians_and_a_dependency(self):
        link = os.path.join(self.tree, "usr/share/games/mirelock/assets/fonts/ALGER.TTF")
        self.assertTrue(os.path.islink(link))
        target = os.readlink(link)
        self.assertFalse(os.path.isabs(target), "a link within /usr is relative")
        self.assertEqual(os.path.normpath(os.path.join(os.path.dirname(link), target)),
                         os.path.join(self.tree, SYSTEM_FONT.lstrip("/")))
        with open(SYSTEM_FONT, "rb") as debian, open("assets/fonts/ALGER.TTF", "rb") as ours:
            self.assertEqual(debian.read(), ours.read(), "the game's font is Debian's")
        depends = subprocess.run(["dpkg-deb", "-f", package_path(), "Depends"], check=True,
                                 capture_output=True, text=True).stdout
        self.assertIn("fonts-dejavu-core", [d.strip().split(" ")[0] for d in depends.split(",")])
        contents = subprocess.run(["dpkg-deb", "-c", package_path()], check=True,
                                  capture_output=True, text=True).stdout
        fonts = [line for line in contents.splitlines() if ".ttf" in line.lower()]
        self.assertEqual(len(fonts), 1, fonts)
        self.assertTrue(fonts[0].startswith("l"), "no font file of its own: %s" % fonts[0])

    def test_unpacked_tree_holds_the_programs_data_and_desktop_files(self):
        for path in ["usr/games/mirelock", "usr/games/mirelock-worldgen",
                     "usr/share/games/mirelock/assets/textures/dirt.png",
                     "usr/share/games/mirelock/assets/icons/256x256.png",
                     "usr/share/games/mirelock/assets/music/menu_theme.ogg",
                     "usr/share/bash-completion/completions/mirelock",
                     "usr/share/bash-completion/completions/mirelock-worldgen",
                     "usr/share/applications/io.github.mirelock.mirelock.desktop",
                     "usr/share/metainfo/io.github.mirelock.mirelock.metainfo.xml",
                     "usr/share/icons/hicolor/48x48/apps/io.github.mirelock.mirelock.png",
                     "usr/share/man/man6/mirelock.6.gz", "usr/share/doc/mirelock/copyright",
                     "usr/share/doc/mirelock/changelog.Debian.gz"]:
            self.assertTrue(os.path.isfile(os.path.join(self.tree, path)), path)
        version = subprocess.run([self.game, "--version"], cwd="/", capture_output=True,
                                 text=True, timeout=10)
        self.assertEqual((version.returncode, version.stdout.splitlines()[0]),
                         (0, "mirelock %s" % project_version()))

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
