"""scripts/run is the player's command: from a fresh clone it builds the game alone (no test,
benchmark or fuzz binary), says what it does in a few lines rather than the build's own, and
then starts the game (here with --version, which needs no display)."""

import os
import subprocess
import tempfile
import unittest

from project import project_version

# The script's own lines: what it checks, builds and starts (setup is silent when nothing is
# missing).
MOST_LINES = 4


class RunScriptTest(unittest.TestCase):
    def test_a_fresh_clone_builds_the_game_alone_and_starts_it(self):
        with tempfile.TemporaryDirectory() as folder:
            clone = os.path.join(folder, "mirelock")
            subprocess.run(["git", "clone", "--quiet", os.getcwd(), clone], check=True)
            run = subprocess.run([os.path.join(clone, "scripts", "run"), "--version"],
                                 capture_output=True, text=True, timeout=900)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            lines = run.stdout.splitlines()
            # The script's own lines, then the game's version and its copyright and licence.
            version = "mirelock %s" % project_version()
            self.assertIn(version, lines, run.stdout)
            self.assertLessEqual(lines.index(version), MOST_LINES, run.stdout)
            self.assertEqual(run.stderr, "")
            build = os.path.join(clone, "build")
            self.assertTrue(os.access(os.path.join(build, "mirelock"), os.X_OK))
            for test_binary in ["mirelock_tests", "mirelock_display_tests", "mirelock_bench",
                                "fuzz"]:
                self.assertFalse(os.path.exists(os.path.join(build, test_binary)), test_binary)


if __name__ == "__main__":
    unittest.main()
