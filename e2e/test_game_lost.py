"""A lost game says so, at 1024x768: the player walks onto lava and stays there until it has
burnt away its health; from then on a white line is drawn centred over the game, frame after
frame, until a short Escape returns to the menu."""

import time
import unittest

from harness import Session, centre, looks_like_menu, menu_buttons
from test_game import HEIGHT, SPRITE, WIDTH, in_game

TILE = 64
WHITE = (255, 255, 255)
RED = (255, 0, 0)
GREEN = (0, 255, 0)
# Keys and their direction on the screen.
DIRECTIONS = {"d": (1, 0), "a": (-1, 0), "w": (0, -1), "s": (0, 1)}
# How far the player goes looking for lava: a few tiles, so that it gets there quickly.
REACH = 8 * TILE
# The fastest ground is gravel, at 3 x 1.25 tiles a second (in pixels a second).
FASTEST = 3.75 * TILE
# Lava this close ahead of the player's centre touches its sprite (the bars under the sprite
# reach 34 pixels down).
ON_LAVA = 40


def lava_crust(colour):
    """The dark red crust of the lava tile; no other tile has such pixels."""
    r, g, b = colour
    return 70 <= r <= 200 and g <= 0.3 * r and b <= 0.2 * r


def blocks_the_way(colour):
    """Stone (grey, slightly blue), water (blue) or a mob's grey: the walk avoids them all."""
    r, g, b = colour
    return (abs(r - g) <= 3 and 0 <= b - g <= 8) or (b > r + 40 and b > g)


def player_sprite(image):
    """(x, y) of the player's sprite, found by its red health bar (however full) with the
    green stamina bar under its left end, or None."""
    for y in range(image.height - 4):
        row = image.data[3 * y * image.width:3 * (y + 1) * image.width]
        start = row.find(bytes(RED))
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                if image.pixel(x, y + 4) == GREEN and (y == 0 or image.pixel(x, y - 1) != RED):
                    return x, y - SPRITE - 4
            start = row.find(bytes(RED), start + 1)
    return None


def health(image):
    """The width of the player's red health bar, or None when the player is not drawn."""
    sprite = player_sprite(image)
    if sprite is None:
        return None
    x, y = sprite[0], sprite[1] + SPRITE + 4
    width = 0
    while x + width < image.width and image.pixel(x + width, y) == RED:
        width += 1
    return width


def clear_path(image, sprite, start, end):
    """Whether the player's box can walk straight from start to end (screen points of its
    centre, on one line): nothing in its way, all on the screen."""
    left, top = sprite
    # The player's own sprite and status bars are not in the way.
    mask = (left - 1, top - 10, left + SPRITE + 1, top + SPRITE + 18)
    length = abs(end[0] - start[0]) + abs(end[1] - start[1])
    dx = (end[0] > start[0]) - (end[0] < start[0])
    dy = (end[1] > start[1]) - (end[1] < start[1])
    for step in range(0, length + 1, 2):
        for side in (-14, 0, 14):
            x = start[0] + step * dx + side * dy
            y = start[1] + step * dy + side * dx
            if not (0 <= x < image.width and 0 <= y < image.height):
                return False
            if mask[0] <= x < mask[2] and mask[1] <= y < mask[3]:
                continue
            if blocks_the_way(image.pixel(x, y)):
                return False
    return True


def deep_in_lava(image, x, y):
    """Whether the screen point lies well inside a lava lake: crust all around it."""
    samples = [(x + i, y + j) for i in range(-24, 25, 12) for j in range(-24, 25, 12)]
    inside = [p for p in samples if 0 <= p[0] < image.width and 0 <= p[1] < image.height]
    return len(inside) == len(samples) and \
        sum(lava_crust(image.pixel(*p)) for p in inside) >= 0.3 * len(samples)


def route_to_lava(image, sprite):
    """The first leg of the shortest way, straight or with one turn, from the player to a
    point well inside lava: (key, pixels, reaches_lava), or None."""
    cx, cy = sprite[0] + SPRITE // 2, sprite[1] + SPRITE // 2
    targets = [(abs(x - cx) + abs(y - cy), x, y)
               for y in range(16, image.height - 16, 16) for x in range(16, image.width - 16, 16)
               if abs(x - cx) + abs(y - cy) <= REACH]
    for _, x, y in sorted(targets)[:600]:
        if not lava_crust(image.pixel(x, y)) or not deep_in_lava(image, x, y):
            continue
        for corner in ((x, cy), (cx, y)):
            if not clear_path(image, sprite, (cx, cy), corner) or \
                    not clear_path(image, sprite, corner, (x, y)):
                continue
            first = corner if corner != (cx, cy) else (x, y)
            key = next(k for k, (dx, dy) in DIRECTIONS.items()
                       if (dx, dy) == ((first[0] > cx) - (first[0] < cx),
                                       (first[1] > cy) - (first[1] < cy)))
            pixels = abs(first[0] - cx) + abs(first[1] - cy)
            return key, pixels, first == (x, y)
    return None


