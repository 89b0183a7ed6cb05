"""The screen saver and a game: with a 5 s timeout, the screen saver comes on over the menu
and over a paused game, but not in 8 s of a game played with no input the X server sees (a
pad, or a player standing still), nor over a replay watched."""

import os
import sys
import time
import unittest

from hunt import ONE_ZOMBIE
from recognise import PAUSED_LINES, centre, in_game, looks_like_menu, menu_buttons, overlay_shows
from session import Session
from waiting import wait_until
from xlib import screen_saver_on

WIDTH, HEIGHT = 1024, 768
TIMEOUT = 5  # seconds without input before the screen saver comes on
IDLE = 8     # seconds without input in a game, well past the timeout


def with_screen_saver(timeout):
    """A command prefix that gives the game's X server a screen saver of this timeout before
    the game starts, as a desktop has one, then runs the game in its place."""
    code = ("import os, sys; sys.path.insert(0, %r); from xlib import set_screen_saver; "
            "set_screen_saver(os.environ['DISPLAY'], %d); os.execv(sys.argv[1], sys.argv[1:])"
            % (os.path.dirname(os.path.abspath(__file__)), timeout))
    return [sys.executable, "-c", code]


class ScreenSaverTest(unittest.TestCase):
    def stays_off(self, game, name, seconds=IDLE):
        """The screen saver stays off for that long without input, the game on screen."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.assertFalse(screen_saver_on(game.server.display),
                             "the screen saver came on over %s" % name)
            time.sleep(0.5)
        self.assertTrue(in_game(WIDTH, HEIGHT)(game.screenshot(name)), name)

    def comes_on(self, game, name):
        self.assertTrue(wait_until(lambda: screen_saver_on(game.server.display),
                                   TIMEOUT + 10, interval=0.25),
                        "the screen saver never came on over %s" % name)

    def test_a_game_keeps_the_screen_saver_off_and_the_menu_and_a_pause_let_it_on(self):
        with Session(WIDTH, HEIGHT, args=ONE_ZOMBIE, prefix=with_screen_saver(TIMEOUT)) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "saver_menu")
            self.comes_on(game, "the menu")

            # The click ends the screen saver as any input does; the game keeps it away.
            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            game.wait_screen(in_game(WIDTH, HEIGHT), "saver_game", timeout=10)
            self.assertFalse(screen_saver_on(game.server.display))
            self.stays_off(game, "saver_game_idle")

            game.key_hold("p", 0.15)
            game.wait_screen(overlay_shows(PAUSED_LINES), "saver_paused", timeout=5)
            self.comes_on(game, "a paused game")

    def test_a_replay_watched_keeps_the_screen_saver_off(self):
        # The replay runs 8 s of game time: the timeout passes well inside it.
        replay = os.path.join("tests", "replays", "won.replay")
        with Session(WIDTH, HEIGHT, args=["--replay", replay],
                     prefix=with_screen_saver(TIMEOUT)) as game:
            game.wait_screen(in_game(WIDTH, HEIGHT), "saver_replay", timeout=10)
            self.stays_off(game, "saver_replay_idle", seconds=TIMEOUT + 1.5)


if __name__ == "__main__":
    unittest.main()
