"""The Windows build's library sources are checked before anything is built: a missing archive,
or one that is not the file the repository lists, gives one line naming it and where upstream
keeps it, and status 2 (scripts/test then skips the Windows release, and CI fails)."""

import os
import subprocess
import tempfile
import unittest

CHECK = ["scripts/windows-libraries", "--check"]
LISTED = "packaging/windows/sources.sha256"
SHARED = os.path.join("..", "shared", "sources")


def listed_archives():
    with open(LISTED) as listing:
        return [line.split() for line in listing if line.strip() and not line.startswith("#")]


def check(sources):
    return subprocess.run(CHECK, env=dict(os.environ, MIRELOCK_SOURCES=sources),
                          capture_output=True, text=True, timeout=60)


class WindowsSourcesTest(unittest.TestCase):
    def test_a_missing_archive_is_named_with_its_upstream_in_one_line(self):
        with tempfile.TemporaryDirectory() as empty:
            result = check(empty)
        self.assertEqual(result.returncode, 2, result.stderr)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        name, _, upstream = listed_archives()[0]
        self.assertIn(os.path.join(empty, name) + " is missing", lines[0])
        self.assertIn(upstream, lines[0])

    @unittest.skipUnless(os.path.isdir(SHARED), "no library sources in ../shared/sources")
    def test_the_archives_at_hand_pass_and_a_changed_one_is_named(self):
        self.assertEqual(check(os.path.abspath(SHARED)).returncode, 0)
        archives = listed_archives()
        with tempfile.TemporaryDirectory() as folder:
            for name, _, _ in archives:
                os.symlink(os.path.abspath(os.path.join(SHARED, name)), os.path.join(folder, name))
            # The last one listed, replaced by a file of other bytes.
            name, sha, upstream = archives[-1]
            os.remove(os.path.join(folder, name))
            with open(os.path.join(folder, name), "wb") as changed:
                changed.write(b"not the release\n")
            result = check(folder)
        self.assertEqual(result.returncode, 2, result.stderr)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn(name + " is not the archive expected", lines[0])
        self.assertIn(sha, lines[0])
        self.assertIn(upstream, lines[0])


if __name__ == "__main__":
    unittest.main()
