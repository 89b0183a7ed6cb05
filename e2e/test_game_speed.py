"""Game time keeps real time in the real game, whether a frame costs less than a tick
(1024x768 here) or more (1920x1080 without a graphics card). Read from the screen: left Shift
held drains the player's stamina at one second of sprint per second of game time, and its bar
(32 pixels for 10 seconds) shortens by 3.2 pixels per second of game time."""

import time
import unittest

from recognise import (GREEN, SPRITE, bar_fill, centre, in_game, looks_like_menu, menu_buttons,
                       player_bars)
from session import Session

STAMINA_PIXELS_PER_SECOND = SPRITE / 10.0
HOLD_SECONDS = 6.0


def drain_rate(points):
    """Least-squares slope of bar length against real time, in pixels per second."""
    count = len(points)
    mean_t = sum(t for t, _ in points) / count
    mean_l = sum(length for _, length in points) / count
    covariance = sum((t - mean_t) * (length - mean_l) for t, length in points)
    variance = sum((t - mean_t) ** 2 for t, _ in points)
    return -covariance / variance


class GameSpeedTest(unittest.TestCase):
    def measure(self, width, height):
        """Game seconds per real second, from the stamina bar while left Shift is held."""
        with Session(width, height) as game:
            game.wait_screen(looks_like_menu(width, height), "speed_menu_%dx%d" % (width, height))
            for attempt in range(3):
                game.click(*centre(menu_buttons(width, height)[0]))
                start = game.wait_screen(in_game(width, height),
                                         "speed_start_%dx%d" % (width, height), timeout=15)
                left, top = player_bars(start)
                stamina_row = top + SPRITE + 4 + 4 + 1
                # Each new bar length is seen first at the poll after the frame that drew it.
                transitions = []
                polls = shown = 0
                with game.server.region_reader() as reader:
                    game.xdotool("keydown", "Shift_L")
                    try:
                        began = time.monotonic()
                        shortest, previous_poll = SPRITE, began
                        while time.monotonic() - began < HOLD_SECONDS:
                            strip = reader.read(left, stamina_row, SPRITE, 1)
                            length = bar_fill(strip, 0, 0, GREEN)
                            now = time.monotonic()
                            polls += 1
                            if length is not None:
                                shown += 1
                                if length < shortest:
                                    transitions.append(((previous_poll + now) / 2, length))
                                    shortest = length
                            previous_poll = now
                            time.sleep(0.005)
                    finally:
                        game.xdotool("keyup", "Shift_L")
                game.screenshot("speed_end_%dx%d" % (width, height))
                # A bar hidden for long (mobs over it, or the player fell) tells too little:
                # another world.
                if shown >= 0.8 * polls:
                    break
                game.back_to_menu()
            self.assertGreaterEqual(shown, 0.8 * polls, "the stamina bar was hidden in every try")
            self.assertEqual(game.exit_by_escape(), 0)
        if len(transitions) < 2:
            return 0.0  # the bar hardly moved: game time stood still
        return drain_rate(transitions) / STAMINA_PIXELS_PER_SECOND

    def test_game_time_keeps_real_time(self):
        for width, height in [(1024, 768), (1920, 1080)]:
            with self.subTest(size="%dx%d" % (width, height)):
                speed = self.measure(width, height)
                print("%dx%d: %.3f game seconds per real second" % (width, height, speed))
                self.assertAlmostEqual(speed, 1.0, delta=0.04)


if __name__ == "__main__":
    unittest.main()
