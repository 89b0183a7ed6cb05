"""The game played with a gamepad through its real frame loop: mirelock_display_tests'
GamepadLoop tests, in an Xvfb screen, feed joystick events into the game's event queue (this
machine has no joystick device) and follow what the loop makes of them: a whole game from the
menu through play, pause and its end back to the menu, the Settings screen with a pad button
rebound and kept in the settings file, a pad pulled out in a game, the right stick held at 30
degrees firing along that line, and a game won by the stick's aim and a long game by pad, each
kept as a replay whose logic, played again from the file, comes out the same."""

import unittest

from display_tests import run_display_tests


class GamepadTest(unittest.TestCase):
    def test_a_whole_game_by_gamepad(self):
        run_display_tests(self, 1024, 768, "GamepadLoop*", 5, timeout=400)


if __name__ == "__main__":
    unittest.main()
