"""Tiles drawn from their atlas on a real display give the same frames as tiles drawn one by
one: mirelock_display_tests (the game's textures as video bitmaps on an OpenGL display, at
1920x1080 and 1024x768, and at 1920x1080 on a world smaller than the screen, at every camera
spot of the headless test) in an Xvfb screen."""

import os
import subprocess
import unittest

from xserver import XServer


def display_tests_binary():
    path = os.environ.get("MIRELOCK_DISPLAY_TESTS")
    if not path:
        raise RuntimeError("set MIRELOCK_DISPLAY_TESTS to the mirelock_display_tests binary")
    return os.path.abspath(path)


def run_display_tests(test, width, height, gtest_filter, count, timeout):
    """Runs the display tests that gtest_filter picks in an Xvfb screen of the given size; the
    test fails unless all count of them pass."""
    with XServer(width, height) as server:
        result = server.run([display_tests_binary(), "--gtest_filter=" + gtest_filter],
                            timeout=timeout)
    print(result.stdout[-3000:])
    test.assertEqual(result.returncode, 0, result.stdout[-4000:] + result.stderr[-2000:])
    test.assertIn("[  PASSED  ] %d tests." % count, result.stdout)


class TileDrawingOnADisplayTest(unittest.TestCase):
    def test_atlas_frames_match_tile_by_tile_frames(self):
        run_display_tests(self, 1920, 1080, "*DisplayTileDrawing*", 3, timeout=300)


if __name__ == "__main__":
    unittest.main()
