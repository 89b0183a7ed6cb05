"""A lost game says so, at 1024x768: the player walks onto lava and stays there until it has
burnt away its health; from then on white lines are drawn centred over the game, frame after
frame (the loss with both counts, the world's name, what the loss did to the records if
anything, "Enter to play again" and "Escape for the menu"), until a short Escape returns to the
menu."""

import time
import unittest

import PIL.ImageFont

from project import asset_path
from recognise import WHITE, centre, health, in_game, looks_like_menu, menu_buttons, overlay_lines
from session import Session
from waiting import wait_until

WIDTH, HEIGHT = 1024, 768

# `mirelock-worldgen 168`: the player starts on dirt at (28.25, 23.75), with lava in the four
# tiles below its tile.
LAVA_BELOW_SEED = "168"


def message_band(image):
    return (WIDTH // 8, HEIGHT // 2 - 30, WIDTH - WIDTH // 8, HEIGHT // 2 + 30)


# The loss's line, its time with the player's kills, its shots and hits, the world's name, the
# record when there is one, and the two lines of how to go on.
LOST_LINES = (6, 7)


def lost_message(image):
    """(left, right) of the first of the lost game's centred lines, the loss with both counts,
    as wide as such a line of text; or None."""
    lines = overlay_lines(image)
    if len(lines) not in LOST_LINES:
        return None
    left, _, right, _ = lines[0]
    if abs((left + right) / 2 - WIDTH / 2) > 6 or right - left < WIDTH // 3:
        return None
    return left, right


def text_width(text):
    """The width of a line in the game's font, as another renderer draws it."""
    font = PIL.ImageFont.truetype(asset_path("fonts", "ALGER.TTF"), 30)
    left, _, right, _ = font.getbbox(text)
    return right - left


class GameLostTest(unittest.TestCase):
    def walk_onto_lava(self, game):
        """Plays the seeded world, in which lava begins right below the player's starting tile
        and runs on for four tiles; walks down onto it and returns once the player's health
        is burning away."""
        game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
        game.wait_screen(in_game(WIDTH, HEIGHT), "lost_start", timeout=10)
        # Half a tile takes the centre of the box over the edge; lava slows a walker to a
        # quarter of its speed, so a short hold ends well inside the lava.
        game.key_hold("s", 0.7)
        # Lava burns 6 health a second, 2 pixels of the bar a second: waited for as it happens,
        # for no longer than the burn takes, however slow the frames.
        before = health(game.screenshot("lost_on_lava"))
        self.assertIsNotNone(before, "the player is drawn on the lava")

        def burnt():
            image = game.grab()
            now = health(image)
            return image if now is not None and now <= before - 2 else None

        burning = wait_until(burnt, timeout=20)
        self.assertIsNotNone(burning, "the player's health burns away on the lava")
        game.save(burning, "lost_burning")

    def test_a_lost_game_says_so_until_escape(self):
        with Session(WIDTH, HEIGHT, args=["--seed", LAVA_BELOW_SEED]) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "lost_menu")
            self.walk_onto_lava(game)
            alive = game.screenshot("lost_alive")
            self.assertIsNone(lost_message(alive), "the line shows before the player fell")
            self.assertLess(alive.count_colour(message_band(alive), WHITE), 50)

            # 100 health at 6 a second on lava, mobs may help: well within a minute.
            game.wait_screen(lost_message, "lost_message", timeout=60)
            self.assertIsNone(health(game.screenshot("lost_no_player")),
                              "the fallen player is no longer drawn")
            time.sleep(1)
            later = game.screenshot("lost_message_later")
            self.assertIsNotNone(lost_message(later), "the line stays while the game goes on")
            # As a win says it: the time survived with the player's kills, then its shots and
            # hits (the player never fired), each line as wide as its text beside "Enter to
            # play again", whatever the lines' shrinking.
            lines = overlay_lines(later)
            widths = [right - left + 1 for left, _, right, _ in lines]
            enter = text_width("Enter to play again")
            for line, text in ((1, "Time 0:00.0 \u00b7 your kills 0"),
                               (2, "Shots 0 \u00b7 hits 0")):
                self.assertAlmostEqual(widths[line] / widths[-2], text_width(text) / enter,
                                       delta=0.05, msg=text)

            menu = game.back_to_menu("lost_back")
            self.assertEqual(menu.count_colour(message_band(menu), WHITE), 0)
            self.assertEqual(game.exit_by_escape(), 0, game.output())


if __name__ == "__main__":
    unittest.main()
