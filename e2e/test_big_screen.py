"""Big screens show the view a 1920x1080 player has: on a 3840x2160 screen the game's picture
is the 1920x1080 game's, each pixel drawn as a 2x2 square, while the corner counter is drawn
crisp from a font twice the size rather than blown up. --scale and the Settings row choose
another scale, and a window resized in a game takes the scale its new size gives.

Each picture is a game of world 1 frozen by the pause in its second frame: P is held down
while Play is clicked, so the world has moved once, by the few microseconds between building
it and drawing it, and the same world at two sizes shows the same view."""

import os
import tempfile
import time
import unittest

import PIL.Image
from PIL import ImageChops

from display_tests import run_display_tests
from image import Image
from recognise import centre, looks_like_menu, looks_like_settings, menu_buttons, player_bars
from session import Session
from waiting import wait_until

SEED = "1"
BIG = (3840, 2160)
BLACK = (0, 0, 0)
# The paused words stand in the upper part of the screen; below this share of its height the
# picture holds only the world and its sprites (the player stands at the middle).
WORLD_BELOW = 0.45
# The player's panel in the bottom corner is text at the screen's size as well: the world is
# compared above it.
WORLD_ABOVE = 0.85
# Where the pointer waits: a corner, away from every button.
CORNER = (1, 1)
# Seconds between two grabs that must agree before a picture counts as still.
SETTLE = 0.3


def to_pil(image):
    return PIL.Image.frombytes("RGB", (image.width, image.height), image.data)


def crop(image, box):
    return Image.from_pil(to_pil(image).crop(box))


