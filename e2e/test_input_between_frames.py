"""Input the game must not lose: presses shorter than a frame count. On a 3840x2160 screen
without a graphics card the frame time is measured (from the X server's record of what the game
draws into its window) and each press is held a quarter of it at most, and still a quick click
opens its screen and a short Escape comes back."""

import unittest

import xlib
from recognise import centre, looks_like_menu, menu_buttons
from session import Session

SLOW_SCREEN = (3840, 2160)
# How long a tap holds its key or button down: a quarter of a frame at SLOW_SCREEN, at most
# 10 ms, so that it falls between two frames however fast this machine draws them.
LONGEST_TAP = 0.01


def not_menu(width, height):
    is_menu = looks_like_menu(width, height)
    return lambda image: not is_menu(image)


class TapShorterThanAFrameTest(unittest.TestCase):
    def tap(self, game, press, release, what):
        game.xdotool(press, what, "sleep", "%.3f" % self.hold, release, what)

    def test_quick_click_and_short_escape_count_on_slow_frames(self):
        width, height = SLOW_SCREEN
        with Session(width, height, start_timeout=60) as game:
            game.wait_screen(looks_like_menu(width, height), "tap_menu", timeout=60)
            # A menu left alone draws nothing; a held key has it draw every frame.
            game.xdotool("keydown", "Shift_L")
            try:
                frames, seconds = xlib.frames_drawn(game.server.display, int(game.window), 3.0)
            finally:
                game.xdotool("keyup", "Shift_L")
            self.assertGreater(frames, 1, "the game drew no frames")
            frame_time = seconds / frames
            self.hold = min(LONGEST_TAP, frame_time / 4)
            print("%dx%d: %.0f ms a frame (%.1f frames in %.2f s), taps of %.1f ms" %
                  (width, height, 1000 * frame_time, frames, seconds, 1000 * self.hold))
            # xdotool sleeps in whole milliseconds at best.
            self.assertGreaterEqual(self.hold, 0.001,
                                    "frames too fast for a tap to fall between two of them")
            instruction = menu_buttons(width, height)[2]
            # Every tap must count: a lost one would leave the screen as it was.
            for attempt in range(3):
                game.move(*centre(instruction))
                self.tap(game, "mousedown", "mouseup", 1)
                # A lost tap never shows; building a screen of this size takes seconds.
                game.wait_screen(not_menu(width, height), "tap_click_%d" % attempt,
                                 timeout=30)
                # Out of the way, so that the menu comes back unlit.
                game.move(1, 1)
                self.tap(game, "keydown", "keyup", "Escape")
                game.wait_screen(looks_like_menu(width, height), "tap_escape_%d" % attempt,
                                 timeout=30)
                # A short press returns to the menu; it does not end the game.
                self.assertTrue(game.running(), game.output())


if __name__ == "__main__":
    unittest.main()
