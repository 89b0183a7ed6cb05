"""Every world can be named and every result is kept: each Play without --seed builds the world
of a fresh seed, which the records name; the records survive restarts, --records prints them,
and a damaged records file is kept aside while the game plays on.

Each test gives the game its own HOME and XDG_DATA_HOME in a temporary folder."""

import configparser
import os
import tempfile
import unittest

from project import run_game
from recognise import centre, in_game, looks_like_menu, menu_buttons
from session import Session
from test_command_line import camera, compare_tiles, texture_segments, worldgen

WIDTH, HEIGHT = 1024, 768


def records_file(data_home):
    return os.path.join(data_home, "mirelock", "records.ini")


def read_records(data_home):
    """{(seed, mobs): {key: value}} of the worlds in the records file."""
    parser = configparser.ConfigParser()
    with open(records_file(data_home)) as ini:
        parser.read_string(ini.read())
    worlds = {}
    for section in parser.sections():
        if section.startswith("world "):
            _, seed, mobs = section.split()
            worlds[(int(seed), int(mobs))] = dict(parser[section])
    return worlds


class OwnFolders:
    """A HOME and an XDG_DATA_HOME of the test's own."""

    def __enter__(self):
        self._dir = tempfile.TemporaryDirectory()
        self.home = os.path.join(self._dir.name, "home")
        self.data = os.path.join(self._dir.name, "data")
        os.makedirs(self.home)
        return self

    def __exit__(self, *exc):
        self._dir.cleanup()
        return False

    def env(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.update(HOME=self.home, XDG_DATA_HOME=self.data)
        return env


class RecordsCommandTest(unittest.TestCase):
    def test_records_prints_what_is_kept(self):
        with OwnFolders() as folders:
            empty = run_game(["--records"], env=folders.env())
            self.assertEqual(empty.returncode, 0, empty.stderr)
            self.assertEqual(empty.stderr, "")
            self.assertIn("Records in %s\n" % records_file(folders.data), empty.stdout)
            self.assertIn("No records yet", empty.stdout)

            os.makedirs(os.path.dirname(records_file(folders.data)))
            with open(records_file(folders.data), "w") as ini:
                ini.write("[overall]\nfastest_victory = 83.44\nfastest_victory_world = 7 50\n"
                          "[world 7 50]\nfastest_victory = 83.44\nplayed = 1\n")
            kept = run_game(["--records"], env=folders.env())
            self.assertEqual(kept.returncode, 0, kept.stderr)
            self.assertEqual(kept.stderr, "")
            self.assertIn("Fastest victory: 1:23.4 (world 7, 50 mobs)", kept.stdout)
            self.assertIn("In world 7, 50 mobs: fastest victory 1:23.4", kept.stdout)

    def test_relative_data_home_is_ignored(self):
        with OwnFolders() as folders:
            env = folders.env()
            env["XDG_DATA_HOME"] = "relative/data"
            result = run_game(["--records"], env=env)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn("Records in %s/.local/share/mirelock/records.ini\n" % folders.home,
                          result.stdout)


class DamagedRecordsTest(unittest.TestCase):
    def test_damaged_file_is_kept_aside_and_the_game_plays(self):
        damaged = "[world 7 50]\nfastest_victory = yesterday\nplayed = 1\n"
        with OwnFolders() as folders:
            path = records_file(folders.data)
            os.makedirs(os.path.dirname(path))
            with open(path, "w") as ini:
                ini.write(damaged)
            with Session(WIDTH, HEIGHT, env={"XDG_DATA_HOME": folders.data}) as game:
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "records_damaged_menu")
                lines = game.output().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertIn("records.ini.bad", lines[0])
                self.assertTrue(lines[0].startswith("mirelock: "), lines[0])
                game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                game.wait_screen(in_game(WIDTH, HEIGHT), "records_damaged_game", timeout=10)
                game.back_to_menu("records_damaged_back")
                self.assertEqual(game.exit_by_escape(), 0, game.output())
                self.assertEqual(len(game.output().splitlines()), 1, game.output())
            with open(path + ".bad") as aside:
                self.assertEqual(aside.read(), damaged, "the damaged file is kept as it was")
            # The game left was kept in a fresh file.
            self.assertEqual(len(read_records(folders.data)), 1)


class SeedPerGameTest(unittest.TestCase):
    def test_each_play_builds_the_world_of_a_fresh_seed(self):
        """Two Plays without --seed, each left with a short Escape: the records name each
        game's world, the two differ, and the tiles each game showed are those that
        mirelock-worldgen prints for its seed."""
        textures = texture_segments()
        with OwnFolders() as folders, \
                Session(WIDTH, HEIGHT, env={"XDG_DATA_HOME": folders.data}) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "records_seed_menu")
            seeds = []
            for play in range(2):
                game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                start = game.wait_screen(in_game(WIDTH, HEIGHT), "records_seed_play_%d" % play,
                                         timeout=10)
                game.back_to_menu("records_seed_back_%d" % play)
                worlds = read_records(folders.data)
                self.assertEqual(len(worlds), play + 1, worlds)
                # The world played last.
                (seed, mobs), _ = max(worlds.items(), key=lambda item: int(item[1]["played"]))
                self.assertEqual(mobs, 50)
                seeds.append(seed)

                grid, (player_x, player_y) = worldgen(seed)
                compared, wrong = compare_tiles(start, grid,
                                                camera(player_x, player_y, WIDTH, HEIGHT),
                                                textures, WIDTH, HEIGHT)
                self.assertGreaterEqual(compared, (WIDTH // 64 - 1) * (HEIGHT // 64 - 1))
                self.assertEqual(wrong, [], "play %d showed the world of seed %d" %
                                 (play + 1, seed))
            self.assertNotEqual(seeds[0], seeds[1], "each Play draws its own seed")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")


if __name__ == "__main__":
    unittest.main()
