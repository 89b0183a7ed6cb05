"""Every result is kept: a won game sets the record of its world, which the next run shows; the
records survive restarts, --records prints them, and a damaged records file is kept aside while
the game plays on.

Each test gives the game its own HOME and XDG_DATA_HOME in a temporary folder."""

import math
import os
import time
import unittest

from project import run_game
from records import END_LINE, FIRST_LINE, OwnFolders, read_records, records_file
from recognise import PINK, WHITE, centre, in_game, looks_like_menu, menu_buttons, runs_of_rows
from session import Session

WIDTH, HEIGHT = 1024, 768


class RecordsCommandTest(unittest.TestCase):
    def test_records_prints_what_is_kept(self):
        with OwnFolders() as folders:
            empty = run_game(["--records"], env=folders.env())
            self.assertEqual(empty.returncode, 0, empty.stderr)
            self.assertEqual(empty.stderr, "")
            self.assertIn("Records in %s\n" % records_file(folders.data), empty.stdout)
            self.assertIn("No records yet", empty.stdout)

            os.makedirs(os.path.dirname(records_file(folders.data)), exist_ok=True)
            with open(records_file(folders.data), "w") as ini:
                ini.write(FIRST_LINE + "[overall]\nfastest_victory = 83.44\nfastest_victory_world = 7 50\n"
                          "[world 7 50]\nfastest_victory = 83.44\nplayed = 1\n" + END_LINE)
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
            with Session(WIDTH, HEIGHT, env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "records_damaged_menu", timeout=20)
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
            # The game left had no kill: it sets no record, and the fresh file holds none.
            self.assertEqual(read_records(folders.data), {})


class ClosedGameTest(unittest.TestCase):
    def test_a_game_closed_by_the_close_button_is_recorded_like_one_left_with_escape(self):
        with OwnFolders() as folders:
            args = ["--seed", "21", "--mobs", "2"]
            with Session(WIDTH, HEIGHT, args=args, env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "closed_menu", timeout=20)
                game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                game.wait_screen(in_game(WIDTH, HEIGHT), "closed_game", timeout=10)
                game.request_close()
                self.assertEqual(game.wait_exit(10), 0, game.output())
                self.assertEqual(game.output(), "")
            # Kept as a game left: without a kill it sets no record, and it is the last game.
            self.assertNotIn((21, 2), read_records(folders.data))
            self.assertTrue(os.path.exists(os.path.join(folders.state, "mirelock", "last.replay")))


# World 55 with one mob: a zombie seven tiles right of the player and eight up, on open dirt.
# It wanders until the player comes near; the arrow at the screen's edge shows where it went.
SHORT_SEED, SHORT_MOBS = 55, 1


def text_lines(image):
    """[(top, bottom, width)] of the lines of white text across the middle of the screen, top
    to bottom: rows holding white pixels, split where five rows or more hold none (a
    descender's tip may stand a few rows below its line)."""
    left, right = WIDTH // 10, WIDTH - WIDTH // 10
    rows = [y for y in range(HEIGHT) if image.count_colour((left, y, right, y + 1), WHITE) >= 2]
    lines = []
    for group in runs_of_rows(rows, 5):
        box = (left, group[0], right, group[-1] + 1)
        xs = [x for x, _, colour in image.pixels(box) if colour == WHITE]
        lines.append((group[0], group[-1] + 1, max(xs) - min(xs)))
    return lines


def won(image):
    """A victory says seven lines: the counter, the time, the aim, the world, the record and
    the two of how to go on."""
    return len(text_lines(image)) == 7


def lost(image):
    """A lost game says its line, the world's name, the record when there is one, and the two
    lines of how to go on."""
    lines = text_lines(image)
    return len(lines) in (4, 5) and lines[0][2] > WIDTH // 3


class VictoryRecordTest(unittest.TestCase):
    def play(self, game, name):
        """Plays world SHORT_SEED with its one zombie as a player would: walks the way the
        arrow at the screen's edge points while it shows, and once the zombie is near (no
        arrow: it is on the screen, and it comes for the player) fires round about. Returns the
        screenshot of the victory, or None when the player fell."""
        game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
        game.wait_screen(in_game(WIDTH, HEIGHT), name + "_start", timeout=10)
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline:
            image = game.grab()
            if won(image):
                game.save(image, name + "_won")
                return image
            if lost(image):
                game.save(image, name + "_lost")
                return None
            arrow = [(x, y) for x, y, colour in image.pixels((0, 0, WIDTH, HEIGHT), step=2)
                     if colour == PINK]
            if arrow:
                dx = sum(x for x, _ in arrow) / len(arrow) - WIDTH / 2
                dy = sum(y for _, y in arrow) / len(arrow) - HEIGHT / 2
                if abs(dx) > abs(dy):
                    game.key_hold("d" if dx > 0 else "a", 0.5)
                else:
                    game.key_hold("s" if dy > 0 else "w", 0.5)
                continue
            for key in ("Up", "Right", "Down", "Left"):
                game.key_hold(key, 0.3)
        game.screenshot(name + "_no_end")
        self.fail("the game did not end within 90 s; see %s_no_end.png" % name)

    def test_a_won_game_sets_the_record_that_the_next_run_shows(self):
        with OwnFolders() as folders:
            args = ["--seed", str(SHORT_SEED), "--mobs", str(SHORT_MOBS)]
            with Session(WIDTH, HEIGHT, args=args, env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "victory_menu", timeout=20)
                # The zombie may win a game; the player tries again, as a player would.
                for attempt in range(3):
                    victory = self.play(game, "victory_%d" % attempt)
                    game.back_to_menu("victory_back_%d" % attempt)
                    if victory is not None:
                        break
                self.assertIsNotNone(victory, "three games lost to the zombie")
                self.assertEqual(game.exit_by_escape(), 0, game.output())
            lines = text_lines(victory)
            # The world's name, then "New record", narrower than "Record to beat: 0:25.3".
            self.assertLess(lines[4][2], lines[1][2] * 0.7, lines)
            record = read_records(folders.data)[(SHORT_SEED, SHORT_MOBS)]
            fastest = float(record["fastest_victory"])
            self.assertGreater(fastest, 0)

            # The next run of the program shows the time to beat.
            listed = run_game(["--records"], env=folders.env())
            self.assertEqual(listed.returncode, 0, listed.stderr)
            tenths = math.floor(fastest * 10 + 0.5)
            shown = "%d:%02d.%d" % (tenths // 600, tenths // 10 % 60, tenths % 10)
            self.assertIn("In world %d, 1 mob: fastest victory %s" % (SHORT_SEED, shown),
                          listed.stdout)


if __name__ == "__main__":
    unittest.main()
