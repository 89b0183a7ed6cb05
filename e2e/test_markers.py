"""The last mobs can be found: once five or fewer mobs remain, a pink arrow at the edge of the
screen points toward each one off screen. Read from the real game at 640x480 in world 25,
whose first three mobs stand off screen in three directions when a game begins, each more than
22 tiles from the player. Mobs that far wander as near ones do (in a window of any size), so
P is held while Play is clicked: the game pauses in its second frame, the mobs having moved
for the few microseconds between building the world and drawing it, and the paused frames
show the arrows where the world placed the mobs."""

import math
import os
import subprocess
import unittest

from project import game_binary
from recognise import BACKGROUND, PINK, centre, in_game, menu_buttons
from session import Session
from world import camera

WIDTH, HEIGHT = 640, 480
SEED = 25
MOBS = 3
# The arrow's centre stands this far inside the screen's edge; the arrow is 26 pixels long and
# 14 wide, so no part of it is more than 16 pixels from its centre.
INSET = 24


def actors(seed):
    """[(kind, x, y)] of the world's actors, the player first, as mirelock-worldgen prints."""
    tool = os.path.join(os.path.dirname(game_binary()), "mirelock-worldgen")
    lines = subprocess.run([tool, str(seed)], capture_output=True, text=True, check=True,
                           timeout=30).stdout.splitlines()
    return [(kind, float(x), float(y)) for kind, x, y in
            (line.split() for line in lines[50:] if line.strip())]


def expected_marker(x, y, offset):
    """Where the arrow toward an actor at (x, y) stands: on the line from the screen's centre
    to the actor's, where it meets the edge drawn INSET pixels inside the screen's; None while
    any of the actor's 32-pixel box is on the screen."""
    left, top = x * 64 + offset[0], (50 - y) * 64 + offset[1]
    if left < WIDTH and left + 32 > 0 and top < HEIGHT and top + 32 > 0:
        return None
    dx, dy = left + 16 - WIDTH / 2, top + 16 - HEIGHT / 2
    scales = [(WIDTH / 2 - INSET) / abs(dx)] if dx else []
    scales += [(HEIGHT / 2 - INSET) / abs(dy)] if dy else []
    scale = min(scales)
    return WIDTH / 2 + dx * scale, HEIGHT / 2 + dy * scale


def menu_shown(image):
    """The menu's background covers most of the screen (the buttons' text is too large for
    the menu recogniser at this size, but the Play button stands where it says)."""
    return image.count_colour((0, 0, WIDTH, HEIGHT), BACKGROUND) > WIDTH * HEIGHT // 2


def pink_near(image, point, radius=20):
    x0, y0 = int(point[0]), int(point[1])
    box = (max(0, x0 - radius), max(0, y0 - radius), min(WIDTH, x0 + radius),
           min(HEIGHT, y0 + radius))
    return image.count_colour(box, PINK)


class EdgeMarkerTest(unittest.TestCase):
    def test_arrows_point_at_the_last_mobs(self):
        world = actors(SEED)
        _, player_x, player_y = world[0]
        offset = camera(player_x, player_y, WIDTH, HEIGHT)
        expected = [expected_marker(x, y, offset) for _, x, y in world[1:1 + MOBS]]
        self.assertNotIn(None, expected, "world %d's first mobs stand off screen" % SEED)
        self.assertTrue(all(math.hypot(x - player_x, y - player_y) > 22
                            for _, x, y in world[1:1 + MOBS]), "and far from the player")

        with Session(WIDTH, HEIGHT, args=["--seed", str(SEED), "--mobs", str(MOBS)]) as game:
            game.wait_screen(menu_shown, "markers_menu", timeout=20)

            def arrows_shown(image):
                return in_game(WIDTH, HEIGHT)(image) and \
                    all(pink_near(image, point) >= 100 for point in expected)
            game.xdotool("keydown", "p")
            try:
                game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                image = game.wait_screen(arrows_shown, "markers_few_mobs", timeout=10)
            finally:
                game.xdotool("keyup", "p")
            # Nothing else is pink: the arrows lie at the edge, one for each mob.
            total = image.count_colour((0, 0, WIDTH, HEIGHT), PINK)
            self.assertEqual(total, sum(pink_near(image, point) for point in expected))
            inner = (INSET + 16, INSET + 16, WIDTH - INSET - 16, HEIGHT - INSET - 16)
            self.assertEqual(image.count_colour(inner, PINK), 0, "only at the edge")
            self.assertEqual(game.exit_by_escape(), 0, game.output())

    def test_no_arrows_while_many_mobs_remain(self):
        with Session(WIDTH, HEIGHT, args=["--seed", str(SEED)]) as game:
            game.wait_screen(menu_shown, "markers_menu_all", timeout=20)
            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            image = game.wait_screen(in_game(WIDTH, HEIGHT), "markers_many_mobs", timeout=10)
            self.assertEqual(image.count_colour((0, 0, WIDTH, HEIGHT), PINK), 0)
            self.assertEqual(game.exit_by_escape(), 0, game.output())


if __name__ == "__main__":
    unittest.main()
