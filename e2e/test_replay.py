"""Every game is kept as a replay. The test wins `--seed 55 --mobs 1` with real keys (one
zombie, hunted as a player would), leaves it, and checks what was kept: the game's
last.replay and the record's replay beside the records, named by `--records`; `--verify`
plays the kept game's logic without a display and finds it the same; under `--timedemo` the
replay ends as the game did, with its last frame (read from the program by the preloaded
libmirelock_last_frame.so) equal, pixel for pixel, to the won game's last screen. A replay
watched (`--replay`, the recorded won game in tests/replays) says "Replay", pauses with P, ends
with the victory as the game did, leaves with Escape and keeps nothing. A replay file cut short
or foreign is named in one line with status 2, and never opens a window."""

import os
import shutil
import subprocess
import tempfile
import unittest

from hunt import LOST_LINES, ONE_ZOMBIE, ONE_ZOMBIE_DIRECTION, VICTORY_LINES, hunt
from image import Image
from project import game_binary
from records import OwnFolders
from recognise import (PAUSED_LINES, centre, in_game, looks_like_menu, menu_buttons,
                       overlay_shows)
from session import Session

WIDTH, HEIGHT = 1024, 768
SEED, MOBS = ONE_ZOMBIE[1], ONE_ZOMBIE[3]
ATTEMPTS = 4
LAST_FRAME_LIBRARY = os.path.abspath(os.path.join(os.path.dirname(game_binary()),
                                                  "libmirelock_last_frame.so"))


def run(*args, env=None):
    return subprocess.run([game_binary(), *args], capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, **(env or {})))


