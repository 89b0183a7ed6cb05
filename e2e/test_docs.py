"""What a newcomer reads first: README's opening says what the game is, the two commands that
start and test it, and how to play, before any picture or long section; and what README says
about the screens matches the game."""

import re
import unittest

# A terminal's first screen of text.
FIRST_SCREEN = 40


class ReadmeTest(unittest.TestCase):
    def setUp(self):
        with open("README.md") as readme:
            self.text = readme.read()
        self.first = "\n".join(self.text.splitlines()[:FIRST_SCREEN])

    def test_the_first_screen_says_what_how_to_start_and_how_to_play(self):
        self.assertIn("action game", self.first)
        for command in ["scripts/run", "scripts/test"]:
            self.assertIn(command, self.first)
        # Every key of a game, and what the corner counter counts.
        for key in ["W, A, S, D", "arrow keys", "left Shift", "left Ctrl", "| P |", "| Enter |",
                    "| Escape |", "F11"]:
            self.assertIn(key, self.first)
        self.assertIn("have fallen, by any hand", self.first)
        self.assertNotIn("![", self.first, "a picture before the player knows how to play")

    def test_what_readme_says_of_the_screens_holds(self):
        flat = " ".join(self.text.split())
        # The counter counts every fallen mob, not the player's kills.
        self.assertNotRegex(flat, r"counter[^.]*how many you have killed")
        # The Display row says itself whether its change applied.
        self.assertNotIn("the line below says", flat)
        self.assertIn("the same row then says whether the change applied", flat)
        # A game left with Escape counts as lost.
        self.assertTrue(re.search(r"left before its end[^.]*recorded as a lost game", flat))


if __name__ == "__main__":
    unittest.main()
