"""Tiles drawn from their atlas on a real display give the same frames as tiles drawn one by
one: mirelock_display_tests (the game's textures as video bitmaps on an OpenGL display, at
1920x1080 and 1024x768, and at 1920x1080 on a world smaller than the screen, at every camera
spot of the headless test) in an Xvfb screen."""

import unittest

from display_tests import run_display_tests


class TileDrawingOnADisplayTest(unittest.TestCase):
    def test_atlas_frames_match_tile_by_tile_frames(self):
        run_display_tests(self, 1920, 1080, "*DisplayTileDrawing*", 3, timeout=300)


if __name__ == "__main__":
    unittest.main()
