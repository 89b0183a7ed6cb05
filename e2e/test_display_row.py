"""The Settings screen's Display row applies every mode at once where the window system allows:
the desktop-sized frameless window becomes a framed 1280 x 720 window in the middle of the
screen, then full screen, then the desktop-sized window again, the row saying "applied now"."""

import unittest

from recognise import looks_like_settings
from session import Session
from waiting import wait_until

WIDTH, HEIGHT = 1920, 1080
# Settings lights its first row, Sound effects; Music, then Display follow it.
DISPLAY_ROW = 2


class DisplayRowTest(unittest.TestCase):
    def test_each_mode_applies_at_once(self):
        with Session(WIDTH, HEIGHT) as game:
            game.wait_screen(lambda image: game.window_geometry() == (0, 0, WIDTH, HEIGHT),
                             timeout=15)
            game.press("Down")
            game.press("Return")
            settings = game.wait_screen(looks_like_settings(WIDTH, HEIGHT),
                                        "display_row_settings")
            background = settings.pixel(10, 10)
            for _ in range(DISPLAY_ROW):
                game.press("Down")
            game.wait_screen(looks_like_settings(WIDTH, HEIGHT, lit=DISPLAY_ROW),
                             "display_row_lit")
            for step, geometry in enumerate([(320, 180, 1280, 720), (0, 0, WIDTH, HEIGHT),
                                             (0, 0, WIDTH, HEIGHT)]):
                game.press("Right")
                self.assertTrue(wait_until(lambda: game.window_geometry() == geometry, 5),
                                "%s, not %s" % (game.window_geometry(), geometry))
                # The next key waits for the screen drawn in the new window.
                left, top = geometry[0], geometry[1]
                game.wait_screen(lambda image: image.pixel(left + 10, top + 10) == background,
                                 "display_row_%d" % step)
            self.assertEqual(game.exit_by_escape(), 0, game.output())


if __name__ == "__main__":
    unittest.main()
