"""A close request sent the moment the window appears, while start-up is still loading the
game's files, ends the game with status 0."""

import time
import unittest

from session import Session


class CloseDuringStartUpTest(unittest.TestCase):
    def test_close_request_sent_as_the_window_appears_ends_start_up_with_status_0(self):
        for run in range(3):
            with self.subTest(run=run), Session(1920, 1080, start_timeout=30) as game:
                # The session returns as soon as the window carries its title.
                game.request_close()
                sent = time.monotonic()
                status = game.wait_exit(10)
                self.assertEqual(status, 0, "close request lost: the game was still running "
                                 "10 s later; output %r" % game.output())
                print("run %d: status 0, %.2f s after the close request" %
                      (run, time.monotonic() - sent))


if __name__ == "__main__":
    unittest.main()
