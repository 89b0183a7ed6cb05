"""P pauses a game and resumes it, and another window taking the focus pauses it too. While
paused the screen stops changing, the words "Paused" and how to go on show in the middle, and
left Shift held does not drain the player's stamina (the bar under the player); after P the
game goes on from where it stood, with no time to catch up."""

import subprocess
import time
import unittest

from recognise import (GREEN, PAUSED_LINES, SPRITE, bar_fill, centre, in_game, looks_like_menu,
                       menu_buttons, overlay_lines, overlay_shows, player_bars)
from session import Session
from waiting import wait_until

WIDTH, HEIGHT = 1024, 768
# One skeleton, 28 tiles from the player (`mirelock-worldgen 1`, first mob): nothing comes
# near enough to cover the player's bars.
ARGS = ["--seed", "1", "--mobs", "1"]


def stamina(image):
    """The length of the player's green stamina bar, or None when the player is not drawn."""
    corner = player_bars(image)
    if corner is None:
        return None
    return bar_fill(image, corner[0], corner[1] + SPRITE + 4 + 4 + 1, GREEN)


def playing(image):
    return player_bars(image) is not None and overlay_lines(image) == []


class GamePauseTest(unittest.TestCase):
    def start(self, game):
        game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "pause_menu")
        # The game's window holds the focus from the start, as under a window manager.
        game.xdotool("windowfocus", "--sync", game.window)
        game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
        game.wait_screen(in_game(WIDTH, HEIGHT), "pause_start", timeout=10)

    def press_p(self, game):
        # Long enough for a frame to see it, short enough to be one press.
        game.key_hold("p", 0.15)

    def test_p_pauses_and_resumes(self):
        with Session(WIDTH, HEIGHT, args=ARGS) as game:
            self.start(game)
            self.press_p(game)
            paused = game.wait_screen(overlay_shows(PAUSED_LINES), "pause_paused", timeout=5)
            full = stamina(paused)
            self.assertIsNotNone(full, "the player is drawn under the words")

            # Three seconds of sprint held: the screen does not change, the bar does not drain.
            game.xdotool("keydown", "Shift_L")
            try:
                time.sleep(1.0)
                first = game.screenshot("pause_held")
                time.sleep(2.0)
                second = game.screenshot("pause_held_later")
                self.assertEqual(first, second, "the screen stops changing while paused")
                self.assertEqual(stamina(second), full, "a pause takes no stamina")

                # P again, Shift still held: the game goes on where it stood.
                self.press_p(game)
                resumed = game.wait_screen(playing, "pause_resumed", timeout=5)
                self.assertGreaterEqual(stamina(resumed), full - 2,
                                        "no catch-up for the paused time (3 s would be 10 px)")
                # 3.2 pixels a second of sprint: waited for until the bar has drained 4.
                def drained_by_four():
                    image = game.grab()
                    now = stamina(image)
                    return image if now is not None and now <= full - 4 else None

                drained = wait_until(drained_by_four, timeout=20)
            finally:
                game.xdotool("keyup", "Shift_L")
            self.assertIsNotNone(drained, "sprint drains the bar again")
            game.save(drained, "pause_sprinting")

            # Escape from a paused game returns to the menu.
            self.press_p(game)
            game.wait_screen(overlay_shows(PAUSED_LINES), "pause_again", timeout=5)
            game.back_to_menu("pause_back")
            self.assertEqual(game.exit_by_escape(), 0, game.output())

    def test_another_window_taking_the_focus_pauses(self):
        with Session(WIDTH, HEIGHT, args=ARGS) as game:
            self.start(game)
            time.sleep(0.5)
            self.assertTrue(playing(game.screenshot("focus_playing")), "the game runs")
            other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "another window"],
                                     env=game.server.env(), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            try:
                found = wait_until(lambda: game.xdotool("search", "--name", "^xmessage$",
                                                        check=False).stdout.split(), 5)
                self.assertTrue(found, "the other window appeared")
                game.xdotool("windowfocus", "--sync", found[0])
                game.wait_screen(overlay_shows(PAUSED_LINES), "focus_paused", timeout=5)
                # Back in the game's window it stays paused until P.
                game.xdotool("windowfocus", "--sync", game.window)
                time.sleep(0.5)
                self.assertTrue(overlay_shows(PAUSED_LINES)(game.screenshot("focus_back")))
                self.press_p(game)
                game.wait_screen(playing, "focus_resumed", timeout=5)
            finally:
                other.terminate()
                other.wait(5)
            self.assertEqual(game.exit_by_escape(), 0, game.output())


if __name__ == "__main__":
    unittest.main()