def shrunk(image, scale):
    """Every scale-th pixel across and down: the view's own pixels when the picture is whole
    squares of scale x scale."""
    if scale == 1:
        return image
    picture = to_pil(image).resize((image.width // scale, image.height // scale),
                                   PIL.Image.NEAREST)
    return Image.from_pil(picture)


def enlarged(image, scale):
    """image scale times its size by nearest: each pixel a square of scale x scale."""
    return to_pil(image).resize((image.width * scale, image.height * scale), PIL.Image.NEAREST)


def differing(a, b):
    """How many pixels differ between two PIL pictures of one size."""
    red, green, blue = ImageChops.difference(a, b).split()
    changed = ImageChops.lighter(ImageChops.lighter(red, green), blue)
    return changed.point(lambda v: 255 if v else 0).histogram()[255]


def world_difference(big, small, scale):
    """The pixels of the world's part of the big picture that differ from the small picture
    scaled up by nearest, and how many pixels were compared."""
    top = int(small.height * WORLD_BELOW) * scale
    bottom = int(small.height * WORLD_ABOVE) * scale
    box = (0, top, small.width * scale, bottom)
    return differing(to_pil(big).crop(box), enlarged(small, scale).crop(box)), \
        (box[2] - box[0]) * (box[3] - box[1])


def counter_rows(image, scale):
    """The rows of pure black (the corner counter's ink) in the screen's top-left corner, which
    the counter takes at 20 view pixels from the world's corner."""
    box = (10 * scale, 10 * scale, 200 * scale, 80 * scale)
    rows = [y for y in range(box[1], box[3]) if image.count_colour(
        (box[0], y, box[2], y + 1), BLACK)]
    return (rows[0], rows[-1] + 1) if rows else None


def margins(image, y):
    """(first, last) x of the pixels that are not black along row y."""
    lit = [x for x in range(image.width) if image.pixel(x, y) != BLACK]
    return (lit[0], lit[-1]) if lit else None


def grab_window(game, geometry=None):
    """The game's window alone, by its geometry on the screen."""
    x, y, width, height = geometry or game.window_geometry()
    return crop(game.grab(), (x, y, x + width, y + height))


def settled(game, predicate, grab, timeout=30):
    """Grabs until two grabs SETTLE seconds apart agree and predicate holds for them."""
    deadline = time.monotonic() + timeout
    previous = None
    while time.monotonic() < deadline and game.running():
        image = grab()
        if previous is not None and image == previous and predicate(image):
            return image
        previous = image
        time.sleep(SETTLE)
    raise AssertionError("the screen did not settle on what was wanted; output: " +
                         game.output())


def shows_player(scale):
    """The player's status bars show in the view's pixels."""
    return lambda image: player_bars(shrunk(image, scale)) is not None


def paused_game(game, size, scale, grab=None, origin=(0, 0)):
    """Play clicked with P held down; the picture once the paused game stands still. size: the
    game's window's, at origin on the screen; grab: its pictures."""
    grab = grab or game.grab
    # Moved, and moved back a few frames later, so that the pointer rather than the keys
    # lights the menu: nothing under it.
    for attempt in range(3):
        game.move(CORNER[0] + 2 + attempt, CORNER[1] + 2 + attempt)
        time.sleep(0.3)
        game.move(*CORNER)
        try:
            settled(game, looks_like_menu(*size, hovered=None), grab, timeout=10)
            break
        except AssertionError:
            if attempt == 2 or not game.running():
                raise
    game.xdotool("keydown", "p")
    try:
        play = centre(menu_buttons(*size)[0])
        game.click(origin[0] + play[0], origin[1] + play[1])
        game.move(*CORNER)
        return settled(game, shows_player(scale), grab)
    finally:
        game.xdotool("keyup", "p")


class BigScreenTest(unittest.TestCase):
    def run_paused(self, width, height, args=(), scale=1, name=None):
        with Session(width, height, args=["--seed", SEED] + list(args),
                     start_timeout=30) as game:
            game.wait_screen(looks_like_menu(width, height), timeout=30)
            image = paused_game(game, (width, height), scale)
            game.save(image, name or "big_%dx%d_%s" % (width, height, "_".join(args)))
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            return image

    def test_the_actors_get_the_view_the_scale_gives(self):
        # The real frame loop in a 3840x2160 window: automatic, the settings' and the command
        # line's scales (mirelock_display_tests' GameView cases).
        run_display_tests(self, 3840, 2160, "*GameView*", 5, timeout=300)

    def test_auto_scale_on_3840x2160_is_the_1080p_game_twice_as_large_with_crisp_text(self):
        self.check_automatic_scale(BIG, 2)

    def test_auto_scale_on_7680x4320_is_the_1080p_game_four_times_as_large(self):
        self.check_automatic_scale((7680, 4320), 4)

    def check_automatic_scale(self, size, scale):
        small = self.run_paused(1920, 1080)
        big = self.run_paused(*size, scale=scale)
        changed, compared = world_difference(big, small, scale)
        self.assertGreater(compared, size[0] * size[1] * 3 // 10)
        self.assertEqual(changed, 0, "the world and its sprites, pixel for pixel")
        # The counter: its ink scale times as tall, and not the small one blown up.
        small_rows, big_rows = counter_rows(small, 1), counter_rows(big, scale)
        self.assertIsNotNone(small_rows)
        self.assertIsNotNone(big_rows)
        small_height = small_rows[1] - small_rows[0]
        self.assertGreaterEqual(small_height, 15)
        self.assertAlmostEqual(big_rows[1] - big_rows[0], scale * small_height,
                               delta=1.5 * scale)
        self.assertAlmostEqual(big_rows[0], scale * small_rows[0], delta=1.5 * scale)
        corner = (0, 0, 200 * scale, 80 * scale)
        self.assertGreater(differing(to_pil(big).crop(corner),
                                     enlarged(small, scale).crop(corner)),
                           0, "text drawn at the screen's size differs from text scaled up")

    def test_scale_3_shows_the_1280x720_view_and_scale_1_the_whole_world_between_margins(self):
        small = self.run_paused(1280, 720)
        big = self.run_paused(*BIG, args=["--scale", "3"], scale=3)
        changed, compared = world_difference(big, small, 3)
        self.assertGreater(compared, 3840 * 800)
        self.assertEqual(changed, 0, "the 1280x720 view, each pixel 3x3")

        # One to one, the 3200-pixel world stands between 320-pixel margins, as it always has.
        whole = self.run_paused(*BIG, args=["--scale", "1"])
        self.assertEqual(margins(whole, BIG[1] * 3 // 4), (320, 3840 - 320 - 1))

    def test_the_settings_row_applies_at_once_and_is_kept(self):
        width, height = BIG
        config = tempfile.TemporaryDirectory()
        self.addCleanup(config.cleanup)
        settings = os.path.join(config.name, "mirelock", "settings.ini")
        with Session(width, height, args=["--seed", SEED], env={"XDG_CONFIG_HOME": config.name},
                     start_timeout=30) as game:
            game.move_until(*CORNER, looks_like_menu(width, height, hovered=None), "big_row_menu")
            game.press("Down")
            game.wait_screen(looks_like_menu(width, height, hovered=0), "big_row_play_lit")
            game.press("Down")
            game.wait_screen(looks_like_menu(width, height, hovered=1), "big_row_settings_lit")
            game.press("Return")
            game.wait_screen(looks_like_settings(width, height, lit=0), "big_row_settings")
            # Down from the effects' volume: the music's, the display, the number of mobs, the
            # scale.
            for row in [1, 2, 3, 4]:
                game.press("Down")
                game.wait_screen(looks_like_settings(width, height, lit=row), "big_row_lit")
            # From auto (2x here) to 1x.
            game.press("Right")

            def kept():
                try:
                    with open(settings) as file:
                        return "scale=1\n" in file.read()
                except FileNotFoundError:
                    return False
            self.assertTrue(wait_until(kept, 5), "the scale was not saved")
            game.back_to_menu("big_row_back")
            image = paused_game(game, BIG, 1)
            game.save(image, "big_row_game")
            self.assertEqual(margins(image, height * 3 // 4), (320, 3840 - 320 - 1))
            self.assertEqual(game.exit_by_escape(), 0, game.output())

    def test_a_window_resized_in_a_game_takes_the_scale_of_its_new_size(self):
        small = (1920, 1080)
        with Session(*BIG, args=["--seed", SEED, "--windowed", "%dx%d" % small],
                     start_timeout=30) as game:
            x, y, _, _ = game.window_geometry()
            geometry = (x, y) + small
            image = game.wait_screen(lambda shot: looks_like_menu(*small)(
                crop(shot, (x, y, x + small[0], y + small[1]))), "big_resize_menu", timeout=30)
            before = paused_game(game, small, 1, grab=lambda: grab_window(game, geometry),
                                 origin=(x, y))
            game.save(before, "big_resize_before")
            game.xdotool("windowsize", game.window, *BIG)
            self.assertTrue(wait_until(lambda: game.window_geometry()[2:] == BIG, 10),
                            game.window_geometry())
            big_geometry = game.window_geometry()

            def doubled(shot):
                return world_difference(shot, before, 2)[0] == 0
            after = settled(game, doubled, lambda: grab_window(game, big_geometry))
            game.save(after, "big_resize_after")
            self.assertIsNotNone(image)
            self.assertEqual(game.exit_by_escape(), 0, game.output())


if __name__ == "__main__":
    unittest.main()
