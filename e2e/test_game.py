"""A game from the menu, at 1024x768: Play hides the cursor and shows the world with the kill
counter and the player centred; walking moves the world under the player; a short Escape
returns to the menu; Play again builds another world."""

import unittest

from image import changed_share
from recognise import (SPRITE, centre, in_game, looks_like_menu, menu_buttons, player_bars,
                       player_drawn_at, tile_textures, tiles_around_player)
from session import Session

WIDTH, HEIGHT = 1024, 768
# Where the player's sprite stands while the camera follows it.
CENTRE_X, CENTRE_Y = (WIDTH - SPRITE) // 2, (HEIGHT - SPRITE) // 2


def black_pixels(image, box):
    return image.count(box, lambda colour: colour == (0, 0, 0))


class GameTest(unittest.TestCase):
    def play(self, game, name):
        play_button = menu_buttons(WIDTH, HEIGHT)[0]
        game.click(*centre(play_button))
        return game.wait_screen(in_game(WIDTH, HEIGHT), name, timeout=10)

    def check_counter(self, image):
        """The kill counter "0/50", black, with its top-left corner at (20, 20)."""
        counter = (20, 20, 100, 40)
        self.assertGreater(black_pixels(image, counter), 40)
        self.assertEqual(black_pixels(image, (0, 0, 20, 20)), 0)
        self.assertEqual(black_pixels(image, (WIDTH - 100, 20, 100, 40)), 0)

    def walk(self, game, start):
        """Holds each walking key in turn until one scrolls the world (a key whose way is
        blocked moves nothing); returns the screenshot after it, or None."""
        before = start
        for key in ["d", "a", "w", "s"]:
            game.key_hold(key, 1.0)
            after = game.screenshot("game_after_%s" % key)
            self.assertTrue(game.running())
            if changed_share(before, after) > 0.5:
                return after
            before = after
        return None

    def test_a_game_from_the_menu_and_back(self):
        with Session(WIDTH, HEIGHT) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "game_menu_before")
            self.assertTrue(game.cursor_visible())

            # Worlds are random; play until one starts with the camera following the player
            # and walks on with the camera following (near the world's edges the camera is
            # held and the sprite is off centre; a start close to an edge walks up to it).
            for attempt in range(12):
                start = self.play(game, "game_start_%dx%d" % (WIDTH, HEIGHT))
                self.assertTrue(game.wait_cursor(False), "the cursor is hidden in a game")
                if player_bars(start) == (CENTRE_X, CENTRE_Y):
                    self.check_counter(start)
                    # Walking scrolls the world while the player stays centred.
                    after = self.walk(game, start)
                    self.assertIsNotNone(after, "no walking key moved the world")
                    # A mob may stand against the player by now and cover its bars: the sprite
                    # tells.
                    if player_drawn_at(after, CENTRE_X, CENTRE_Y):
                        break
                game.back_to_menu("game_menu_again")
            else:
                self.fail("in none of 12 worlds did the player start centred and stay centred "
                          "while walking")

            game.back_to_menu("game_back_to_menu")
            self.assertTrue(game.wait_cursor(True), "the menu shows the cursor again")

            # Play builds a new world: the tiles around the player differ somewhere. Two worlds
            # may both start in the middle of one large lake and look alike, so a view that
            # tells nothing apart leads to one more world, compared with the one before it.
            textures = tile_textures()
            before = tiles_around_player(start, textures)
            for attempt in range(4):
                again = self.play(game, "game_world_%d" % (attempt + 2))
                after = tiles_around_player(again, textures)
                if any(after[cell] != kind for cell, kind in before.items() if cell in after):
                    break
                before = after
                game.back_to_menu("game_menu_again")
            else:
                self.fail("four Plays in a row showed the same tiles around the player")

            self.assertEqual(game.exit_by_escape(), 0)


if __name__ == "__main__":
    unittest.main()
