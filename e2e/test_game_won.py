"""A won game says so: `--seed 55 --mobs 1` places one zombie seven tiles right of the player and
eight up, on open dirt. The test plays it with real keys, as a player would: it finds the
player and the zombie on the screen, walks to bring the zombie into one of the eight lines of
fire and fires along it. Once the zombie has fallen, the victory overlay (seven lines: the full
counter, the time and the player's kills, shots and hits, the world's name, "New record" in the
test's fresh records, "Enter to play again" and "Escape for the menu") stays over the still
world until Enter plays the same world again from its start; a short Escape then returns to
the menu."""

import time
import unittest

from hunt import hunt
from image import changed_share
from recognise import (centre, in_game, looks_like_menu, menu_buttons, mob_sprites,
                       overlay_lines, overlay_shows)
from session import Session

WIDTH, HEIGHT = 1024, 768
SEED, MOBS = "55", "1"
# Where the zombie starts, from the player: `mirelock-worldgen 55`, first mob.
START_DIRECTION = ("d", "w")
VICTORY_LINES = 7
# A lost game's line, its time and the player's kills, shots and hits, the world's name, what
# the loss did to the records if anything, and the two lines of what comes next.
LOST_LINES = (6, 7)
# The share of sampled pixels that may differ between the starts of two games of one world.
SAME_START = 0.02
# Games of the same world played before the test gives up.
ATTEMPTS = 4


class GameWonTest(unittest.TestCase):
    def test_a_won_game_says_so_until_escape(self):
        with Session(WIDTH, HEIGHT, args=[
                                          "--seed", SEED, "--mobs", MOBS]) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "won_menu")
            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            start = game.wait_screen(in_game(WIDTH, HEIGHT), "won_start", timeout=10)
            self.assertEqual(overlay_lines(game.screenshot("won_playing")), [],
                             "no overlay while the game goes on")

            # On a busy machine the zombie may reach the player between two looks at the
            # screen and win: then the same world is played again from the menu.
            won = None
            for attempt in range(ATTEMPTS):
                won = hunt(game, WIDTH, HEIGHT, START_DIRECTION, VICTORY_LINES, LOST_LINES, 60)
                if won is not None:
                    break
                game.save(game.grab(), "won_lost_%d" % attempt)
                game.back_to_menu()
                game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                game.wait_screen(in_game(WIDTH, HEIGHT), "won_again", timeout=10)
            self.assertIsNotNone(won, "the zombie felled the player in every game")
            game.save(won, "won_overlay")
            lines = overlay_lines(won)
            self.assertEqual(len(lines), VICTORY_LINES)
            # The first line, the counter, is as wide as "You won — 1/1 defeated" at the game
            # font's size: 30 pixels a line at least.
            self.assertGreater(lines[0][2] - lines[0][0], 200)
            self.assertEqual(mob_sprites(won), [], "no mob is left")

            # The game waits: the world stands still under the overlay, whatever keys are down.
            game.xdotool("keydown", "d", "keydown", "Up", "sleep", "1.0", "keyup", "d",
                         "keyup", "Up")
            later = game.screenshot("won_later")
            self.assertTrue(overlay_shows(VICTORY_LINES)(later), "the overlay stays")
            self.assertEqual(later, game.grab(), "nothing moves after the win")

            # P (the pause key) after the end: the result stays, nothing pauses it.
            game.press("p")
            time.sleep(0.5)
            self.assertTrue(overlay_shows(VICTORY_LINES)(game.screenshot("won_after_p")),
                            "P after the win keeps the result")

            # Enter: the same world from its start, the zombie back and no words over it.
            game.press("Return")
            game.wait_screen(
                lambda image: in_game(WIDTH, HEIGHT)(image) and overlay_lines(image) == [] and
                changed_share(start, image) < SAME_START, "won_again_start", timeout=10)
            game.back_to_menu("won_back")
            game.key_hold("Escape", 1.0)
            self.assertEqual(game.wait_exit(5), 0, game.output())


if __name__ == "__main__":
    unittest.main()