class ReplayTest(unittest.TestCase):
    def win(self, game):
        """Wins the game, playing the world again after a loss; the won game's last screen."""
        for attempt in range(ATTEMPTS):
            won = hunt(game, WIDTH, HEIGHT, ONE_ZOMBIE_DIRECTION, VICTORY_LINES, LOST_LINES, 60)
            if won is not None:
                # After the win the world stands still: this is every later frame too.
                return game.wait_screen(lambda image: image == game.grab(), "replay_won")
            game.save(game.grab(), "replay_lost_%d" % attempt)
            game.press("Return")
            game.wait_screen(in_game(WIDTH, HEIGHT), "replay_again", timeout=10)
        self.fail("the zombie felled the player in every game")

    def test_a_won_game_kept_verified_and_replayed_to_the_same_last_frame(self):
        # Without the effects, whose fall mark fades for seconds after the win, the won game's
        # last screen is still at once.
        with OwnFolders() as folders:
            with Session(WIDTH, HEIGHT, args=ONE_ZOMBIE + ["--effects", "off"],
                         env={"XDG_DATA_HOME": folders.data,
                              "XDG_STATE_HOME": folders.state}) as game:
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "replay_menu")
                game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                game.wait_screen(in_game(WIDTH, HEIGHT), "replay_start", timeout=10)
                last_screen = self.win(game)
                game.back_to_menu("replay_back")
                self.assertEqual(game.exit_by_escape(), 0, game.output())

            # The last game is state, the record's replay data, each where XDG puts it.
            replays = os.path.join(folders.data, "mirelock", "replays")
            last = os.path.join(folders.state, "mirelock", "last.replay")
            record = os.path.join(replays, "world-%s-%s.replay" % (SEED, MOBS))
            self.assertTrue(os.path.isfile(last), os.listdir(folders.state))
            self.assertFalse(os.path.exists(os.path.join(replays, "last.replay")))
            self.assertTrue(os.path.isfile(os.path.join(folders.state, "mirelock",
                                                        "records.lock")))
            self.assertTrue(os.path.isfile(record), "the record keeps its replay")
            listing = run("--records", env={"XDG_DATA_HOME": folders.data})
            self.assertIn("replay " + record, listing.stdout)

            verified = run("--verify", last, record)
            self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)
            self.assertEqual(verified.stdout.splitlines(),
                             ['"%s": same' % last, '"%s": same' % record])

            with tempfile.TemporaryDirectory() as shots:
                frame = os.path.join(shots, "last_frame.png")
                with Session(WIDTH, HEIGHT,
                             args=["--replay", last, "--timedemo", "--effects", "off"],
                             wait_window=False,
                             env={"LD_PRELOAD": LAST_FRAME_LIBRARY,
                                  "MIRELOCK_LAST_FRAME": frame}) as replay:
                    self.assertEqual(replay.wait_exit(120), 0, replay.output())
                    report = replay.output()
                self.assertIn("outcome: same", report)
                self.assertRegex(report, r"frames \d+, seconds [\d.]+, frames a second [\d.]+, "
                                         r"median [\d.]+ ms, 99th percentile [\d.]+ ms, "
                                         r"longest [\d.]+ ms")
                shown = Image.load(frame)
                self.assertTrue(overlay_shows(VICTORY_LINES)(shown), "the replay ends won")
                if shown != last_screen:
                    shutil.copy(frame, os.path.join(os.environ.get("MIRELOCK_SHOTS", shots),
                                                    "replay_timedemo_last.png"))
                self.assertTrue(shown == last_screen,
                                "the timedemo's last frame is the won game's last screen")

    def test_a_replay_watched_shows_replay_pauses_ends_as_it_did_and_keeps_nothing(self):
        def label_shows(image):
            # "Replay · World 55": white letters on a dark band in the top right corner.
            box = (WIDTH - 420, 16, WIDTH - 12, 60)
            return image.count(box, lambda rgb: min(rgb) > 230) > 50 and \
                image.count(box, lambda rgb: rgb == (16, 16, 16)) > 500

        def labelled(image):
            return in_game(WIDTH, HEIGHT)(image) and label_shows(image)

        with OwnFolders() as folders, Session(
                WIDTH, HEIGHT, args=["--replay", os.path.join("tests", "replays", "won.replay")],
                env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
            game.wait_screen(labelled, "watch_label", timeout=10)
            # The pointer inside the window gives it the keyboard (no window manager does).
            game.move(WIDTH // 2, HEIGHT // 2)
            game.key_hold("p", 0.15)
            paused = game.wait_screen(overlay_shows(PAUSED_LINES), "watch_paused", timeout=5)
            self.assertTrue(label_shows(paused), "the replay says so while paused too")
            game.xdotool("sleep", "1")
            self.assertTrue(paused == game.grab(), "nothing moves while paused")
            game.key_hold("p", 0.15)
            won = game.wait_screen(overlay_shows(VICTORY_LINES), "watch_won", timeout=60)
            self.assertTrue(label_shows(won), "the replay says so to its end")
            game.key_tap("Escape")
            self.assertEqual(game.wait_exit(5), 0, game.output())
            data = os.path.join(folders.data, "mirelock")
            self.assertFalse(os.path.exists(os.path.join(data, "records.ini")),
                             "a replay goes into no records")
            self.assertFalse(os.path.exists(os.path.join(data, "replays")),
                             "nor over the last game's replay")
            self.assertFalse(os.path.exists(os.path.join(folders.state, "mirelock")),
                             "nor over the last game's replay")

    def test_an_earlier_versions_last_game_is_carried_over_once(self):
        # An earlier version kept the last game with the records; the game moves it where XDG
        # keeps state, and leaves the records and their replays where they are.
        with OwnFolders() as folders:
            old = os.path.join(folders.data, "mirelock", "replays")
            os.makedirs(old)
            shutil.copy(os.path.join("tests", "replays", "won.replay"),
                        os.path.join(old, "last.replay"))
            shutil.copy(os.path.join("tests", "replays", "won.replay"),
                        os.path.join(old, "world-55-1.replay"))
            open(os.path.join(folders.data, "mirelock", "records.ini.lock"), "w").close()
            with Session(WIDTH, HEIGHT, env={"XDG_DATA_HOME": folders.data,
                                             "XDG_STATE_HOME": folders.state}) as game:
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "carried_menu")
                self.assertEqual(game.exit_by_escape(), 0, game.output())
                self.assertEqual(game.output(), "")
            moved = os.path.join(folders.state, "mirelock", "last.replay")
            with open(moved, "rb") as new, \
                    open(os.path.join("tests", "replays", "won.replay"), "rb") as kept:
                self.assertEqual(new.read(), kept.read(), "nothing lost")
            self.assertEqual(sorted(os.listdir(old)), ["world-55-1.replay"])
            self.assertFalse(os.path.exists(os.path.join(folders.data, "mirelock",
                                                         "records.ini.lock")))

    def test_a_replay_that_cannot_be_played_is_named_without_a_window(self):
        with tempfile.TemporaryDirectory() as folder:
            foreign = os.path.join(folder, "notes.replay")
            with open(foreign, "w") as out:
                out.write("not a replay\n")
            cut = os.path.join(folder, "cut.replay")
            with open(cut, "wb") as out:
                out.write(b"MLREPLAY\x01\x01\x00")
            for path, reason in ((foreign, "not a Mirelock replay"), (cut, "cut short")):
                for args in (["--verify", path], ["--replay", path],
                             ["--replay", path, "--timedemo"]):
                    with Session(WIDTH, HEIGHT, args=args, wait_window=False) as game:
                        status = game.wait_exit(10)
                        output = game.output()
                        windows = game.xdotool("search", "--name", "Mirelock", check=False)
                    self.assertEqual(status, 2, output)
                    self.assertEqual(output.strip().splitlines(),
                                     ['mirelock: "%s": %s' % (path, reason)], args)
                    self.assertEqual(windows.stdout.strip(), "", "no window for %s" % args)


if __name__ == "__main__":
    unittest.main()
