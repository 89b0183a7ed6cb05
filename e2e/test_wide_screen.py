"""A screen wider than the world (3840 pixels at scale 1 against the world's 50 tiles of 64,
3200) shows the world still and centred across, 320 black pixels on either side, while the
player walks from the left half of the world to the right half; the view never jumps from one
edge to the other. Read from the screen: the world's edges along a row and the player's status bars."""

import time
import unittest

from recognise import BLACK, SPRITE, TILE, centre, looks_like_menu, menu_buttons, player_bars
from session import Session
from waiting import wait_until

WIDTH, HEIGHT = 3840, 2160
WORLD = 50 * TILE
SIDE = (WIDTH - WORLD) // 2

# `mirelock-worldgen 475`: the player starts on open ground at (27.25, 39.75), with open ground
# to the right as far as column 33 in its row and the rows beside it, and no mob within six
# rows. The camera is held at the world's top there, so the sprite is drawn at
# y = (50 - 39.75 - 0.25) * 64 = 640.
SEED = "475"
PLAYER_TOP = 640
# A row across the world's stone ring, above the player.
EDGE_ROW = 200
# The screen's middle, where the camera rules once switched edges: world x = 29.75.
MIDDLE_X = 29.75


def world_edges(strip):
    """(first, last) x of the pixels that are not black along a one-row strip, or None."""
    lit = [x for x in range(strip.width) if strip.pixel(x, 0) != BLACK]
    return (lit[0], lit[-1]) if lit else None


def player_x(reader):
    """The player's x in the world, read from its status bars, or None when they do not show;
    the world is assumed where it must stand, SIDE pixels from the screen's left."""
    band = reader.read(0, PLAYER_TOP - 8, WIDTH, SPRITE + 32)
    corner = player_bars(band)
    if corner is None:
        return None
    return (corner[0] - SIDE) / TILE


class WideScreenTest(unittest.TestCase):
    def test_the_world_stands_still_and_centred_while_the_player_crosses_the_middle(self):
        # One to one: at the automatic scale this screen shows a 1920x1080 view of the world.
        # Without effects: a skeleton's bullet reaching the player would redden the screen's
        # edges, black margins and all.
        with Session(WIDTH, HEIGHT, args=["--seed", SEED, "--scale", "1", "--effects", "off"],
                     start_timeout=30) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "wide_menu", timeout=30)
            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            edges_seen = set()
            with game.server.region_reader() as reader:
                start = wait_until(lambda: player_x(reader), timeout=30)
                game.screenshot("wide_start")
                self.assertIsNotNone(start, "the game with the player's bars did not show")
                self.assertLess(start, MIDDLE_X - 1)
                edges_seen.add(world_edges(reader.read(0, EDGE_ROW, WIDTH, 1)))
                latest = start
                game.xdotool("keydown", "Shift_L", "keydown", "d")
                try:
                    began = time.monotonic()
                    while time.monotonic() - began < 15 and latest < MIDDLE_X + 1.5:
                        edges_seen.add(world_edges(reader.read(0, EDGE_ROW, WIDTH, 1)))
                        where = player_x(reader)
                        if where is not None:
                            latest = where
                        time.sleep(0.02)
                finally:
                    game.xdotool("keyup", "d", "keyup", "Shift_L")
                edges_seen.add(world_edges(reader.read(0, EDGE_ROW, WIDTH, 1)))
            game.screenshot("wide_end")
            self.assertEqual(edges_seen, {(SIDE, SIDE + WORLD - 1)},
                             "the world must stand still, centred across the screen")
            self.assertGreater(latest, MIDDLE_X + 1, "the player crossed the screen's middle")
            self.assertEqual(game.exit_by_escape(), 0)


if __name__ == "__main__":
    unittest.main()
