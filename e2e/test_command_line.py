"""The command line and the ways the game is started and stopped from outside:

- --help, --version and bad command lines give their texts and exit codes, and a bad one
  opens nothing;
- --seed N --windowed 1024x768 opens a 1024x768 window whose every Play builds the world that
  mirelock-worldgen N prints, read back tile by tile from the screen;
- a close request sent to the window ends the game with status 0;
- the game finds its data from any working directory: an installed tree, a build tree,
  --data-dir and MIRELOCK_DATA_DIR; a working directory holding an assets folder of its own is
  never read;
- with MIRELOCK_ASAN_BIN naming a sanitised build of the game, --help and the close request
  leak nothing of the game's own.
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from project import copy_assets, game_binary, project_version, run_game, without_display
from recognise import TILE, centre, looks_like_menu, menu_buttons
from session import Session
from world import camera, compare_tiles, texture_segments, worldgen
from xserver import XServer

SCREEN = (1280, 1024)  # the Xvfb screen; the window is smaller
WINDOW = (1024, 768)
SEED = 4242


def usage_line():
    return run_game(["--help"], timeout=10).stdout.splitlines()[0]


class HelpVersionAndBadOptionsTest(unittest.TestCase):
    def test_help_and_version(self):
        # Neither needs a display.
        help_run = run_game(["--help"], env=without_display())
        self.assertEqual(help_run.returncode, 0, help_run.stderr)
        self.assertEqual(help_run.stderr, "")
        lines = help_run.stdout.splitlines()
        self.assertTrue(lines[0].startswith("usage: mirelock "), lines[0])
        for option in ["--windowed [WxH]", "--fullscreen", "--scale N|auto", "--seed N", "--mute",
                       "--records", "--help", "--version"]:
            self.assertIn(option, lines[0])
            self.assertTrue(any(line.lstrip().startswith(option) or
                                (", " + option) in line for line in lines[1:]), option)
        self.assertEqual(run_game(["-h"], env=without_display()).stdout, help_run.stdout)
        # What a player needs beyond the options, and nothing untrue about a run without them:
        # the display mode comes from the settings.
        text = " ".join(help_run.stdout.split())
        self.assertNotIn("With no option the game covers the desktop", text)
        for needed in ["display mode of its settings", "F11 or Alt+Enter",
                       "$XDG_CONFIG_HOME/mirelock/settings.ini",
                       "$XDG_DATA_HOME/mirelock/records.ini", "however long it is held",
                       "plays the same world again", "counts as lost"]:
            self.assertIn(needed, text)

        version_run = run_game(["--version"], env=without_display())
        self.assertEqual(version_run.returncode, 0, version_run.stderr)
        lines = version_run.stdout.splitlines()
        self.assertEqual(lines[0], "mirelock %s" % project_version())
        self.assertRegex(lines[1], r"^Copyright \(C\) \d{4} The Mirelock developers$")
        self.assertIn("License: MIT", version_run.stdout)
        self.assertEqual(version_run.stderr, "")

    def test_double_dash_ends_the_options(self):
        # After "--" an option is a file for --verify, and nothing else takes it.
        with tempfile.TemporaryDirectory() as folder:
            odd = os.path.join(folder, "--help")
            with open(odd, "w") as file:
                file.write("not a replay\n")
            result = subprocess.run([game_binary(), "--verify", "--", "--help"], cwd=folder,
                                    env=without_display(), capture_output=True, text=True,
                                    timeout=30)
            self.assertEqual(result.returncode, 2, result.stderr)
            self.assertEqual(result.stdout, "")
            self.assertTrue(result.stderr.startswith('mirelock: "--help": '), result.stderr)
            self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        stray = run_game(["--", "--help"], env=without_display())
        self.assertEqual(stray.returncode, 2)
        self.assertEqual(stray.stdout, "")
        self.assertEqual(stray.stderr.splitlines()[0], "mirelock: unexpected argument '--help'")

    def test_manual_page_lists_each_variable_once(self):
        with open(os.path.join("packaging", "man", "mirelock.6.in")) as page:
            text = page.read()
        environment = text.split(".SH ENVIRONMENT")[1].split(".SH ")[0]
        # Each entry is the line after a .TP: its variables, in bold.
        entries = [re.findall(r"[A-Z_]{3,}", lines.splitlines()[1])
                   for lines in environment.split(".TP")[1:]]
        variables = [name for entry in entries for name in entry if name != "HOME"]
        self.assertEqual(sorted(variables), sorted(set(variables)), environment)
        self.assertEqual(sorted(variables),
                         ["MIRELOCK_DATA_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                          "XDG_STATE_HOME"])
        # The records' rule about a game left with Escape is told.
        self.assertIn("left before its end with Escape is recorded as a lost game",
                      " ".join(text.split()))

    def test_bad_command_lines(self):
        usage = usage_line()
        # A bad command line is found before the display is touched: with no display at all
        # the status is still 2, not the 1 of a missing display.
        cases = [
            (["--bogus"], "unknown option '--bogus'"),
            (["stray"], "unexpected argument 'stray'"),
            (["--seed"], "option '--seed' needs a value"),
            (["--seed", "seven"],
             "option '--seed' takes a whole number from 0 to 4294967295, not 'seven'"),
            (["--seed=4294967296"],
             "option '--seed' takes a whole number from 0 to 4294967295, not '4294967296'"),
            (["--windowed", "1024by768"],
             "option '--windowed' takes a size WxH such as 1280x720, not '1024by768'"),
            (["--windowed=100x100"], "window size 100x100 is smaller than the smallest, 320x240"),
            (["--fullscreen=1"], "option '--fullscreen' takes no value"),
            (["--scale", "5"], "option '--scale' takes 1 to 4 or 'auto', not '5'"),
            # The whole command line is checked before --help or --version acts.
            (["--version", "--bogus"], "unknown option '--bogus'"),
            (["--bogus", "--version"], "unknown option '--bogus'"),
            (["--help", "stray"], "unexpected argument 'stray'"),
        ]
        for args, problem in cases:
            with self.subTest(args=args):
                result = run_game(args, env=without_display())
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stderr, "mirelock: %s\n%s\n" % (problem, usage))
                self.assertEqual(result.stdout, "")

    def test_window_larger_than_the_desktop(self):
        usage = usage_line()
        with XServer(*WINDOW) as server:
            for args, size in [(["--windowed", "1025x768"], "1025x768"),
                               (["--windowed=1024x769"], "1024x769"),
                               (["--windowed", "1280x720"], "1280x720")]:
                with self.subTest(args=args):
                    result = run_game(args, env=server.env())
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertEqual(result.stderr,
                                     "mirelock: a %s window does not fit the 1024x768 desktop\n"
                                     "%s\n" % (size, usage))
                    # Nothing was opened: the server has no window named after the game.
                    found = server.run(["xdotool", "search", "--name", "Mirelock"])
                    self.assertEqual(found.stdout.strip(), "")


    def test_the_default_window_shrinks_to_a_smaller_desktop(self):
        # 1280x720 unless a size is given: on a 1024x768 screen, 1024 wide and 720 high.
        with Session(*WINDOW, args=["--windowed"]) as game:
            game.wait_screen(looks_like_menu(1024, 720), "default_window_shrunk", timeout=10)
            self.assertEqual(game.window_geometry()[2:], (1024, 720))
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")


class SeedTest(unittest.TestCase):
    def test_every_play_builds_the_world_of_the_seed(self):
        width, height = WINDOW
        grid, (player_x, player_y) = worldgen(SEED)
        offset = camera(player_x, player_y, width, height)
        textures = texture_segments()
        result = {}

        def shows_the_world(image):
            result["compared"], result["wrong"] = compare_tiles(image, grid, offset, textures,
                                                                width, height)
            return result["compared"] >= (width // TILE - 1) * (height // TILE - 1) and \
                not result["wrong"]

        with Session(*SCREEN, args=["--seed", str(SEED), "--windowed", "%dx%d" % WINDOW]) \
                as game:
            # An ordinary window of the asked size, its screens laid out for that size.
            self.assertEqual(game.window_geometry(), (0, 0, width, height))
            game.wait_screen(looks_like_menu(width, height), "seed_menu", timeout=10)
            for play in range(2):
                game.click(*centre(menu_buttons(width, height)[0]))
                try:
                    game.wait_screen(shows_the_world, "seed_%d_play_%d" % (SEED, play + 1),
                                     timeout=10)
                except AssertionError:
                    self.fail("play %d: %d tiles compared, these differ (column, row, "
                              "expected, shown): %s" % (play + 1, result.get("compared", 0),
                                                        result.get("wrong", [])[:20]))
                # Back to the menu with a short Escape, for the next Play.
                game.back_to_menu(size=WINDOW)
            self.assertEqual(game.exit_by_escape(), 0, game.output())


def close_window(game, in_game, timeout):
    """Waits for the menu, starts a game if in_game, then asks the window to close; returns
    the game's exit status (None if it is still running after timeout seconds)."""
    width, height = game.width, game.height
    game.wait_screen(looks_like_menu(width, height), timeout=timeout)
    if in_game:
        game.click(*centre(menu_buttons(width, height)[0]))
        game.wait_screen(lambda image: not looks_like_menu(width, height)(image),
                         timeout=timeout)
    game.request_close()
    return game.wait_exit(timeout)


