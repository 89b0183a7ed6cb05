"""Settings kept between runs and the menus by keyboard, each game with its own HOME and
XDG_CONFIG_HOME: a damaged settings file is named in one line, kept aside, and the game plays
with defaults; the keys chosen in the file drive the player; the whole menu is walked with
keys alone."""

import os
import tempfile
import time
import unittest

from image import changed_share
from records import END_LINE, FIRST_LINE
from recognise import (SCREENS, button_look, in_game, looks_like_menu, looks_like_settings,
                       menu_buttons, shows_labels)
from session import Session
from sound import SILENCE, WaveCapture, openal_wave_env
from waiting import wait_until

WIDTH, HEIGHT = 1024, 768

# Allegro 5's key codes number the letters from A = 1.
L_KEY, W_KEY = 12, 23


def screen_predicate(name):
    if name == "settings":
        return looks_like_settings(WIDTH, HEIGHT, lit=0)
    for screen_name, _, labels_of, colours in SCREENS:
        if screen_name == name:
            return shows_labels(labels_of(WIDTH, HEIGHT), colours)
    raise KeyError(name)


# The games that tell a walk by how much of the screen changed draw no effects: a mob's hurt
# would shake the whole picture.
STILL_PICTURE = ("--effects", "off")


class SettingsTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.config_home = os.path.join(folder.name, "config")
        self.settings = os.path.join(self.config_home, "mirelock", "settings.ini")
        self.env = {"XDG_CONFIG_HOME": self.config_home}

    def session(self, *args):
        return Session(WIDTH, HEIGHT, env=self.env, args=args)

    def write_settings(self, text):
        os.makedirs(os.path.dirname(self.settings), exist_ok=True)
        with open(self.settings, "wb") as settings:
            settings.write(text)

    def test_a_damaged_file_is_named_kept_aside_and_the_game_plays_with_defaults(self):
        damaged = b"\x7fELF\x02\x01 this is no settings file\n[keys]\nwalk_up=W\n"
        self.write_settings(damaged)
        with self.session() as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), "settings_bad")
            lines = game.output().splitlines()
            self.assertEqual(len(lines), 1, game.output())
            self.assertIn(self.settings, lines[0])
            self.assertIn(self.settings + ".bad", lines[0])
            with open(self.settings + ".bad", "rb") as kept:
                self.assertEqual(kept.read(), damaged)
            # The defaults stand in the damaged file's place.
            with open(self.settings) as written:
                self.assertIn("walk_up=%d" % W_KEY, written.read())
            self.assertEqual(game.exit_by_escape(), 0)
        # The next start reads the repaired file and has nothing to say.
        with self.session() as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "settings_bad_again")
            self.assertEqual(game.exit_by_escape(), 0)
            self.assertEqual(game.output(), "")

    def open_settings_by_keys(self, game, shot):
        game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), shot + "_menu")
        game.press("Down")
        game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=0), shot + "_play_lit")
        game.press("Down")
        game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=1), shot + "_settings_lit")
        game.press("Return")
        return game.wait_screen(looks_like_settings(WIDTH, HEIGHT, lit=0), shot)

    def loudest_after(self, capture, game, key, seconds=0.8):
        """Taps key and returns the loudest sample recorded in the following seconds."""
        pressed = capture.frames()
        game.press(key)
        self.assertTrue(capture.wait_frames(pressed + int(seconds * capture.rate), 10))
        return max(capture.levels(pressed, pressed + int(seconds * capture.rate)))

    def test_volume_set_by_keyboard_is_heard_at_once_and_kept(self):
        recording = os.path.join(os.path.dirname(self.config_home), "played.wav")
        sound_folder = os.path.join(os.path.dirname(self.config_home), "sound")
        os.makedirs(sound_folder)
        self.env.update(openal_wave_env(sound_folder, recording))
        capture = WaveCapture(recording)
        # The effects alone: no music under the clicks.
        with self.session("--music-volume", "0") as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), "volume_menu")
            self.assertTrue(capture.ready() or capture.wait_frames(1, 5))
            # Each press seen before the next: two taps within one slow frame count once.
            game.press("Down")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=0), "volume_play_lit")
            game.press("Down")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=1), "volume_settings_lit")
            time.sleep(0.5)
            # The click that opens the Settings screen sounds at the full volume.
            full = self.loudest_after(capture, game, "Return")
            game.wait_screen(looks_like_settings(WIDTH, HEIGHT, lit=0), "volume_settings")
            self.assertGreater(full, 0.05)
            heard = {}
            for volume in range(90, -10, -10):
                heard[volume] = self.loudest_after(capture, game, "Left")
            print("click at full volume %.4f; " % full + ", ".join(
                "%d %%: %.4f" % (volume, level) for volume, level in sorted(heard.items())))
            for volume, level in heard.items():
                if volume:
                    self.assertAlmostEqual(level / full, volume / 100.0, delta=0.05, msg=volume)
            self.assertLessEqual(heard[0], SILENCE)
            with open(self.settings) as kept:
                self.assertIn("volume=0", kept.read())
            self.assertEqual(game.exit_by_escape(), 0, game.output())
        # Started again, the volume is still 0: the click that opens Settings is silent.
        with self.session("--music-volume", "0") as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), "volume_again")
            game.press("Down")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=0), "volume_again_play_lit")
            game.press("Down")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=1), "volume_again_lit")
            time.sleep(0.5)
            start = capture.frames()
            self.assertLessEqual(self.loudest_after(capture, game, "Return"), SILENCE)
            self.assertGreater(capture.frames(), start)
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")

    def walks_right_with_l(self, game, shot):
        """Plays worlds from the lit Play button until one lets the player walk right; there
        L walks and D does not. Fails when no world of eight does."""
        for attempt in range(8):
            game.press("Return")
            start = game.wait_screen(in_game(WIDTH, HEIGHT), shot + "_game", timeout=10)
            game.key_hold("l", 1.0)
            # A slow machine draws the last walking frames after the key is up.
            time.sleep(0.5)
            walked = game.screenshot(shot + "_after_l")
            if changed_share(start, walked) > 0.5:
                game.key_hold("d", 1.0)
                still = game.screenshot(shot + "_after_d")
                self.assertLess(changed_share(walked, still), 0.5,
                                "D walks though walking right is on L")
                game.back_to_menu(shot + "_back")
                return
            game.back_to_menu(shot + "_menu_again")
        self.fail("in none of 8 worlds did L walk the player")

    def test_walk_right_rebound_on_the_settings_screen_and_kept(self):
        with self.session(*STILL_PICTURE) as game:
            self.open_settings_by_keys(game, "rebind_settings")
            # Down from the effects' volume: the music's, the display, the number of mobs, the
            # scale, the effects, then the keys.
            for row in [1, 2, 3, 4, 5, 6, 7, 8, 9]:
                game.press("Down")
                game.wait_screen(looks_like_settings(WIDTH, HEIGHT, lit=row), "rebind_row")
            game.press("Return")
            time.sleep(0.3)
            game.press("l")
            self.assertTrue(wait_until(lambda: "walk_right=%d" % L_KEY in self.read_settings(),
                                       5), self.read_settings())
            game.back_to_menu("rebind_menu")
            game.press("Up")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=0), "rebind_play_lit")
            self.walks_right_with_l(game, "rebind")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
        with self.session(*STILL_PICTURE) as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), "rebind_again")
            game.press("Down")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=0), "rebind_again_lit")
            self.walks_right_with_l(game, "rebind_again")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")

    def read_settings(self):
        try:
            with open(self.settings) as settings:
                return settings.read()
        except FileNotFoundError:
            return ""

    def test_the_effects_row_goes_round_and_is_kept(self):
        with self.session() as game:
            self.open_settings_by_keys(game, "effects_settings")
            # Down from the effects' volume: the music's, the display, the number of mobs, the
            # scale, the effects.
            for row in [1, 2, 3, 4, 5]:
                game.press("Down")
                game.wait_screen(looks_like_settings(WIDTH, HEIGHT, lit=row), "effects_row")
            for mode in ("calm", "off", "full"):
                game.press("Right")
                self.assertTrue(wait_until(lambda: "effects=" + mode in self.read_settings(), 5),
                                self.read_settings())
            game.back_to_menu("effects_menu")
            self.assertEqual(game.exit_by_escape(), 0, game.output())

    def test_walk_right_on_another_key_in_the_file_walks(self):
        self.write_settings((FIRST_LINE + "[keys]\nwalk_right=%d\n" % L_KEY + END_LINE).encode())
        with self.session(*STILL_PICTURE) as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), "rebound_menu")
            game.press("Down")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=0), "rebound_play_lit")
            self.walks_right_with_l(game, "rebound")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")

    def test_the_whole_menu_walked_with_keys_alone(self):
        with self.session() as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), "keys_menu")
            # The first key lights Play: the pointer's highlight, and a white frame that makes
            # it stand out from its neighbours.
            game.press("Down")
            play_lit = game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=0),
                                        "keys_play_lit")
            buttons = menu_buttons(WIDTH, HEIGHT)
            self.assertEqual([button_look(play_lit, b) for b in buttons],
                             ["marked"] + ["plain"] * 4)
            game.press("Return")
            game.wait_screen(in_game(WIDTH, HEIGHT), "keys_game", timeout=10)
            game.back_to_menu("keys_back_from_game")
            # Settings, Instruction and Author in turn, each by Down and Enter, and the menu
            # comes back with the screen's button lit; the walk keys step too.
            for index, name, step in [(1, "settings", "Down"), (2, "instruction", "s"),
                                      (3, "author", "Down")]:
                game.press(step)
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=index),
                                 "keys_%s_lit" % name)
                game.press("space" if name == "instruction" else "Return")
                game.wait_screen(screen_predicate(name), "keys_%s" % name)
                game.back_to_menu("keys_back_from_%s" % name)
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=index),
                                 "keys_%s_lit_again" % name)
            game.press("Down")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=4), "keys_exit_lit")
            # Up wraps round from the top; the pointer, moved, takes the highlight back.
            game.press("w")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=3), "keys_up")
            left, top, width, height = menu_buttons(WIDTH, HEIGHT)[1]
            pointer_lit = game.move_until(left + 20, top + 20,
                                          looks_like_menu(WIDTH, HEIGHT, hovered=1),
                                          "keys_pointer_back")
            # The pointer's light is drawn as it always was: no frame.
            self.assertEqual(button_look(pointer_lit, buttons[1]), "lit")
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), "keys_no_lit")
            game.press("Up")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=4), "keys_up_wraps")
            game.press("Return")
            self.assertEqual(game.wait_exit(5), 0, game.output())


if __name__ == "__main__":
    unittest.main()
