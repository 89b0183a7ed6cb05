"""Music as a player hears it, recorded from a sound device that needs no sound card (OpenAL
Soft's wave writer, see sound.openal_wave_env): the idle menu plays the menu theme at its
volume and music=0 silences it, a game plays the game theme and its pause lowers it within
half a second, the second layer makes the game louder once a zombie has come within sight,
--mute is silent, and a damaged music file is named in one line while the menu still shows."""

import math
import os
import re
import tempfile
import time
import unittest

from project import copy_assets
from recognise import SPRITE, centre, health, in_game, looks_like_menu, menu_buttons
from session import Session
from sound import SILENCE, WaveCapture, openal_wave_env
from waiting import wait_until

WIDTH, HEIGHT = 1024, 768

# The menu theme's loudness in its file (mirelock-gen-music prints it) and the music's gain at
# the default volume: half the file's level at 100 %, 60 % of that by default.
MENU_THEME_RMS_DB = -19.3
DEFAULT_MUSIC_GAIN_DB = 20 * math.log10(0.5 * 0.6)
# How far a recorded second of the theme may be from the whole theme's loudness: its quiet
# and its loud passages.
LOUDNESS_SPREAD_DB = 6
# A pause takes the music to 0.3 of its gain, 10.5 dB down.
PAUSE_DROP_DB = 6

# `mirelock-worldgen 263`: a zombie stands 5 tiles up and 5 to the right of the player, the
# nearest mobs beyond it 11 to 14 tiles away; walking up and right brings it within sight.
ZOMBIE_NEAR_SEED = "263"


def rms_db(capture, start, end):
    """The loudness of frames start to end of the recording, both channels, in dB of full
    scale (-inf for digital silence)."""
    values = capture.samples(start, end, 0) + capture.samples(start, end, 1)
    energy = sum(value * value for value in values) / max(1, len(values))
    return 10 * math.log10(energy) if energy > 0 else float("-inf")


class MusicTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def recording_session(self, args=(), cwd=None, env=None):
        recording = os.path.join(self.folder.name, "played.wav")
        game_env = openal_wave_env(self.folder.name, recording)
        game_env.update(env or {})
        return Session(WIDTH, HEIGHT, env=game_env, args=args, cwd=cwd), WaveCapture(recording)

    def wait_menu(self, game, capture, shot):
        game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), shot)
        self.assertTrue(wait_until(capture.ready, 5), "the device records nothing")

    def record(self, capture, seconds):
        """(start, end) frames of the next seconds of the recording, once written."""
        start = capture.frames()
        end = start + int(seconds * capture.rate)
        self.assertTrue(capture.wait_frames(end, 10 + seconds))
        return start, end

    def test_menu_theme_then_the_game_theme_which_the_pause_lowers(self):
        session, capture = self.recording_session(["--seed", "1"])
        with session as game:
            self.wait_menu(game, capture, "music_menu")
            # The theme starts with the menu and fades in over half a second.
            time.sleep(1.0)
            menu = rms_db(capture, *self.record(capture, 3))
            expected = MENU_THEME_RMS_DB + DEFAULT_MUSIC_GAIN_DB
            print("menu: %.1f dB RMS (the theme at the default volume: %.1f)" % (menu, expected))
            self.assertLess(abs(menu - expected), LOUDNESS_SPREAD_DB)

            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            game.wait_screen(in_game(WIDTH, HEIGHT), "music_game", timeout=10)
            # Standing still where no mob is near: the game theme, alone.
            time.sleep(1.0)
            playing = rms_db(capture, *self.record(capture, 1.5))
            pressed = capture.frames()
            game.press("p")
            self.assertTrue(capture.wait_frames(pressed + 2 * capture.rate, 10))
            paused = rms_db(capture, pressed + capture.rate // 2, pressed + 2 * capture.rate)
            game.press("p")
            time.sleep(1.0)
            resumed = rms_db(capture, *self.record(capture, 1.5))
            print("game: %.1f dB RMS, paused from 0.5 s after the key: %.1f, resumed: %.1f" %
                  (playing, paused, resumed))
            self.assertGreater(playing, -60, "the game plays no music")
            self.assertLess(paused, playing - PAUSE_DROP_DB)
            self.assertGreater(paused, -70, "a pause lowers the music, not stops it")
            self.assertGreater(resumed, paused + PAUSE_DROP_DB)
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")

    def test_the_second_layer_comes_in_once_a_zombie_sees_the_player(self):
        session, capture = self.recording_session(["--seed", ZOMBIE_NEAR_SEED])
        with session as game:
            self.wait_menu(game, capture, "layer_menu")
            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            game.wait_screen(in_game(WIDTH, HEIGHT), "layer_game", timeout=10)
            # Paused, the effects are silent and the music is all there is: first with no mob
            # in sight.
            time.sleep(0.5)
            game.press("p")
            time.sleep(0.6)
            alone = rms_db(capture, *self.record(capture, 2))
            game.press("p")
            # Towards the zombie until it has touched the player (it saw the player before),
            # then the pause again.
            game.xdotool("keydown", "d", "keydown", "w", "sleep", "0.7", "keyup", "w",
                         "keyup", "d")
            game.wait_screen(lambda image: (health(image) or SPRITE) < SPRITE, "layer_touched",
                             timeout=20)
            # The zombie stays at the player's side, seeing it: the layer is in fully by now.
            time.sleep(1.0)
            game.press("p")
            time.sleep(0.6)
            chased = rms_db(capture, *self.record(capture, 2))
            print("paused music with no mob in sight %.1f dB RMS, with a zombie in sight %.1f" %
                  (alone, chased))
            self.assertGreater(chased, alone + 1.5)
            self.assertEqual(game.exit_by_escape(), 0, game.output())

    def test_music_zero_and_mute_are_silent(self):
        config = os.path.join(self.folder.name, "config")
        os.makedirs(os.path.join(config, "mirelock"))
        with open(os.path.join(config, "mirelock", "settings.ini"), "w") as settings:
            settings.write("[sound]\nvolume=100\nmusic=0\n")
        session, capture = self.recording_session(env={"XDG_CONFIG_HOME": config})
        with session as game:
            self.wait_menu(game, capture, "music_zero_menu")
            time.sleep(1.0)
            menu = capture.levels(*self.record(capture, 2))
            self.assertLessEqual(max(menu), SILENCE, "music=0 plays music")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")

        session, capture = self.recording_session(["--mute"])
        with session as game:
            game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None), "mute_menu")
            # Muted, the game opens no sound device at all: nothing is recorded, or silence.
            time.sleep(2.0)
            if capture.ready():
                self.assertLessEqual(max(capture.levels(0), default=0), SILENCE)
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")

    def test_a_damaged_music_file_is_named_and_the_game_plays_without_music(self):
        workdir = os.path.join(self.folder.name, "work")
        os.makedirs(workdir)
        copy_assets(workdir)
        path = os.path.join(workdir, "assets", "music", "game_chase.ogg")
        with open(path, "rb") as original:
            data = bytearray(original.read())
        # One byte changed in the middle: a page whose checksum no longer matches.
        data[len(data) // 2] ^= 0x55
        with open(path, "wb") as damaged:
            damaged.write(bytes(data))
        session, capture = self.recording_session(["--data-dir", workdir])
        with session as game:
            self.wait_menu(game, capture, "music_damaged_menu")
            said = wait_until(lambda: game.output() or None, 5) or ""
            self.assertRegex(said, r'^mirelock: cannot load music "%s": damaged at byte \d+: '
                             r'a page\'s checksum is wrong; playing without music\n$' %
                             re.escape(path))
            time.sleep(1.0)
            menu = capture.levels(*self.record(capture, 2))
            self.assertLessEqual(max(menu), SILENCE, "music plays from a damaged set")
            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            game.wait_screen(in_game(WIDTH, HEIGHT), "music_damaged_game", timeout=10)
            game.back_to_menu("music_damaged_back")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), said)


if __name__ == "__main__":
    unittest.main()
