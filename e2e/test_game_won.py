"""A won game says so: `--seed 55 --mobs 1` places one zombie seven tiles right of the player and
eight up, on open dirt. The test plays it with real keys, as a player would: it finds the
player and the zombie on the screen, walks to bring the zombie into one of the eight lines of
fire and fires along it. Once the zombie has fallen, the victory overlay (seven lines: the full
counter, the time and the player's kills, shots and hits, the world's name, "New record" in the
test's fresh records, "Enter to play again" and "Escape for the menu") stays over the still
world until Enter plays the same world again from its start; a short Escape then returns to
the menu."""

import time
import unittest

from image import changed_share
from recognise import (SPRITE, centre, edge_marker, in_game, looks_like_menu, menu_buttons,
                       mob_sprites, overlay_lines, overlay_shows, player_bars)
from session import Session

WIDTH, HEIGHT = 1024, 768
SEED, MOBS = "55", "1"
# Where the zombie starts, from the player: `mirelock-worldgen 55`, first mob.
START_DIRECTION = ("d", "w")
VICTORY_LINES = 7
# A lost game's line, the world's name, what the loss did to the records if anything, and the
# two lines of what comes next.
LOST_LINES = (4, 5)
# The share of sampled pixels that may differ between the starts of two games of one world.
SAME_START = 0.02
# Games of the same world played before the test gives up.
ATTEMPTS = 4
# A bullet (a third of a sprite) hits a mob (a sprite) whose centre lies up to 21 pixels off
# its line: aim with some room to spare.
ALIGNED = 16
# Within this many pixels on both axes the mob is upon the player: fire straight at it.
UPON = 48


# The eight lines of fire, all round.
ROUND = [["Right"], ["Right", "Down"], ["Down"], ["Down", "Left"], ["Left"], ["Left", "Up"],
         ["Up"], ["Up", "Right"]]


def aim(dx, dy):
    """The arrows that fire from the player towards a mob dx, dy pixels away (y down), or None
    when the mob stands in none of the eight lines of fire."""
    horizontal = "Right" if dx > 0 else "Left"
    vertical = "Down" if dy > 0 else "Up"
    if abs(dx) <= UPON and abs(dy) <= UPON:
        return [arrow for arrow, offset in ((horizontal, dx), (vertical, dy))
                if abs(offset) > ALIGNED / 2] or [horizontal]
    if abs(dy) <= ALIGNED:
        return [horizontal]
    if abs(dx) <= ALIGNED:
        return [vertical]
    if abs(abs(dx) - abs(dy)) <= 1.5 * ALIGNED:
        return [horizontal, vertical]
    return None


def closer(dx, dy):
    """The walking key that brings the mob onto a line of fire soonest: along the axis on which
    it is nearer, towards it."""
    if abs(dy) < abs(dx):
        return "s" if dy > 0 else "w"
    return "d" if dx > 0 else "a"


class GameWonTest(unittest.TestCase):
    def hunt(self, game, seconds):
        """Plays until the victory overlay shows; returns the screenshot that shows it, or None
        when the zombie fells the player first."""
        won = overlay_shows(VICTORY_LINES)
        lost_shows = [overlay_shows(count) for count in LOST_LINES]

        def lost(image):
            return any(shows(image) for shows in lost_shows)
        # Where the player and the zombie were last seen: a zombie touching the player covers
        # the player's bars, and the zombie may stand off the screen.
        player, mob = None, None
        direction = START_DIRECTION
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            image = game.grab()
            if won(image):
                return image
            if lost(image):
                return None
            player = player_bars(image) or player
            mobs = mob_sprites(image)
            if mobs:
                mob = mobs[0]
            if player is not None and mob is not None and \
                    max(abs(mob[0] - player[0]), abs(mob[1] - player[1])) <= UPON:
                # The zombie is upon the player, all about it: fire all round.
                for arrows in ROUND:
                    presses = [a for arrow in arrows for a in ("keydown", arrow)]
                    releases = [a for arrow in arrows for a in ("keyup", arrow)]
                    game.xdotool(*presses, "sleep", "0.2", *releases)
                mob = None
                continue
            if player is None or not mobs:
                # Out of sight: walk toward the arrow at the screen's edge that points at it,
                # else the way it was last seen.
                marker = edge_marker(image)
                if marker is not None:
                    here = player or (WIDTH // 2, HEIGHT // 2)
                    direction = ("d" if marker[0] > here[0] else "a",
                                 "s" if marker[1] > here[1] else "w")
                game.xdotool("keydown", direction[0], "keydown", direction[1], "sleep", "0.2",
                             "keyup", direction[0], "keyup", direction[1])
                continue
            dx = mob[0] - player[0]
            dy = mob[1] - player[1]
            direction = ("d" if dx > 0 else "a", "s" if dy > 0 else "w")
            arrows = aim(dx, dy)
            if arrows:
                presses = [a for arrow in arrows for a in ("keydown", arrow)]
                releases = [a for arrow in arrows for a in ("keyup", arrow)]
                game.xdotool(*presses, "sleep", "0.25", *releases)
            else:
                # Walking about 3 tiles a second: a step no longer than the distance to go.
                key = closer(dx, dy)
                step = min(abs(dx), abs(dy)) / (3.0 * 2 * SPRITE)
                game.key_hold(key, max(0.05, min(0.3, step)))
        game.save(image, "won_not_yet")
        self.fail("the zombie never fell")

    def test_a_won_game_says_so_until_escape(self):
        with Session(WIDTH, HEIGHT, args=[
                                          "--seed", SEED, "--mobs", MOBS]) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "won_menu")
            game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            start = game.wait_screen(in_game(WIDTH, HEIGHT), "won_start", timeout=10)
            self.assertEqual(overlay_lines(game.screenshot("won_playing")), [],
                             "no overlay while the game goes on")

            # On a busy machine the zombie may reach the player between two looks at the
            # screen and win: then the same world is played again from the menu.
            won = None
            for attempt in range(ATTEMPTS):
                won = self.hunt(game, 60)
                if won is not None:
                    break
                game.save(game.grab(), "won_lost_%d" % attempt)
                game.back_to_menu()
                game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                game.wait_screen(in_game(WIDTH, HEIGHT), "won_again", timeout=10)
            self.assertIsNotNone(won, "the zombie felled the player in every game")
            game.save(won, "won_overlay")
            lines = overlay_lines(won)
            self.assertEqual(len(lines), VICTORY_LINES)
            # The first line, the counter, is as wide as "You won — 1/1 defeated" at the game
            # font's size: 30 pixels a line at least.
            self.assertGreater(lines[0][2] - lines[0][0], 200)
            self.assertEqual(mob_sprites(won), [], "no mob is left")

            # The game waits: the world stands still under the overlay, whatever keys are down.
            game.xdotool("keydown", "d", "keydown", "Up", "sleep", "1.0", "keyup", "d",
                         "keyup", "Up")
            later = game.screenshot("won_later")
            self.assertTrue(overlay_shows(VICTORY_LINES)(later), "the overlay stays")
            self.assertEqual(later, game.grab(), "nothing moves after the win")

            # Enter: the same world from its start, the zombie back and no words over it.
            game.press("Return")
            game.wait_screen(
                lambda image: in_game(WIDTH, HEIGHT)(image) and overlay_lines(image) == [] and
                changed_share(start, image) < SAME_START, "won_again_start", timeout=10)
            game.back_to_menu("won_back")
            game.key_hold("Escape", 1.0)
            self.assertEqual(game.wait_exit(5), 0, game.output())


if __name__ == "__main__":
    unittest.main()
