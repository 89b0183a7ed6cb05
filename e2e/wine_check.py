"""The Windows release under Wine in Xvfb, unpacked from its zip into an empty folder and run
from another working directory: the menu shows, Play starts a game, a game won keeps its
record and its replay in the user's AppData (for a user whose name is not ASCII) with the last
game's replay and the records' lock (an earlier version's last game carried over), the replay
verifies, the window shows the icons of the assets folder, a damaged settings file is kept aside
with one line, and mirelock-worldgen.exe makes
the worlds the Linux build makes (with MIRELOCK_LINUX_WORLDGEN naming that build's). Wine has no sound card
here, and the game says so in one line and plays.

    MIRELOCK_WINDOWS_ZIP=build-windows/mirelock-VERSION-windows-x86_64.zip \\
    MIRELOCK_WINEPREFIX=build-windows/wine /usr/bin/python3 e2e/wine_check.py

Run from the repository root; scripts/test runs it after scripts/package-windows."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from PIL import Image as PilImage

from hunt import LOST_LINES, ONE_ZOMBIE, ONE_ZOMBIE_DIRECTION, VICTORY_LINES, hunt
from records import END_LINE, FIRST_LINE
from recognise import centre, in_game, looks_like_menu, menu_buttons
from session import Session

WIDTH, HEIGHT = 1024, 768
USER = "Jürgen"
NO_SOUND = "mirelock: no sound device found, running without sound"
# The colour of the icons painted for the window's icons check.
PAINT = (255, 0, 0, 255)
# Games of the one-zombie world played before the check gives up.
ATTEMPTS = 3
# Wine without address-space randomisation: with it, about one start in two thousand fails
# before the program runs ("failed to map the shared user data"). setarch runs Wine in its own
# process, so the game's process is still the one started.
WINE = ["setarch", "x86_64", "-R", "wine"]


def wine_env(home):
    """Wine in the build's own prefix, quiet, without its web and .NET helpers or a sound
    driver (there is no card to drive), playing as USER."""
    return {
        "WINEPREFIX": os.path.abspath(os.environ["MIRELOCK_WINEPREFIX"]),
        "WINEDEBUG": "-all",
        "WINEDLLOVERRIDES": "mscoree,mshtml=;winealsa.drv,winepulse.drv=",
        "USER": USER,
        "LOGNAME": USER,
        "HOME": home,
    }


class WindowsRelease(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.unpacked = os.path.join(cls.folder.name, "unpacked")
        with zipfile.ZipFile(os.environ["MIRELOCK_WINDOWS_ZIP"]) as archive:
            archive.extractall(cls.unpacked)
        (top,) = os.listdir(cls.unpacked)
        cls.program = os.path.join(cls.unpacked, top, "mirelock.exe")
        # Another working directory than the program's, without the game's data.
        cls.elsewhere = os.path.join(cls.folder.name, "elsewhere")
        os.makedirs(cls.elsewhere)
        cls.home = os.path.join(cls.folder.name, "home")
        os.makedirs(cls.home)
        cls.env = wine_env(cls.home)
        cls.appdata = os.path.join(cls.env["WINEPREFIX"], "drive_c", "users", USER, "AppData",
                                   "Roaming", "Mirelock")

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def setUp(self):
        shutil.rmtree(self.appdata, ignore_errors=True)

    def tearDown(self):
        # Wine's own processes of this prefix (its server, its desktop) go with each test's X
        # server.
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, **self.env), check=False,
                       timeout=30)

    def wine(self, *args):
        return subprocess.run(WINE + [self.program] + list(args), cwd=self.elsewhere,
                              env=dict(os.environ, **self.env), capture_output=True, text=True,
                              timeout=120)

    def session(self, args=()):
        return Session(WIDTH, HEIGHT, cwd=self.elsewhere, binary=self.program, prefix=WINE,
                       env=self.env, args=args, start_timeout=60)

    def test_a_game_won_keeps_its_record_and_replay_in_appdata(self):
        # An earlier version kept the last game beside the records' replays: it moves up, once.
        os.makedirs(os.path.join(self.appdata, "replays"))
        earlier = os.path.join(self.appdata, "replays", "last.replay")
        with open(earlier, "w") as out:
            out.write("an earlier version's last game\n")
        with self.session(ONE_ZOMBIE) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "wine_menu", timeout=30)
            self.assertEqual(game.output().splitlines(), [NO_SOUND])
            self.assertFalse(os.path.exists(earlier), "the earlier last game stayed behind")
            with open(os.path.join(self.appdata, "last.replay")) as carried:
                self.assertEqual(carried.read(), "an earlier version's last game\n")
            # A game counts in the records once it is won (a loss without a kill is none): on
            # a busy machine the zombie may win first, and the world is played again. The
            # records file tells that a game was won: a shot that stops beside one of the
            # victory overlay's lines can hide the overlay from the hunt's look at the screen.
            records_file = os.path.join(self.appdata, "records.ini")
            for attempt in range(ATTEMPTS):
                game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                game.wait_screen(in_game(WIDTH, HEIGHT), "wine_game", timeout=20)
                try:
                    won = hunt(game, WIDTH, HEIGHT, ONE_ZOMBIE_DIRECTION, VICTORY_LINES,
                               LOST_LINES, 60)
                except AssertionError:
                    won = None
                game.save(won or game.grab(), "wine_ended_%d" % attempt)
                game.back_to_menu("wine_back")
                if os.path.exists(records_file):
                    break
            self.assertTrue(os.path.exists(records_file), "no game of the world was won")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output().splitlines(), [NO_SOUND])
        with open(records_file, newline="") as records:
            text = records.read()
        self.assertTrue(text.startswith(FIRST_LINE) and text.endswith(END_LINE), text)
        self.assertIn("[world 55 1]\n", text)
        # The last game's replay and the records' lock are the game's state, in the same folder
        # as the records and their replays.
        replays = os.path.join(self.appdata, "replays")
        self.assertEqual(sorted(os.listdir(replays)), ["world-55-1.replay"])
        self.assertIn("records.lock", os.listdir(self.appdata))
        listed = self.wine("--records")
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertIn("Records in C:/users/%s/AppData/Roaming/Mirelock/records.ini" % USER,
                      listed.stdout)
        self.assertIn("In world 55, 1 mob", listed.stdout)
        kept = "C:/users/%s/AppData/Roaming/Mirelock/last.replay" % USER
        verified = self.wine("--verify", kept)
        self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)
        # Every file name it reports is quoted.
        self.assertEqual(verified.stdout, "\"%s\": same\n" % kept)

    @unittest.skipUnless(os.environ.get("MIRELOCK_LINUX_WORLDGEN"), "no Linux mirelock-worldgen")
    def test_the_worlds_of_every_seed_are_the_linux_worlds(self):
        worldgen = os.path.join(os.path.dirname(self.program), "mirelock-worldgen.exe")
        for seed in ["1", "168", "4294967295"]:
            windows = subprocess.run(WINE + [worldgen, seed], cwd=self.elsewhere,
                                     env=dict(os.environ, **self.env), capture_output=True,
                                     timeout=120)
            linux = subprocess.run([os.environ["MIRELOCK_LINUX_WORLDGEN"], seed],
                                   capture_output=True, timeout=60)
            self.assertEqual(windows.returncode, 0, windows.stderr)
            self.assertEqual(linux.returncode, 0, linux.stderr)
            self.assertIn(b"player ", linux.stdout)
            self.assertEqual(windows.stdout.replace(b"\r\n", b"\n"), linux.stdout,
                             "seed " + seed)

    def test_the_window_shows_the_icons_of_the_assets_folder(self):
        # The program file's own icon is the same picture: icons of one colour in a copy of the
        # game tell the window's icons from it.
        copy = os.path.join(self.folder.name, "painted")
        shutil.copytree(os.path.dirname(self.program), copy)
        for size in (16, 24, 32, 48, 64, 128, 256):
            PilImage.new("RGBA", (size, size), PAINT).save(
                os.path.join(copy, "assets", "icons", "%dx%d.png" % (size, size)))
        with Session(WIDTH, HEIGHT, cwd=self.elsewhere, binary=os.path.join(copy, "mirelock.exe"),
                     prefix=WINE, env=self.env, start_timeout=60) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "wine_icons_menu", timeout=30)
            listed = game.server.run(["xprop", "-len", "100000000", "-notype", "-id",
                                      game.window, "32c", "_NET_WM_ICON"], check=True).stdout
            self.assertEqual(game.exit_by_escape(), 0, game.output())
        # Width, height, then their pixels as ARGB, for each icon in turn: Windows shows a
        # small and a big one, each from the icons given.
        numbers = [int(n) for n in re.findall(r"\d+", listed.split("=", 1)[1])]
        shown = {}
        while numbers:
            width, height = numbers[0], numbers[1]
            shown[(width, height)] = set(numbers[2:2 + width * height])
            numbers = numbers[2 + width * height:]
        self.assertTrue(shown, listed)
        red, green, blue, alpha = PAINT
        for size, pixels in shown.items():
            self.assertEqual(pixels, {alpha << 24 | red << 16 | green << 8 | blue}, size)

    def test_a_damaged_settings_file_is_kept_aside_with_one_line(self):
        damaged = b"[ke\xf4\x90\x80\x80ys]\nwalk_up=23\n"
        os.makedirs(self.appdata)
        settings = os.path.join(self.appdata, "settings.ini")
        with open(settings, "wb") as out:
            out.write(damaged)
        with self.session() as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "wine_damaged_menu", timeout=30)
            lines = [line for line in game.output().splitlines() if line != NO_SOUND]
            self.assertEqual(len(lines), 1, game.output())
            self.assertIn("C:/users/%s/AppData/Roaming/Mirelock/settings.ini.bad" % USER,
                          lines[0])
            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            game.wait_screen(in_game(WIDTH, HEIGHT), "wine_damaged_game", timeout=20)
            game.back_to_menu("wine_damaged_back")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
        with open(settings + ".bad", "rb") as aside:
            self.assertEqual(aside.read(), damaged)


if __name__ == "__main__":
    unittest.main()
