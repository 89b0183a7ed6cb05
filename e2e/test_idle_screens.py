"""A screen that stands still waits instead of drawing: the menu left alone and a paused game
send the X server no picture at all, while a held key (whose repeats change a menu), the
pointer over a button and a game being played draw frame after frame. A pause left alone
leaves the game no time to catch up: the stamina bar refills no faster after it."""

import time
import unittest

import xlib
from recognise import (GREEN, PAUSED_LINES, SPRITE, bar_fill, centre, in_game, looks_like_menu,
                       menu_buttons, overlay_lines, overlay_shows, player_bars)
from session import Session
from waiting import wait_until

WIDTH, HEIGHT = 1024, 768
# Pictures the window may still receive once nothing changes: a change is drawn twice.
AFTER_A_CHANGE = 2
# At 60 ticks a second even a slow frame leaves well over this many pictures in a second.
DRAWING = 5
# One skeleton far from the player (`mirelock-worldgen 1`): nothing covers the player's bars.
ARGS = ["--seed", "1", "--mobs", "1"]
# Stamina refills at 1.6 pixels of the bar a second; the pause below lasts 3 s, which caught
# up at once would refill some 5 pixels in the first frame after it.
IDLE_PAUSE = 3.0
CATCH_UP_LIMIT = 2


def stamina(image):
    """The length of the player's green stamina bar, or None when the player is not drawn."""
    corner = player_bars(image)
    if corner is None:
        return None
    return bar_fill(image, corner[0], corner[1] + SPRITE + 4 + 4 + 1, GREEN)


class IdleScreensTest(unittest.TestCase):
    def frames(self, game, seconds=1.0):
        frames, _ = xlib.frames_drawn(game.server.display, int(game.window), seconds)
        return frames

    def test_still_screens_wait_and_changes_draw(self):
        with Session(WIDTH, HEIGHT, args=ARGS) as game:
            game.move(5, 5)
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=None), "idle_menu")
            self.assertLessEqual(self.frames(game), AFTER_A_CHANGE, "the idle menu draws")

            game.xdotool("keydown", "Shift_L")
            try:
                self.assertGreaterEqual(self.frames(game), DRAWING, "a held key draws")
            finally:
                game.xdotool("keyup", "Shift_L")

            # The pointer over Play lights it: the change is drawn, then the menu waits again.
            play = menu_buttons(WIDTH, HEIGHT)[0]
            game.move(*centre(play))
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=0), "idle_menu_lit")
            self.assertLessEqual(self.frames(game), AFTER_A_CHANGE, "the lit menu draws on")

            game.click(*centre(play))
            game.wait_screen(in_game(WIDTH, HEIGHT), "idle_game", timeout=10)
            self.assertGreaterEqual(self.frames(game), DRAWING, "a game draws every frame")

            # Sprint drains the bar a little, then the game is paused with no key held.
            game.key_hold("Shift_L", 2.0)
            game.key_hold("p", 0.15)
            paused = game.wait_screen(overlay_shows(PAUSED_LINES), "idle_paused", timeout=5)
            before = stamina(paused)
            self.assertIsNotNone(before, "the player is drawn under the words")
            self.assertLessEqual(self.frames(game, IDLE_PAUSE), AFTER_A_CHANGE,
                                 "a paused game draws")

            game.key_hold("p", 0.15)
            resumed = wait_until(lambda: (lambda image: image if overlay_lines(image) == []
                                          else None)(game.grab()), timeout=5)
            self.assertIsNotNone(resumed, "P resumes the game")
            game.save(resumed, "idle_resumed")
            self.assertLessEqual(stamina(resumed), before + CATCH_UP_LIMIT,
                                 "no catch-up for the paused time")


if __name__ == "__main__":
    unittest.main()
