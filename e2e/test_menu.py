"""The window and the main menu: title, frameless window over the whole screen, the five
buttons where the layout puts them, the highlight under the pointer, and both ways out."""

import unittest

from recognise import (BACKGROUND, BORDER, FILLING, centre, close, filling_point, ink_outside,
                       lit, looks_like_menu, menu_buttons)
from session import Session


def text_width(image, button):
    """Width of the text inside a button, in pixels (0 when there is none)."""
    left, top, width, height = button
    # The filling, clear of its rounded corners.
    box = (left + 14, top + 14, left + width - 14, top + height - 14)
    extent = image.extent_not(box, FILLING)
    return 0 if extent is None else extent[2] - extent[0]


class MenuTest(unittest.TestCase):
    def check_window(self, game):
        self.assertEqual(game.xdotool("getwindowname", game.window).stdout.strip(), "Mirelock")
        # Exactly over the screen, at its top-left corner, with no frame around it.
        self.assertEqual(game.window_geometry(), (0, 0, game.width, game.height))
        tree = game.server.run(["xwininfo", "-id", game.window, "-tree"]).stdout
        root = game.server.run(["xwininfo", "-root"]).stdout.split("Window id: ")[1].split()[0]
        self.assertIn("Parent window id: %s" % root, tree)
        hints = game.window_property("_MOTIF_WM_HINTS")
        values = hints.partition("=")[2].replace(" ", "").split(",")
        # Flags: decorations given; decorations: none.
        self.assertEqual(values[:3], ["0x2", "0x0", "0x0"], hints)

    def check_layout(self, image, width, height):
        buttons = menu_buttons(width, height)
        for index, (left, top, button_width, button_height) in enumerate(buttons):
            with self.subTest(button=index):
                middle = top + button_height // 2
                # The frame band on all sides: left, right, top.
                for x, y in [(left + 3, middle), (left + button_width - 4, middle),
                             (left + button_width // 2, top + 3)]:
                    self.assertTrue(close(image.pixel(x, y), BORDER, 1), (x, y, image.pixel(x, y)))
                self.assertTrue(close(image.pixel(left + 14, top + 14), FILLING, 1))
                self.assertTrue(close(image.pixel(left + button_width - 15, middle), FILLING, 1))
                # Outside the button, just beyond each edge: background.
                for x, y in [(left - 2, middle), (left + button_width + 2, middle),
                             (left + button_width // 2, top - 2),
                             (left + button_width // 2, top + button_height + 2)]:
                    self.assertTrue(close(image.pixel(x, y), BACKGROUND, 1),
                                    (x, y, image.pixel(x, y)))
                self.assertGreater(text_width(image, buttons[index]), 0, "no text")
        # Between the buttons and beside the column: background only.
        self.assertIsNone(ink_outside(image, buttons))
        # The labels in order: "Instruction" is the longest, then "Settings", then "Author";
        # "Play" and "Exit" are the shortest.
        widths = [text_width(image, b) for b in buttons]
        self.assertEqual(sorted(range(5), key=lambda i: -widths[i])[:3], [2, 1, 3], widths)

    def check_menu(self, game):
        """Checks the window and the menu's layout with the pointer away from the buttons;
        returns the buttons."""
        self.check_window(game)
        width, height = game.width, game.height
        image = game.menu_unlit("menu_%dx%d" % (width, height))
        self.check_layout(image, width, height)
        return menu_buttons(width, height)

    def test_menu_at_full_hd_and_escape_leaves(self):
        with Session(1920, 1080) as game:
            buttons = self.check_menu(game)
            self.assertEqual(buttons[0][:4], (640, 54, 640, 108))
            self.assertEqual([b[1] for b in buttons], [54, 270, 486, 702, 918])

            # The button under the pointer is lighter; the others are not.
            hovered = game.move_until(*centre(buttons[3]),
                                      looks_like_menu(1920, 1080, hovered=3),
                                      "menu_hover_author_1920x1080")
            self.assertTrue(close(hovered.pixel(*filling_point(buttons[3])),
                                  lit(FILLING), 2))
            # On the right edge of the button the pointer still counts as over it.
            left, top, button_width, button_height = buttons[1]
            game.move_until(left + button_width, top + button_height,
                            looks_like_menu(1920, 1080, hovered=1))
            game.move_until(left + button_width + 1, top + button_height,
                            looks_like_menu(1920, 1080, hovered=None))
            self.assertTrue(game.running())

            game.key_hold("Escape", 0.3)
            self.assertEqual(game.wait_exit(5), 0, game.output())
            self.assertEqual(game.output(), "")

    def test_menu_at_1366_and_exit_leaves(self):
        with Session(1366, 768) as game:
            buttons = self.check_menu(game)
            # 455 x 76 buttons at x = 683 - 227.
            self.assertEqual(buttons[0][:4], (456, 38, 455, 76))

            # A click with the secondary button held too chooses nothing.
            exit_button = buttons[4]
            game.xdotool("mousemove", *centre(exit_button), "mousedown", 3, "mousedown",
                         1, "sleep", 0.3, "mouseup", 1, "mouseup", 3)
            self.assertIsNone(game.wait_exit(0.5))

            game.click(*centre(exit_button))
            self.assertEqual(game.wait_exit(5), 0, game.output())


if __name__ == "__main__":
    unittest.main()
