"""Aiming by the mouse, in the real program at 1024x768: with aim by the mouse (--aim mouse, or
the Settings' Aim row, kept in the settings file) a crosshair stands at the pointer in a game
where the cursor is hidden, and the left button held fires the player's bullets along the line
from the player's middle toward it, at 30 degrees here, not along the nearest of the arrows'
eight ways; without it the button fires nothing."""

import math
import os
import tempfile
import time
import unittest

from recognise import SPRITE, centre, in_game, looks_like_menu, looks_like_settings, menu_buttons
from recognise import player_bars
from session import Session
from waiting import wait_until

WIDTH, HEIGHT = 1024, 768
# `--seed 22 --mobs 1`: the player in the open, its one zombie 12 tiles left and 20 down, far
# from the line of fire (`mirelock-worldgen 22`).
ONE_FAR_ZOMBIE = ["--seed", "22", "--mobs", "1"]
# The crosshair's light lines.
CROSSHAIR = (255, 240, 120)
# The pointer 200 pixels right of the player's middle and 30 degrees up.
REACH = 200
ANGLE = 30
# The row of the Settings screen that says how the player aims.
AIM_ROW = 17


def bullet_pixel(colour):
    """The player's bullets' yellow, which no tile, sprite or bar shows, and the crosshair's
    paler yellow is not."""
    r, g, b = colour
    return r > 220 and 150 < g < 235 and b < 90


def bullets_in(image, before, box, pointer):
    """The middles of the clusters of bullet pixels in box that were none in the screenshot
    before (a sandy tile may show the colour too), 6 or more pixels each, away from the
    crosshair at the pointer."""
    px, py = pointer
    found = {(x, y) for x, y, colour in image.pixels(box)
             if bullet_pixel(colour) and not bullet_pixel(before.pixel(x, y)) and
             math.hypot(x - px, y - py) > 16}
    clusters = []
    while found:
        todo = [found.pop()]
        cluster = []
        while todo:
            x, y = todo.pop()
            cluster.append((x, y))
            for near in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if near in found:
                    found.remove(near)
                    todo.append(near)
        if len(cluster) >= 6:
            clusters.append((sum(x for x, _ in cluster) / len(cluster),
                             sum(y for _, y in cluster) / len(cluster)))
    return clusters


class AimTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.config_home = os.path.join(folder.name, "config")
        self.env = {"XDG_CONFIG_HOME": self.config_home,
                    "XDG_DATA_HOME": os.path.join(folder.name, "data")}

    def start_game(self, game, name):
        game.wait_screen(looks_like_menu(WIDTH, HEIGHT), name + "_menu")
        game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
        start = game.wait_screen(in_game(WIDTH, HEIGHT), name + "_start", timeout=10)
        self.assertTrue(game.wait_cursor(False), "the cursor is hidden in a game")
        corner = player_bars(start)
        self.assertIsNotNone(corner, "the player is on the screen")
        return corner[0] + SPRITE / 2, corner[1] + SPRITE / 2

    def fire_toward(self, game, middle, name):
        """Holds the left button with the pointer REACH pixels off the player's middle at
        ANGLE degrees, grabbing the screen meanwhile; the bullets seen, as angles and
        distances from the middle, and the last grab."""
        mx, my = middle
        px = round(mx + REACH * math.cos(math.radians(ANGLE)))
        py = round(my - REACH * math.sin(math.radians(ANGLE)))
        game.move(px, py)
        time.sleep(0.3)
        pointed = game.screenshot(name + "_pointed")
        game.xdotool("mousedown", 1)
        seen = []
        last = None
        try:
            deadline = time.monotonic() + 1.5
            while time.monotonic() < deadline:
                last = game.grab()
                box = (int(mx) - 330, int(my) - 330, int(mx) + 330, int(my) + 330)
                for x, y in bullets_in(last, pointed, box, (px, py)):
                    distance = math.hypot(x - mx, y - my)
                    if distance > SPRITE:
                        seen.append((math.degrees(math.atan2(my - y, x - mx)), distance))
        finally:
            game.xdotool("mouseup", 1)
        game.save(last, name + "_firing")
        return seen, pointed, (px, py)

    def check_line(self, game, middle, name):
        seen, pointed, (px, py) = self.fire_toward(game, middle, name)
        crosshair = pointed.count((px - 12, py - 12, px + 13, py + 13),
                                  lambda colour: colour == CROSSHAIR)
        self.assertGreater(crosshair, 20, "a crosshair at the pointer")
        self.assertGreater(len(seen), 3, "the held button fires")
        for angle, distance in seen:
            # The bullet's sprite and the player's middle are drawn to the pixel: within 3
            # pixels of the line at the distances seen.
            self.assertLess(abs(angle - ANGLE), math.degrees(math.atan2(3, distance)) + 1.5,
                            "a bullet off the line: %s" % (seen,))
        self.assertGreater(max(distance for _, distance in seen), 120, "the bullets fly on")

    def test_the_held_button_fires_toward_the_pointer(self):
        with Session(WIDTH, HEIGHT, args=ONE_FAR_ZOMBIE + ["--aim", "mouse"], env=self.env) as game:
            middle = self.start_game(game, "aim_mouse")
            self.check_line(game, middle, "aim_mouse")
            game.back_to_menu("aim_mouse_menu")

    def test_without_mouse_aim_the_button_fires_nothing(self):
        with Session(WIDTH, HEIGHT, args=ONE_FAR_ZOMBIE, env=self.env) as game:
            middle = self.start_game(game, "aim_keys")
            seen, pointed, (px, py) = self.fire_toward(game, middle, "aim_keys")
            self.assertEqual(seen, [])
            self.assertEqual(pointed.count((px - 12, py - 12, px + 13, py + 13),
                                           lambda colour: colour == CROSSHAIR), 0)
            game.back_to_menu("aim_keys_menu")

    def test_the_aim_row_is_kept_and_aims_the_next_run(self):
        settings = os.path.join(self.config_home, "mirelock", "settings.ini")
        with Session(WIDTH, HEIGHT, args=ONE_FAR_ZOMBIE, env=self.env) as game:
            game.menu_unlit("aim_row_menu")
            game.press("Down")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=0), "aim_row_play_lit")
            game.press("Down")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=1), "aim_row_settings_lit")
            game.press("Return")
            game.wait_screen(looks_like_settings(WIDTH, HEIGHT, lit=0), "aim_row_settings")
            for row in range(1, AIM_ROW + 1):
                game.press("Down")
                game.wait_screen(looks_like_settings(WIDTH, HEIGHT, lit=row), "aim_row_lit")
            game.press("Return")

            def kept():
                try:
                    with open(settings) as text:
                        return "aim=mouse" in text.read()
                except FileNotFoundError:
                    return False

            self.assertTrue(wait_until(kept, 5), "the aim is kept in the settings file")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
        with Session(WIDTH, HEIGHT, args=ONE_FAR_ZOMBIE, env=self.env) as game:
            middle = self.start_game(game, "aim_kept")
            self.check_line(game, middle, "aim_kept")
            game.back_to_menu("aim_kept_menu")


if __name__ == "__main__":
    unittest.main()
