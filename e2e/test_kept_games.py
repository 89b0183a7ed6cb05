"""No signal, end screen, lock, link or output loses a game, a result or a verdict. SIGTERM,
SIGINT and SIGHUP during a game (in play or paused) and on its end screen close the game as the
window's close button does: exit 0 with its replay kept (left without a kill, it sets no
record, as under the close button). A won game's replay is kept the moment the game ends,
beside its record. A records lock held by another process does not hold up a won game's end,
and its result is written once the lock is free. A records file linked to a character device
of the test's own (made with mknod) is left alone, and a replay linked to a null device keeps
nothing there. The replay reader refuses steps and games longer than the recorder keeps; a
replay of no frames that claims an outcome is judged the same way by --verify and --replay
--timedemo; lost standard output fails with one line; and --verify quotes every file name."""

import fcntl
import os
import shutil
import signal
import stat
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

from hunt import LOST_LINES, ONE_ZOMBIE, ONE_ZOMBIE_DIRECTION, VICTORY_LINES, hunt
from project import game_binary, run_game, without_display
from recognise import centre, in_game, looks_like_menu, menu_buttons
from records import OwnFolders, read_records
from session import Session

WIDTH, HEIGHT = 1024, 768
# `mirelock-worldgen 168`: lava begins right below the player's starting tile.
LAVA_BELOW_SEED = 168
# A won game sets a record: one zombie to hunt.
ONE_ZOMBIE_WORLD = (int(ONE_ZOMBIE[1]), int(ONE_ZOMBIE[3]))
ATTEMPTS = 4
KEPT_REPLAY = os.path.join("tests", "replays", "won.replay")


def replay_folder(data):
    return os.path.join(data, "mirelock", "replays")


def varint(value):
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def replay_bytes(steps, outcome=0, seed=1, mobs=1):
    """A replay file as the format has it: the frames' time steps (each its own record, no
    actions), no checkpoints, and an end record claiming outcome (0 left, 1 won, 2 lost)."""
    out = bytearray(b"MLREPLAY")
    out += bytes([1]) + struct.pack("<H", 1) + bytes([5]) + b"1.0.0"
    out += struct.pack("<IBHH", seed, mobs, 1024, 768)
    for step in steps:
        out += bytes([0x80]) + varint(step)
    out += bytes([0xFF]) + varint(len(steps)) + bytes([outcome]) + struct.pack("<Q", 0)
    out += bytes([0])
    out += struct.pack("<I", zlib.crc32(bytes(out)))
    return bytes(out)


