"""Escape never ends the program by accident: held 0.4 s in a game or on the Instruction screen
(longer than an ordinary press) it goes back to the menu and the program keeps running; a fresh
press begun in the menu ends it."""

import time
import unittest

from recognise import centre, in_game, looks_like_menu, menu_buttons
from session import Session

WIDTH, HEIGHT = 800, 600


class EscapeTest(unittest.TestCase):
    def test_a_held_escape_goes_to_the_menu_and_a_fresh_one_there_ends_the_game(self):
        with Session(WIDTH, HEIGHT, args=["--seed", "1"]) as game:
            buttons = menu_buttons(WIDTH, HEIGHT)
            for index, reached in [(0, in_game(WIDTH, HEIGHT)), (2, None)]:
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT), timeout=10)
                game.click(*centre(buttons[index]))
                if reached:
                    game.wait_screen(reached, "escape_from_%d" % index, timeout=10)
                else:
                    time.sleep(1.0)
                game.key_hold("Escape", 0.4)
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "escape_menu_%d" % index)
                time.sleep(0.5)
                self.assertTrue(game.running(), "a held Escape from screen %d" % index)
            game.key_hold("Escape", 0.1)
            self.assertEqual(game.wait_exit(5), 0, game.output())


if __name__ == "__main__":
    unittest.main()
