"""Losing the display: the window's client killed by the desktop (in the menu and in a game),
and the X server stopped under a running game. Each time the game ends within two seconds
with one line on stderr and a failure status: no hang, no crash signal; a game in play is kept
first, its replay and its result."""

import glob
import os
import re
import time
import unittest

from project import run_game, without_display
from recognise import centre, looks_like_menu, menu_buttons
from records import OwnFolders, read_records
from session import Session

WIDTH, HEIGHT = 800, 600
# The connection closed, or first a request on the vanished window refused.
LOST = re.compile(r"mirelock: lost the (connection to the display|display "
                  r"\(X error \d+ on request \d+\.\d+\))\n\Z")
# Runs of each case: the way the game notices the loss depends on which of its threads is
# talking to the server at that moment.
RUNS = 3


def kill_window(game):
    # Like xkill: the server drops the game's connection.
    game.xdotool("windowkill", game.window)


def stop_server(game):
    game.server.stop()


def in_menu(game):
    game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "display_loss_menu", timeout=10)


def in_game(game):
    in_menu(game)
    game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
    # A game hides the cursor and draws the world over the menu.
    if not game.wait_cursor(False, 10):
        raise AssertionError("the cursor stayed visible after a click on Play")
    game.wait_screen(lambda image: not looks_like_menu(WIDTH, HEIGHT)(image),
                     "display_loss_game", timeout=10)


CASES = [
    ("window killed in the menu", in_menu, kill_window),
    ("window killed in a game", in_game, kill_window),
    ("server stopped under a game", in_game, stop_server),
]


class DisplayLossTest(unittest.TestCase):
    def test_the_game_ends_with_one_line(self):
        for name, reach, lose in CASES:
            for run in range(RUNS):
                with self.subTest(name, run=run), Session(WIDTH, HEIGHT) as game:
                    reach(game)
                    self.assertTrue(game.running(), game.output())
                    lose(game)
                    lost_at = time.monotonic()
                    status = game.wait_exit(2)
                    waited = time.monotonic() - lost_at
                    self.assertIsNotNone(status, "still running 2 s after the display was lost;"
                                         " output %r" % game.output())
                    # A negative status is the signal that ended the process.
                    self.assertGreater(status, 0, game.output())
                    self.assertRegex(game.output(), LOST)
                    print("%s, run %d: status %d after %.2f s" % (name, run, status, waited))


class GameKeptTest(unittest.TestCase):
    def test_a_game_in_play_is_kept_before_the_end(self):
        """The game in play is kept before the process ends, whichever way the display went:
        its replay, and its result as a game left (without a kill, no record)."""
        for name, lose in (("window killed", kill_window), ("server stopped", stop_server)):
            with self.subTest(name), OwnFolders() as folders:
                with Session(WIDTH, HEIGHT, args=["--seed", "168"],
                             env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
                    in_game(game)
                    game.key_hold("d", 0.5)
                    lose(game)
                    status = game.wait_exit(2)
                    output = game.output()
                self.assertIsNotNone(status, output)
                self.assertGreater(status, 0, output)
                last = os.path.join(folders.state, "mirelock", "last.replay")
                self.assertTrue(os.path.exists(last), output)
                verified = run_game(["--verify", last], env=without_display(), timeout=120)
                self.assertEqual(verified.stdout, '"%s": same\n' % last, verified.stderr)
                # Left without a kill, the game sets no record: the replay is what it keeps.
                self.assertNotIn((168, 50), read_records(folders.data))


def thread_niceness(pid):
    """Each thread of the process: its name and its nice value (0 normal, 19 the lowest)."""
    threads = {}
    for task in glob.glob("/proc/%d/task/*" % pid):
        try:
            with open(os.path.join(task, "stat")) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(os.path.join(task, "comm")) as comm:
                threads[os.path.basename(task) + " " + comm.read().strip()] = int(fields[16])
        except OSError:
            pass  # the thread ended meanwhile
    return threads


class EndFollowsTheLineTest(unittest.TestCase):
    def test_no_thread_at_the_lowest_priority_holds_up_the_end(self):
        """The process is gone only once each of its threads has run to its end after the
        line; on a busy machine a thread of the lowest priority waits seconds for that."""
        with Session(WIDTH, HEIGHT) as game:
            in_game(game)
            threads = thread_niceness(game.game.pid)
            self.assertGreater(len(threads), 1, threads)
            lowered = {name: nice for name, nice in threads.items() if nice > 0}
            self.assertEqual(lowered, {}, "threads of lowered priority: %r" % lowered)


if __name__ == "__main__":
    unittest.main()
