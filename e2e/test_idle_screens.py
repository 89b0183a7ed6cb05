"""A screen that stands still waits instead of drawing: the menu left alone and a paused game
send the X server no picture at all, while a held key (whose repeats change a menu), the
pointer over a button and a game being played draw frame after frame."""

import unittest

import xlib
from recognise import PAUSED_LINES, centre, in_game, looks_like_menu, menu_buttons, overlay_shows
from session import Session

WIDTH, HEIGHT = 1024, 768
# Pictures the window may still receive once nothing changes: a change is drawn twice.
AFTER_A_CHANGE = 2
# At 60 ticks a second even a slow frame leaves well over this many pictures in a second.
DRAWING = 5


class IdleScreensTest(unittest.TestCase):
    def frames(self, game, seconds=1.0):
        frames, _ = xlib.frames_drawn(game.server.display, int(game.window), seconds)
        return frames

    def test_still_screens_wait_and_changes_draw(self):
        with Session(WIDTH, HEIGHT) as game:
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

            game.key_hold("p", 0.15)
            game.wait_screen(overlay_shows(PAUSED_LINES), "idle_paused", timeout=5)
            self.assertLessEqual(self.frames(game), AFTER_A_CHANGE, "a paused game draws")


if __name__ == "__main__":
    unittest.main()