class CloseRequestTest(unittest.TestCase):
    def test_close_request_ends_the_game(self):
        for name, args, in_game in [("menu, desktop window", [], False),
                                    ("game, framed window", ["--windowed", "%dx%d" % WINDOW],
                                     True),
                                    ("menu, full screen", ["--fullscreen"], False)]:
            with self.subTest(name), Session(*WINDOW, args=args) as game:
                self.assertEqual(close_window(game, in_game, 10), 0, game.output())
                self.assertEqual(game.output(), "")


class DataFromAnywhereTest(unittest.TestCase):
    """Copies of the game and its data laid out as they are installed or built, started
    from /."""

    def start_from_root(self, binary, env=None, cwd="/", args=()):
        width, height = 800, 600
        with Session(width, height, cwd=cwd, binary=binary, env=env, args=list(args)) as game:
            game.wait_screen(looks_like_menu(width, height), timeout=10)
            game.key_hold("Escape", 0.5)
            self.assertEqual(game.wait_exit(5), 0, game.output())
            self.assertEqual(game.output(), "")

    def test_layouts(self):
        # (program, data folder holding assets/), both under a temporary folder.
        layouts = [("installed tree", "usr/bin/mirelock", "usr/share/mirelock"),
                   ("build tree", "tree/build/mirelock", "tree"),
                   ("program beside its data", "game/mirelock", "game")]
        for name, program, data in layouts:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                binary = os.path.join(root, program)
                os.makedirs(os.path.dirname(binary))
                shutil.copy2(game_binary(), binary)
                os.makedirs(os.path.join(root, data), exist_ok=True)
                copy_assets(os.path.join(root, data))
                self.start_from_root(binary, env={"MIRELOCK_DATA_DIR": None})

    def test_installed_game_ignores_a_working_directory_with_assets(self):
        # A folder holding someone else's assets folder, every file of it unreadable as ours:
        # the installed game started there plays with its own data.
        with tempfile.TemporaryDirectory() as root:
            binary = os.path.join(root, "usr", "bin", "mirelock")
            os.makedirs(os.path.dirname(binary))
            shutil.copy2(game_binary(), binary)
            copy_assets(os.path.join(root, "usr", "share", "mirelock"))
            stranger = os.path.join(root, "stranger")
            copy_assets(stranger)
            for folder, _, files in os.walk(os.path.join(stranger, "assets")):
                for name in files:
                    with open(os.path.join(folder, name), "wb") as file:
                        file.write(b"not the game's\n")
            self.start_from_root(binary, env={"MIRELOCK_DATA_DIR": None}, cwd=stranger)

    def test_data_dir_option(self):
        # The option names the data for a program that has none beside it, from any folder.
        with tempfile.TemporaryDirectory() as root:
            binary = os.path.join(root, "bin", "mirelock")
            os.makedirs(os.path.dirname(binary))
            shutil.copy2(game_binary(), binary)
            copy_assets(os.path.join(root, "data"))
            self.start_from_root(binary, env={"MIRELOCK_DATA_DIR": None},
                                 args=["--data-dir", os.path.join(root, "data")])

    def test_data_dir_variable(self):
        with tempfile.TemporaryDirectory() as root:
            binary = os.path.join(root, "bin", "mirelock")
            os.makedirs(os.path.dirname(binary))
            shutil.copy2(game_binary(), binary)
            copy_assets(os.path.join(root, "data"))
            self.start_from_root(binary, env={"MIRELOCK_DATA_DIR": os.path.join(root, "data")})

    def test_data_dir_variable_comes_first(self):
        # The build tree's program, whose repository's assets are complete, with the variable
        # naming a copy without its first texture: the game reads the copy and says so.
        with tempfile.TemporaryDirectory() as data, XServer(640, 480) as server:
            copy_assets(data)
            os.remove(os.path.join(data, "assets", "textures", "dirt.png"))
            env = server.env(MIRELOCK_DATA_DIR=data)
            result = run_game(["--windowed", "640x480"], env=env)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(result.stderr, 'mirelock: cannot load texture "%s": '
                             'No such file or directory\n' %
                             os.path.join(data, "assets", "textures", "dirt.png"))