def lava_ahead(image, sprite, key):
    """Pixels from the player's centre to the first lava in the key's direction, not counting
    the sprite and its bars, which hide the ground under them; REACH when there is none."""
    left, top = sprite
    cx, cy = left + SPRITE // 2, top + SPRITE // 2
    mask = (left - 1, top - 10, left + SPRITE + 1, top + SPRITE + 18)
    dx, dy = DIRECTIONS[key]
    for step in range(1, REACH):
        x, y = cx + step * dx, cy + step * dy
        if not (0 <= x < image.width and 0 <= y < image.height):
            break
        if not (mask[0] <= x < mask[2] and mask[1] <= y < mask[3]) and \
                lava_crust(image.pixel(x, y)):
            return step
    return REACH


def message_band(image):
    return (WIDTH // 8, HEIGHT // 2 - 30, WIDTH - WIDTH // 8, HEIGHT // 2 + 30)


def lost_message(image):
    """(left, right) of the white line across the middle of the screen: many white pixels in
    a band, as wide as a line of text and centred on the screen; or None."""
    band = message_band(image)
    if image.count_colour(band, WHITE) < 300:
        return None
    xs = [x for x, _, colour in image.pixels(band) if colour == WHITE]
    left, right = min(xs), max(xs)
    if abs((left + right) / 2 - WIDTH / 2) > 6 or right - left < WIDTH // 3:
        return None
    return left, right


class GameLostTest(unittest.TestCase):
    def walk_onto_lava(self, game):
        """Plays worlds until one has lava a few tiles from the player; walks onto it and
        returns once the player's health is burning away."""
        play = centre(menu_buttons(WIDTH, HEIGHT)[0])
        for attempt in range(20):
            game.click(*play)
            game.wait_screen(in_game, "lost_start", timeout=10)
            if self.walk_to_lava(game):
                # Lava burns 0.1 health a frame, 2 pixels of the bar at 60 frames a second.
                before = health(game.screenshot("lost_on_lava"))
                time.sleep(5)
                after = health(game.screenshot("lost_burning"))
                if before is not None and after is not None and after <= before - 2:
                    return
            game.key_tap("Escape")
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "lost_menu_again", timeout=5)
        self.fail("no world put lava within reach of the player")

    def walk_to_lava(self, game):
        """Walks towards the nearest lava leg by leg, looking again after each, until the
        player stands on it; true when it does. The game moves its actors by the time between
        its frames, so on a busy machine a held key carries the player less far than its
        speed says: every leg is short, and the screen decides when the walk is over."""
        for leg in range(40):
            image = game.grab()
            sprite = player_sprite(image)
            route = route_to_lava(image, sprite) if sprite else None
            if route is None:
                return False
            key, pixels, reaches_lava = route
            if reaches_lava and lava_ahead(image, sprite, key) <= ON_LAVA:
                # The lava reaches the player's sprite: a few more steps put the centre of
                # its box on it.
                game.key_hold(key, 0.4)
                return True
            game.key_hold(key, max(0.15, min(0.5, pixels / FASTEST)))
        return False

    def test_a_lost_game_says_so_until_escape(self):
        with Session(WIDTH, HEIGHT) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "lost_menu")
            self.walk_onto_lava(game)
            alive = game.screenshot("lost_alive")
            self.assertIsNone(lost_message(alive), "the line shows before the player fell")
            self.assertLess(alive.count_colour(message_band(alive), WHITE), 50)

            # 100 health at 6 a second on lava, mobs may help: well within a minute.
            game.wait_screen(lost_message, "lost_message", timeout=60)
            self.assertIsNone(health(game.screenshot("lost_no_player")),
                              "the fallen player is no longer drawn")
            time.sleep(1)
            self.assertIsNotNone(lost_message(game.screenshot("lost_message_later")),
                                 "the line stays while the game goes on")

            game.key_tap("Escape")
            menu = game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "lost_back", timeout=5)
            self.assertEqual(menu.count_colour(message_band(menu), WHITE), 0)
            game.key_hold("Escape", 1.0)
            self.assertEqual(game.wait_exit(5), 0, game.output())


if __name__ == "__main__":
    unittest.main()
