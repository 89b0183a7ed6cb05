"""The Settings screen's Display row applies every mode at once where the window system allows:
the desktop-sized frameless window becomes a framed 1280 x 720 window in the middle of the
screen, then full screen, then the desktop-sized window again, the row saying "applied now"."""

import unittest

from recognise import looks_like_settings
from session import Session
from waiting import wait_until

WIDTH, HEIGHT = 1920, 1080


class DisplayRowTest(unittest.TestCase):
    def test_each_mode_applies_at_once(self):
        with Session(WIDTH, HEIGHT) as game:
            game.wait_screen(lambda image: game.window_geometry() == (0, 0, WIDTH, HEIGHT),
                             timeout=15)
            game.press("Down")
            game.press("Return")
            game.wait_screen(looks_like_settings(WIDTH, HEIGHT), "display_row_settings")
            game.press("Down")
            for geometry in [(320, 180, 1280, 720), (0, 0, WIDTH, HEIGHT),
                             (0, 0, WIDTH, HEIGHT)]:
                game.press("Right")
                self.assertTrue(wait_until(lambda: game.window_geometry() == geometry, 5),
                                "%s, not %s" % (game.window_geometry(), geometry))
            self.assertEqual(game.exit_by_escape(), 0, game.output())


if __name__ == "__main__":
    unittest.main()
