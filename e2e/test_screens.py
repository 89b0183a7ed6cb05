"""The Instruction and Author screens: reached by a click on their menu button,
their labels where the layout puts them and in their colours, deaf to the mouse, left for
the menu by a short press of Escape or a click on Back in the corner, and Escape pressed again
in the menu ends the game."""

import unittest

from recognise import BACKGROUND, SCREENS, back_button, centre, looks_like_menu, menu_buttons, shows_labels
from session import Session


class InformationScreensTest(unittest.TestCase):
    def open_screen(self, game, screen, shot):
        name, index, labels_of, colours = screen
        button = menu_buttons(game.width, game.height)[index]
        labels = labels_of(game.width, game.height)
        game.click(*centre(button))
        return game.wait_screen(shows_labels(labels, colours), shot)

    def check_text_placement(self, image, labels):
        """Each text is centred across its label, its top about a seventh of the label's
        height below the label's top."""
        back_left, back_top, _, _ = back_button(image.width, image.height)
        for left, top, width, height in labels:
            # The Back button in the corner is no part of a label that reaches it.
            right = min(left + width, back_left) if top + height > back_top else left + width
            extent = image.extent_not((left, top, right, top + height), BACKGROUND)
            self.assertIsNotNone(extent)
            text_left, text_top, text_right, _ = extent
            # Glyph side bearings and quotes make a long text a little lopsided.
            slack = max(6, (text_right - text_left) // 100)
            self.assertLessEqual(abs((text_left + text_right) / 2 - (left + width / 2)), slack,
                                 (extent, left, width))
            self.assertGreaterEqual(text_top, top + height // 7)
            self.assertLessEqual(text_top, top + height // 7 + height // 3)

    def test_screens_at_full_hd(self):
        with Session(1920, 1080) as game:
            for screen in SCREENS:
                name, _, labels_of, _ = screen
                with self.subTest(screen=name):
                    labels = labels_of(1920, 1080)
                    game.move_until(1, 1, looks_like_menu(1920, 1080, hovered=None))
                    before = self.open_screen(game, screen, "%s_1920x1080" % name)
                    self.check_text_placement(before, labels)

                    # The mouse does nothing here: a click on a label (which also leaves the
                    # pointer over it) and a click beside the labels.
                    left, top, width, height = labels[-1]
                    game.click(left + width // 2, top + height // 2)
                    game.click(5, game.height - 5)
                    game.move(left + width // 2, top + height // 3)
                    self.assertEqual(game.grab(), before)
                    self.assertTrue(game.running())

                    # Back in the corner leads to the menu with the mouse alone.
                    game.click(*centre(back_button(1920, 1080)))
                    game.wait_screen(looks_like_menu(1920, 1080),
                                     "%s_back_by_mouse_1920x1080" % name)
                    self.open_screen(game, screen, "%s_again_1920x1080" % name)
                    game.back_to_menu("%s_back_to_menu_1920x1080" % name)

            # Once more, and Escape, then Escape begun in the menu, ends the game.
            game.move(1, 1)
            self.open_screen(game, SCREENS[-1], "author_again_1920x1080")
            self.assertEqual(game.exit_by_escape(), 0, game.output())

    def test_screens_at_1366(self):
        with Session(1366, 768) as game:
            game.move_until(1, 1, looks_like_menu(1366, 768, hovered=None))
            for screen in SCREENS:
                name, _, labels_of, _ = screen
                with self.subTest(screen=name):
                    image = self.open_screen(game, screen, "%s_1366x768" % name)
                    self.check_text_placement(image, labels_of(1366, 768))
                    game.move(1, 1)
                    game.back_to_menu("%s_back_to_menu_1366x768" % name)
            game.click(*centre(menu_buttons(1366, 768)[4]))
            self.assertEqual(game.wait_exit(5), 0, game.output())


if __name__ == "__main__":
    unittest.main()