class KeptGamesTest(unittest.TestCase):
    def start_game(self, game):
        game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "kept_menu")
        game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
        game.wait_screen(in_game(WIDTH, HEIGHT), "kept_game", timeout=10)

    def win(self, game, name):
        """Hunts the one zombie until the game is won, playing the world again after a loss
        (a loss without a kill sets no record); the screenshot of the victory."""
        for attempt in range(ATTEMPTS):
            won = hunt(game, WIDTH, HEIGHT, ONE_ZOMBIE_DIRECTION, VICTORY_LINES, LOST_LINES, 60)
            if won is not None:
                return won
            game.save(game.grab(), "%s_lost_%d" % (name, attempt))
            game.press("Return")
            game.wait_screen(in_game(WIDTH, HEIGHT), "%s_again_%d" % (name, attempt),
                             timeout=10)
        self.fail("the zombie felled the player in every game")

    def verify(self, *paths):
        verified = run_game(["--verify", *paths], env=without_display(), timeout=120)
        self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)
        return verified.stdout

    def test_each_signal_during_a_game_keeps_it_and_ends_with_status_0(self):
        for number, paused in ((signal.SIGTERM, False), (signal.SIGINT, False),
                               (signal.SIGHUP, True)):
            with self.subTest(signal=number.name, paused=paused), OwnFolders() as folders:
                with Session(WIDTH, HEIGHT, args=["--seed", str(LAVA_BELOW_SEED)],
                             env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
                    self.start_game(game)
                    game.key_hold("d", 0.5)
                    if paused:
                        game.press("p")
                        time.sleep(0.5)
                    game.game.send_signal(number)
                    status = game.wait_exit(10)
                    output = game.output()
                self.assertEqual(status, 0, output)
                last = os.path.join(folders.state, "mirelock", "last.replay")
                self.assertTrue(os.path.exists(last), output)
                self.assertEqual(self.verify(last).strip(), '"%s": same' % last)
                # Kept as a game left: without a kill it sets no record.
                self.assertNotIn((LAVA_BELOW_SEED, 50), read_records(folders.data))

    def test_an_ended_game_is_kept_at_once_and_a_signal_on_its_end_screen_keeps_it(self):
        with OwnFolders() as folders:
            with Session(WIDTH, HEIGHT, args=ONE_ZOMBIE,
                         env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
                self.start_game(game)
                self.win(game, "kept_won")
                replays = replay_folder(folders.data)
                last = os.path.join(folders.state, "mirelock", "last.replay")
                record = os.path.join(replays, "world-%d-%d.replay" % ONE_ZOMBIE_WORLD)
                # Still on the end screen: the replay is on disk beside the record.
                self.assertTrue(os.path.exists(last), game.output())
                self.assertTrue(os.path.exists(record), game.output())
                self.assertIn(ONE_ZOMBIE_WORLD, read_records(folders.data))
                with open(last, "rb") as kept:
                    ended = kept.read()
                time.sleep(1)
                game.game.send_signal(signal.SIGTERM)
                status = game.wait_exit(10)
                output = game.output()
            self.assertEqual(status, 0, output)
            with open(last, "rb") as kept:
                self.assertEqual(kept.read(), ended, "the end screen adds nothing to the game")
            self.assertEqual(self.verify(last, record).splitlines(),
                             ['"%s": same' % last, '"%s": same' % record])

    def test_a_held_records_lock_does_not_hold_up_the_game_and_the_result_is_kept(self):
        with OwnFolders() as folders:
            lock_path = os.path.join(folders.state, "mirelock", "records.lock")
            os.makedirs(os.path.dirname(lock_path))
            with open(lock_path, "w") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                with Session(WIDTH, HEIGHT, args=ONE_ZOMBIE,
                             env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
                    self.start_game(game)
                    # Won and back to the menu while the lock is held: the menu comes, not a
                    # freeze.
                    self.win(game, "kept_lock_won")
                    game.back_to_menu("kept_menu_after_lock")
                    said = game.output()
                    fcntl.flock(lock, fcntl.LOCK_UN)
                    self.assertEqual(game.exit_by_escape(), 0, game.output())
                    output = game.output()
            self.assertIn("records not saved yet", said)
            self.assertEqual([line for line in output.splitlines() if "records" in line],
                             [line for line in said.splitlines() if "records" in line],
                             "said once")
            self.assertIn(ONE_ZOMBIE_WORLD, read_records(folders.data),
                          "written when the lock is free: " + output)

    def test_links_to_devices_are_left_alone(self):
        with OwnFolders() as folders, tempfile.TemporaryDirectory() as private:
            zero = os.path.join(private, "zero")
            null = os.path.join(private, "null")
            try:
                os.mknod(zero, 0o600 | stat.S_IFCHR, os.stat("/dev/zero").st_rdev)
                os.mknod(null, 0o600 | stat.S_IFCHR, os.stat("/dev/null").st_rdev)
            except PermissionError:
                self.skipTest("mknod needs root")
            folder = os.path.join(folders.data, "mirelock")
            state = os.path.join(folders.state, "mirelock")
            os.makedirs(folder)
            os.makedirs(state)
            os.symlink(zero, os.path.join(folder, "records.ini"))
            os.symlink(null, os.path.join(state, "last.replay"))
            listing = run_game(["--records"], env=folders.env())
            self.assertEqual(listing.returncode, 0, listing.stderr)
            self.assertEqual(len(listing.stderr.splitlines()), 1, listing.stderr)
            self.assertIn("left alone", listing.stderr)
            with Session(WIDTH, HEIGHT, args=["--seed", str(LAVA_BELOW_SEED)],
                         env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
                self.start_game(game)
                game.back_to_menu("kept_links_menu")
                self.assertEqual(game.exit_by_escape(), 0, game.output())
            for device in (zero, null):
                self.assertTrue(stat.S_ISCHR(os.lstat(device).st_mode), device)
            self.assertEqual(sorted(os.listdir(private)), ["null", "zero"])
            self.assertTrue(os.path.islink(os.path.join(folder, "records.ini")))
            self.assertTrue(os.path.islink(os.path.join(state, "last.replay")))

    def test_replays_longer_than_the_recorder_keeps_are_refused(self):
        day = 86400 * 3840
        with tempfile.TemporaryDirectory() as folder:
            for name, steps in (("huge_steps", [2**32 - 1] * 20), ("days", [day] * 100)):
                path = os.path.join(folder, name + ".replay")
                with open(path, "wb") as out:
                    out.write(replay_bytes(steps))
                verified = run_game(["--verify", path], env=without_display(), timeout=60)
                self.assertEqual(verified.returncode, 2, verified.stdout + verified.stderr)
                self.assertEqual(verified.stdout, "")
                self.assertEqual(len(verified.stderr.splitlines()), 1, verified.stderr)
                self.assertIn("damaged", verified.stderr)

    def test_a_replay_of_no_frames_claiming_an_outcome_differs_under_both_commands(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "empty.replay")
            with open(path, "wb") as out:
                out.write(replay_bytes([], outcome=1))
            verified = run_game(["--verify", path], env=without_display(), timeout=60)
            self.assertEqual(verified.returncode, 1, verified.stdout + verified.stderr)
            self.assertTrue(verified.stdout.endswith(": differs at its end, frame 0\n"),
                            verified.stdout)
            with Session(WIDTH, HEIGHT, args=["--replay", path, "--timedemo"],
                         wait_window=False) as game:
                status = game.wait_exit(30)
                output = game.output()
            self.assertEqual(status, 1, output)
            self.assertIn("outcome: differs at its end, frame 0", output)
            self.assertNotIn("outcome: same", output)

    def test_lost_standard_output_fails_with_one_line(self):
        with OwnFolders() as folders:
            for args in (["--help"], ["--records"], ["--verify", KEPT_REPLAY]):
                for name, redirect in (("full", "> /dev/full"), ("closed", ">&-")):
                    with self.subTest(args=args, output=name):
                        shell = subprocess.run(
                            ["sh", "-c", '"$0" "$@" ' + redirect, game_binary(), *args],
                            env=folders.env(), stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, timeout=120)
                        self.assertNotEqual(shell.returncode, 0, shell.stderr)
                        lines = shell.stderr.splitlines()
                        self.assertEqual(len(lines), 1, shell.stderr)
                        self.assertTrue(
                            lines[0].startswith("mirelock: cannot write to standard output: "),
                            lines[0])

    def test_verify_quotes_every_file_name(self):
        with tempfile.TemporaryDirectory() as folder:
            hostile = os.path.join(folder, 'x: same\n\x1b[2K"forged')
            shutil.copy(KEPT_REPLAY, hostile)
            broken = os.path.join(folder, "cut\nshort")
            with open(broken, "wb") as out:
                out.write(b"MLREPLAY\x01")
            verified = run_game(["--verify", hostile, broken], env=without_display(),
                                timeout=120)
            self.assertEqual(verified.returncode, 2, verified.stdout + verified.stderr)
            quoted = '"%s/x: same\\n\\x1b[2K\\"forged"' % folder
            self.assertEqual(verified.stdout, quoted + ": same\n")
            self.assertEqual(verified.stderr,
                             'mirelock: "%s/cut\\nshort": cut short\n' % folder)


if __name__ == "__main__":
    unittest.main()
