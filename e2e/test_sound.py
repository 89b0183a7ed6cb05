"""Sound as a player hears it, recorded from a sound device that needs no sound card (OpenAL
Soft's wave writer, see sound.openal_wave_env): the menu is silent while nothing happens, a
shot is heard within 0.3 s of the arrow key going down, and a game started with no sound at
all says so in one line and plays as before."""

import os
import tempfile
import time
import unittest

from recognise import centre, in_game, looks_like_menu, menu_buttons
from session import Session
from sound import WaveCapture, no_sound_server_env, openal_wave_env
from waiting import wait_until

WIDTH, HEIGHT = 1024, 768

# Quieter than this is silence: a sixteenth of a 16-bit step above nothing.
SILENCE = 2.0 / 32768
# The effects play at half volume from files peaking at 0.7; a shot reaches far beyond this.
AUDIBLE = 0.02
LATENCY = 0.3
NO_SOUND = "mirelock: no sound device found, running without sound\n"


class SoundTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def recording_session(self):
        recording = os.path.join(self.folder.name, "played.wav")
        env = openal_wave_env(self.folder.name, recording)
        return Session(WIDTH, HEIGHT, env=env), WaveCapture(recording)

    def test_menu_is_silent_and_a_shot_is_heard_at_once(self):
        session, capture = self.recording_session()
        with session as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), "sound_menu")
            self.assertTrue(wait_until(capture.ready, 5), "the device records nothing")
            self.assertEqual(game.output(), "")

            # Two seconds of menu with nothing happening: nothing but silence.
            start = capture.frames()
            rate = capture.rate
            self.assertTrue(capture.wait_frames(start + 2 * rate, 10))
            menu = capture.levels(start, start + 2 * rate)
            self.assertLessEqual(max(menu), SILENCE, "the idle menu makes a sound")

            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            game.wait_screen(in_game(WIDTH, HEIGHT), "sound_game", timeout=10)

            # The world may make its own noises (a skeleton that wanders close): a shot is
            # fired only after 0.3 s of quiet, so the sound that follows is the shot's. Every
            # shot must be heard within a second; a busy machine (other programs on its two
            # cores) can delay one beyond 0.3 s, so up to five are fired, and one must be heard
            # within 0.3 s.
            onsets = []
            for attempt in range(40):
                if len(onsets) == 5 or (onsets and min(onsets) <= LATENCY):
                    break
                time.sleep(0.4)
                pressed = capture.frames()
                before = capture.levels(max(0, pressed - int(LATENCY * rate)), pressed)
                if max(before, default=0) > SILENCE:
                    continue
                game.key_hold("Up", 0.1)
                self.assertTrue(capture.wait_frames(pressed + rate, 5))
                after = capture.levels(pressed, pressed + rate)
                loud = [i for i, level in enumerate(after) if level > AUDIBLE]
                self.assertTrue(loud, "no sound within a second of the shot (loudest %.4f)" %
                                max(after))
                onsets.append(loud[0] / rate)
            print("shots heard %s s after the key went down" %
                  ", ".join("%.3f" % onset for onset in onsets))
            self.assertTrue(onsets, "the game never fell quiet to fire into")
            self.assertLessEqual(min(onsets), LATENCY)

            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")

    def test_without_any_sound_the_game_says_so_once_and_plays(self):
        env = no_sound_server_env(self.folder.name)
        with Session(WIDTH, HEIGHT, env=env) as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None),
                            "sound_none_menu")
            self.assertEqual(game.output(), NO_SOUND)

            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            game.wait_screen(in_game(WIDTH, HEIGHT), "sound_none_game", timeout=10)
            for key in ["d", "a", "w", "s"]:
                game.key_hold(key, 0.3)
            # Mobs may have come close enough by now to cover the player's bars: the game
            # screen is enough.
            walked = game.screenshot("sound_none_walked")
            self.assertTrue(game.running())
            self.assertFalse(looks_like_menu(WIDTH, HEIGHT)(walked))
            game.key_hold("Up", 0.5)
            shot = game.screenshot("sound_none_shot")
            self.assertTrue(game.running())
            self.assertFalse(looks_like_menu(WIDTH, HEIGHT)(shot))

            game.back_to_menu("sound_none_back")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), NO_SOUND)


if __name__ == "__main__":
    unittest.main()
