"""Each Play without --seed builds the world of a fresh seed: the last game's replay names it,
the tiles the game shows are those that mirelock-worldgen prints for that seed, and the pause
names the world as a game started with --seed and that seed names it.

The test gives the game its own HOME and XDG_DATA_HOME in a temporary folder."""

import os
import struct
import unittest

from records import OwnFolders, read_records
from recognise import (PAUSED_LINES, centre, in_game, looks_like_menu, menu_buttons,
                       overlay_lines, overlay_shows)
from session import Session
from world import camera, compare_tiles, texture_segments, worldgen

WIDTH, HEIGHT = 1024, 768


def world_name_glyphs(game, name):
    """Pauses the game and returns the bright pixels of the world's name on the pause overlay,
    relative to the line's corner: the same name drawn again gives the same set."""
    game.key_hold("p", 0.15)
    paused = game.wait_screen(overlay_shows(PAUSED_LINES), name, timeout=5)
    left, top, right, bottom = overlay_lines(paused)[-1]
    return frozenset((x - left, y - top)
                     for x, y, colour in paused.pixels((left, top, right + 1, bottom + 1))
                     if min(colour) >= 230)



def replay_world(path):
    """(seed, mobs) of a replay file (docs/replays.md): after the 8-byte magic, the format and
    rules versions (1 and 2 bytes) and the program version (a length byte and its text)."""
    with open(path, "rb") as replay:
        data = replay.read()
    at = 8 + 1 + 2
    at += 1 + data[at]
    return struct.unpack_from("<I", data, at)[0], data[at + 4]

class SeedPerGameTest(unittest.TestCase):
    def test_each_play_builds_the_world_of_a_fresh_seed(self):
        """Two Plays without --seed, each paused and then left with a short Escape: the records
        name each game's world, the two differ, the tiles each game showed are those that
        mirelock-worldgen prints for its seed, and the pause names the world as a game started
        with --seed and that seed names it."""
        textures = texture_segments()
        names = []
        with OwnFolders() as folders, \
                Session(WIDTH, HEIGHT, env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as game:
            game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "records_seed_menu", timeout=20)
            seeds = []
            for play in range(2):
                game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                start = game.wait_screen(in_game(WIDTH, HEIGHT), "records_seed_play_%d" % play,
                                         timeout=10)
                names.append(world_name_glyphs(game, "records_seed_paused_%d" % play))
                game.back_to_menu("records_seed_back_%d" % play)
                # The game left without a kill sets no record; the world played last is the
                # last game's replay's.
                self.assertEqual(read_records(folders.data), {})
                seed, mobs = replay_world(os.path.join(folders.state, "mirelock", "last.replay"))
                self.assertEqual(mobs, 50)
                seeds.append(seed)

                grid, (player_x, player_y) = worldgen(seed)
                compared, wrong = compare_tiles(start, grid,
                                                camera(player_x, player_y, WIDTH, HEIGHT),
                                                textures, WIDTH, HEIGHT)
                self.assertGreaterEqual(compared, (WIDTH // 64 - 1) * (HEIGHT // 64 - 1))
                self.assertEqual(wrong, [], "play %d showed the world of seed %d" %
                                 (play + 1, seed))
            self.assertNotEqual(seeds[0], seeds[1], "each Play draws its own seed")
            self.assertNotEqual(names[0], names[1], "the pause names each game's own world")
            self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(game.output(), "")

            # The first world, asked for by its seed, is named the same way.
            with Session(WIDTH, HEIGHT, args=["--seed", str(seeds[0])],
                         env={"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}) as again:
                again.wait_screen(looks_like_menu(WIDTH, HEIGHT), "records_seed_again_menu",
                                  timeout=20)
                again.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                again.wait_screen(in_game(WIDTH, HEIGHT), "records_seed_again", timeout=10)
                self.assertEqual(world_name_glyphs(again, "records_seed_again_paused"), names[0],
                                 "world %d is named on the pause as its seed says" % seeds[0])
                self.assertEqual(again.exit_by_escape(), 0, again.output())


if __name__ == "__main__":
    unittest.main()
