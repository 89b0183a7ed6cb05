"""Enter plays the same world again: from the pause screen (and, in test_game_won.py, from the
victory). `--seed 1 --mobs 1` places one skeleton 28 tiles from the player, so nothing but the
player moves on the first screens of a game. The test walks away, pauses, presses Enter, and
the new game starts where the first one did: the same world, the same start, with no words
over it. The game left that way counts as a lost one in the records, and Escape still goes to
the menu."""

import os
import unittest

from image import changed_share
from records import OwnFolders, read_records
from recognise import (PAUSED_LINES, centre, in_game, looks_like_menu, menu_buttons,
                       overlay_lines, overlay_shows)
from session import Session

WIDTH, HEIGHT = 1024, 768
SEED, MOBS = 1, 1
# The share of sampled pixels that may differ between the starts of two games of one world:
# the player's sprite and bars stand in the same place, the tiles are the same.
SAME_START = 0.02


class PlayAgainTest(unittest.TestCase):
    def test_enter_on_the_pause_screen_plays_the_same_world_again(self):
        with OwnFolders() as folders, Session(
                WIDTH, HEIGHT, args=["--seed", str(SEED), "--mobs", str(MOBS)],
                env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "again_menu")
            game.xdotool("windowfocus", "--sync", game.window)
            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            start = game.wait_screen(in_game(WIDTH, HEIGHT), "again_start", timeout=10)

            # Walk away, so that the world on the screen moves on.
            game.key_hold("d", 1.0)
            moved = game.screenshot("again_moved")
            self.assertGreater(changed_share(start, moved), 5 * SAME_START, "the player walked")

            game.key_hold("p", 0.15)
            game.wait_screen(overlay_shows(PAUSED_LINES), "again_paused", timeout=5)
            game.press("Return")
            again = game.wait_screen(
                lambda image: in_game(WIDTH, HEIGHT)(image) and overlay_lines(image) == [] and
                changed_share(start, image) < SAME_START, "again_second", timeout=10)
            self.assertFalse(looks_like_menu(WIDTH, HEIGHT)(again))

            # The first game was left before its end: a loss without a kill, which sets no
            # record, but the game is kept as the last one.
            self.assertNotIn((SEED, MOBS), read_records(folders.data))
            self.assertTrue(os.path.exists(os.path.join(folders.state, "mirelock", "last.replay")))

            # The new game goes on (it is not paused) until Escape takes it to the menu.
            game.key_hold("d", 1.0)
            self.assertGreater(changed_share(start, game.screenshot("again_walked")),
                               5 * SAME_START, "the new game is played, not paused")
            game.back_to_menu("again_back")
            self.assertEqual(game.exit_by_escape(), 0, game.output())


if __name__ == "__main__":
    unittest.main()
