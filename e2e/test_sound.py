"""Sound as a player hears it, recorded from a sound device that needs no sound card (OpenAL
Soft's wave writer, see sound.openal_wave_env), with the music silenced: the menu is silent
while nothing happens, a shot is heard within 0.3 s of the arrow key going down, a zombie's
touch is heard as a pulse of hurt sounds while it costs health, and a game started with no
sound at all says so in one line and plays as before."""

import os
import tempfile
import time
import unittest

from project import asset_path
from recognise import SPRITE, centre, health, in_game, looks_like_menu, menu_buttons
from session import Session
from sound import (SILENCE, WaveCapture, find_effect, no_sound_server_env, openal_wave_env,
                   read_effect)
from waiting import wait_until

WIDTH, HEIGHT = 1024, 768

# The effects play at half volume from files peaking at 0.7; a shot reaches far beyond this.
AUDIBLE = 0.02
LATENCY = 0.3
NO_SOUND = "mirelock: no sound device found, running without sound\n"


# `mirelock-worldgen 263`: the player starts at (43.25, 22.75) in an open field of dirt; the
# nearest mob, a zombie, stands at (48.25, 27.75), up and to the right; three more are 11 to
# 14 tiles away, and so are the nearest skeletons. A zombie sees the player within 5 tiles
# and then chases it; here they come within seconds.
ZOMBIE_NEAR_SEED = "263"
# A recorded sound is the hurt effect when its shape matches the file's this closely (played
# through the game's mixer and the device's, the hurt sound measures 1.000 here; the other
# effects at most 0.37, a mob's hit).
SAME_SHAPE = 0.8


class SoundTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def recording_session(self, args=()):
        recording = os.path.join(self.folder.name, "played.wav")
        env = openal_wave_env(self.folder.name, recording)
        # The effects alone: the music (e2e/test_music.py) is silenced for this run.
        args = ["--music-volume", "0"] + list(args)
        return Session(WIDTH, HEIGHT, env=env, args=args), WaveCapture(recording)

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

    def test_a_zombies_touch_is_heard_as_a_pulse_of_hurt_sounds(self):
        session, capture = self.recording_session(["--seed", ZOMBIE_NEAR_SEED])
        with session as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), "hurt_menu")
            self.assertTrue(wait_until(capture.ready, 5), "the device records nothing")
            rate = capture.rate
            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            game.wait_screen(in_game(WIDTH, HEIGHT), "hurt_game", timeout=10)
            begin = capture.frames()

            # Towards the zombie, up and to the right, until it is within sight; then the
            # player stands still and lets the zombies come. Reading the screen takes a
            # while, so the recording runs from the start of the game to two seconds after the
            # player is seen hurt.
            game.xdotool("keydown", "d", "keydown", "w", "sleep", "0.7", "keyup", "w",
                         "keyup", "d")
            game.wait_screen(lambda image: (health(image) or SPRITE) < SPRITE, "hurt_touched",
                             timeout=20)
            end = capture.frames() + 2 * rate
            self.assertTrue(capture.wait_frames(end, 10))
            game.screenshot("hurt_later")

            hurt = read_effect(asset_path("sounds", "player_hurt.wav"), rate)
            sounds = find_effect(capture, hurt, begin, end)
            print("sounds of the game (s from its start, similarity to the hurt effect): %s" %
                  ", ".join("%.2f %.3f" % sound for sound in sounds))
            heard = [at for at, shape in sounds if shape >= SAME_SHAPE]
            # Twice a second, for two seconds at least.
            self.assertGreaterEqual(len(heard), 3, "the hurt sound is not heard while touched")
            gaps = [b - a for a, b in zip(heard, heard[1:])]
            self.assertGreaterEqual(min(gaps), 0.4, "a pulse, not a buzz: %s" % gaps)

            self.assertEqual(game.exit_by_escape(), 0, game.output())

    def test_without_any_sound_the_game_says_so_once_and_plays(self):
        env = no_sound_server_env(self.folder.name)
        with Session(WIDTH, HEIGHT, env=env) as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None),
                            "sound_none_menu")
            # The sound device is looked for once the menu is on the screen.
            wait_until(lambda: game.output() == NO_SOUND, 5)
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
