"""The game played with a gamepad through its real frame loop: mirelock_display_tests'
GamepadLoop tests, in an Xvfb screen, feed joystick events into the game's event queue (this
machine has no joystick device) and follow what the loop makes of them: a whole game from the
menu through play, pause and its end back to the menu, the Settings screen with a pad button
rebound and kept in the settings file, and a pad pulled out in a game."""

import unittest

from test_tile_drawing import display_tests_binary
from xserver import XServer


class GamepadTest(unittest.TestCase):
    def test_a_whole_game_by_gamepad(self):
        with XServer(1024, 768) as server:
            result = server.run([display_tests_binary(), "--gtest_filter=GamepadLoop*"],
                                timeout=400)
        print(result.stdout[-3000:])
        self.assertEqual(result.returncode, 0, result.stdout[-4000:] + result.stderr[-2000:])
        self.assertIn("[  PASSED  ] 2 tests.", result.stdout)


if __name__ == "__main__":
    unittest.main()
