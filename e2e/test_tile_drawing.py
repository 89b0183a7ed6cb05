"""Tiles drawn from their atlas on a real display give the same frames as tiles drawn one by
one: mirelock_display_tests (the game's textures as video bitmaps on an OpenGL display, at
1920x1080 and 1024x768, at every camera spot of the headless test) in an Xvfb screen."""

import os
import subprocess
import unittest

from xserver import XServer


def display_tests_binary():
    path = os.environ.get("MIRELOCK_DISPLAY_TESTS")
    if not path:
        raise RuntimeError("set MIRELOCK_DISPLAY_TESTS to the mirelock_display_tests binary")
    return os.path.abspath(path)


class TileDrawingOnADisplayTest(unittest.TestCase):
    def test_atlas_frames_match_tile_by_tile_frames(self):
        with XServer(1920, 1080) as server:
            result = server.run([display_tests_binary(), "--gtest_filter=DisplayTileDrawing*"],
                                timeout=300)
        print(result.stdout[-2000:])
        self.assertEqual(result.returncode, 0, result.stdout[-4000:] + result.stderr[-2000:])
        self.assertIn("[  PASSED  ] 2 tests.", result.stdout)


if __name__ == "__main__":
    unittest.main()