def leaks_of_ours(report):
    """The leak records of a LeakSanitizer report with a frame in the game's own sources."""
    sources = os.path.join(os.getcwd(), "src") + os.sep
    records = re.split(r"\n(?=(?:Direct|Indirect) leak of )", report)
    return [record for record in records
            if re.match(r"(?:Direct|Indirect) leak of ", record) and sources in record]


@unittest.skipUnless(os.environ.get("MIRELOCK_ASAN_BIN"),
                     "set MIRELOCK_ASAN_BIN to a sanitised build of the game")
class LeakTest(unittest.TestCase):
    """The libraries under the game (X11, Mesa, fontconfig) keep some memory to the end;
    what counts is that nothing allocated by the game's own code is left."""

    def env(self, base):
        env = dict(base)
        env["ASAN_OPTIONS"] = "detect_leaks=1"
        # The report is read here; its exit code would hide the game's own status.
        env["LSAN_OPTIONS"] = "exitcode=0"
        return env

    def binary(self):
        return os.path.abspath(os.environ["MIRELOCK_ASAN_BIN"])

    def test_help(self):
        result = run_game(["--help"], env=self.env(without_display()), binary=self.binary())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(leaks_of_ours(result.stderr), [])
        self.assertNotIn("ERROR: AddressSanitizer", result.stderr)

    def test_close_request(self):
        for in_game in [False, True]:
            with self.subTest(in_game=in_game), \
                    Session(*WINDOW, binary=self.binary(), start_timeout=60, env=self.env({}),
                            args=["--windowed", "%dx%d" % WINDOW]) as game:
                self.assertEqual(close_window(game, in_game, 60), 0, game.output())
                output = game.output()
                self.assertNotIn("ERROR: AddressSanitizer", output)
                self.assertEqual(leaks_of_ours(output), [])


if __name__ == "__main__":
    unittest.main()
