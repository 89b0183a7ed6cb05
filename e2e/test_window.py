"""The game's window: a --windowed window resized through the X server (no window manager)
lays out the menu and the game for its new size, and F11 takes it to the full screen and
back; the window carries the game's own icon at every size the icon theme has, and its class
is the desktop entry's name."""

import glob
import os
import re
import unittest

from PIL import Image as PilImage

from recognise import in_game, looks_like_menu, player_bars
from session import Session
from waiting import wait_until

WIDTH, HEIGHT = 1024, 768


def black_share(image, box):
    """The share of black pixels in box = (left, top, right, bottom): all of the bare X root,
    next to none of the game's screens."""
    left, top, right, bottom = box
    black = image.count_colour(box, (0, 0, 0))
    return black / float((right - left) * (bottom - top))


def desktop_entry():
    """The desktop entry's name (its file name without .desktop) and its StartupWMClass."""
    (path,) = glob.glob(os.path.join("packaging", "*.desktop"))
    with open(path) as entry:
        found = re.search(r"^StartupWMClass=(.*)$", entry.read(), re.M)
    return os.path.basename(path)[:-len(".desktop")], found.group(1) if found else None


def window_icons(xprop_output):
    """{size: [ARGB pixel, ...]} from xprop's -notype 32c _NET_WM_ICON: width, height, then
    width x height pixels, for each icon in turn."""
    numbers = [int(n) for n in re.findall(r"\d+", xprop_output.split("=", 1)[1])]
    icons = {}
    while numbers:
        width, height = numbers[0], numbers[1]
        icons[(width, height)] = numbers[2:2 + width * height]
        numbers = numbers[2 + width * height:]
    return icons


class WindowIdentityTest(unittest.TestCase):
    def test_the_window_shows_the_games_icon_at_every_size_and_the_entrys_class(self):
        with Session(WIDTH, HEIGHT) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "identity_menu")
            name, startup_class = desktop_entry()
            self.assertEqual(startup_class, name)
            wm_class = game.window_property("WM_CLASS")
            self.assertEqual(re.findall(r'"([^"]*)"', wm_class), [name, name], wm_class)

            shown = window_icons(game.server.run(
                ["xprop", "-len", "100000000", "-notype", "-id", game.window, "32c",
                 "_NET_WM_ICON"], check=True).stdout)
            files = sorted(glob.glob(os.path.join("assets", "icons", "*x*.png")))
            self.assertEqual(len(files), 7)
            for path in files:
                with PilImage.open(path) as png:
                    icon = png.convert("RGBA")
                with self.subTest(path):
                    self.assertIn(icon.size, shown)
                    pixels = shown[icon.size]
                    wrong = 0
                    for (r, g, b, a), argb in zip(icon.getdata(), pixels):
                        got = ((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24)
                        wrong += got[3] != a or (a == 255 and got[:3] != (r, g, b))
                    self.assertEqual(wrong, 0, "pixels unlike the game's icon")
            self.assertEqual(len(shown), len(files))


class WindowTest(unittest.TestCase):
    """A --windowed window resized through the X server (no window manager) and F11."""

    def test_resized_window_lays_out_menu_and_game_and_f11_goes_full_screen_and_back(self):
        # Wider than 4:3, where the menu's long words leave its buttons' filling free.
        small, large = (800, 480), (1000, 640)
        grown = (small[0], small[1], large[0], large[1])
        with Session(WIDTH, HEIGHT, args=("--windowed", "%dx%d" % small)) as game:
            # Inside the window, which so has the keyboard (no window manager gives focus).
            game.move_until(5, 5, looks_like_menu(*small, hovered=None), "window_small_menu")
            self.assertGreater(black_share(game.grab(), grown), 0.9)
            game.xdotool("windowsize", game.window, *large)
            image = game.wait_screen(looks_like_menu(*large, hovered=None), "window_large_menu")
            self.assertEqual(game.window_geometry()[2:], large)
            self.assertLess(black_share(image, grown), 0.02)

            game.press("Down")
            game.wait_screen(looks_like_menu(*large, hovered=0), "window_large_play_lit")
            game.press("Return")
            image = game.wait_screen(in_game(*large), "window_large_game", timeout=10)
            # The same tiles, more of them: the world fills the grown window.
            self.assertLess(black_share(image, grown), 0.02)
            x, y = player_bars(image)
            self.assertTrue(0 <= x < large[0] - 32 and 0 <= y < large[1] - 48, (x, y))

            # Full screen: the world reaches the screen's far corner; then back.
            beyond = (large[0], large[1], WIDTH, HEIGHT)
            game.press("F11")
            self.assertTrue(wait_until(lambda: game.window_geometry() == (0, 0, WIDTH, HEIGHT),
                                       5), game.window_geometry())
            game.wait_screen(lambda image: black_share(image, beyond) < 0.02,
                             "window_full_screen_game")
            game.press("F11")
            self.assertTrue(wait_until(lambda: game.window_geometry()[2:] == large, 5),
                            game.window_geometry())
            game.wait_screen(lambda image: black_share(image, beyond) > 0.9,
                             "window_back_from_full_screen_game")
            game.back_to_menu("window_back_to_menu", size=large)
            self.assertEqual(game.exit_by_escape(), 0, game.output())


if __name__ == "__main__":
    unittest.main()
