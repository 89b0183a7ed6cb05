"""The files the game keeps, against the real program: text the configuration reader would loop
on for ever is damage (the window opens and one line names the file kept aside), a settings
file linked from another folder stays a link and its target gets the change, and two games
sharing one data folder both keep their results."""

import os
import tempfile
import unittest

from project import run_game
from records import END_LINE, FIRST_LINE, OwnFolders, read_records, records_file
from recognise import centre, in_game, looks_like_menu, looks_like_settings, menu_buttons
from session import Session
from waiting import wait_until

WIDTH, HEIGHT = 1024, 768

# A section name holding a character beyond Unicode's end (F4 90 80 80): the library's
# reader never finishes reading it.
BEYOND_UNICODE = b"[ke\xf4\x90\x80\x80ys]\nwalk_up=23\n"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def read(path):
    with open(path, "rb") as kept:
        return kept.read()


class EndlessTextTest(unittest.TestCase):
    def test_settings_beyond_unicode_open_the_window_and_say_one_line(self):
        with tempfile.TemporaryDirectory() as folder:
            settings = os.path.join(folder, "config", "mirelock", "settings.ini")
            write(settings, BEYOND_UNICODE)
            env = {"XDG_CONFIG_HOME": os.path.join(folder, "config")}
            with Session(WIDTH, HEIGHT, env=env, start_timeout=20) as game:
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT), "beyond_unicode_menu",
                                 timeout=20)
                lines = game.output().splitlines()
                self.assertEqual(len(lines), 1, game.output())
                self.assertIn(settings + ".bad", lines[0])
                self.assertEqual(game.exit_by_escape(), 0, game.output())
            self.assertEqual(read(settings + ".bad"), BEYOND_UNICODE)

    def test_records_beyond_unicode_are_listed_as_none_with_one_line(self):
        with OwnFolders() as folders:
            path = records_file(folders.data)
            write(path, BEYOND_UNICODE)
            # Raises TimeoutExpired, failing the test, if the reader loops.
            listed = run_game(["--records"], env=folders.env(), timeout=20)
            self.assertEqual(listed.returncode, 0, listed.stderr)
            self.assertIn("No records yet", listed.stdout)
            lines = listed.stderr.splitlines()
            self.assertEqual(len(lines), 1, listed.stderr)
            self.assertIn(path + ".bad", lines[0])
            self.assertEqual(read(path + ".bad"), BEYOND_UNICODE)


class LinkedSettingsTest(unittest.TestCase):
    def test_a_linked_settings_file_stays_a_link_and_its_target_changes(self):
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "dotfiles", "mirelock.ini")
            write(target, (FIRST_LINE + "[sound]\nvolume=100\n" + END_LINE).encode())
            link = os.path.join(folder, "config", "mirelock", "settings.ini")
            os.makedirs(os.path.dirname(link))
            os.symlink(os.path.join("..", "..", "dotfiles", "mirelock.ini"), link)
            env = {"XDG_CONFIG_HOME": os.path.join(folder, "config")}
            with Session(WIDTH, HEIGHT, env=env) as game:
                game.move_until(1, 1, looks_like_menu(WIDTH, HEIGHT, hovered=None),
                                "linked_menu")
                # Each press seen before the next: two taps within one slow frame count once.
                game.press("Down")
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=0), "linked_play_lit")
                game.press("Down")
                game.wait_screen(looks_like_menu(WIDTH, HEIGHT, hovered=1), "linked_lit")
                game.press("Return")
                game.wait_screen(looks_like_settings(WIDTH, HEIGHT, lit=0), "linked_settings")
                # The volume row is lit: Left takes it from 100 to 90, saved at once.
                game.press("Left")
                self.assertTrue(wait_for_text(target, "volume=90"), game.output())
                self.assertEqual(game.exit_by_escape(), 0, game.output())
                self.assertEqual(game.output(), "")
            self.assertTrue(os.path.islink(link))
            self.assertEqual(os.path.realpath(link), os.path.realpath(target))
            self.assertIn("volume=90", read(target).decode())


def wait_for_text(path, text, timeout=5):
    def holds():
        try:
            return text in read(path).decode(errors="replace")
        except FileNotFoundError:
            return False
    return wait_until(holds, timeout)


class SharedDataFolderTest(unittest.TestCase):
    def test_two_games_sharing_a_data_folder_keep_both_results(self):
        with OwnFolders() as folders:
            env = {"XDG_DATA_HOME": folders.data, "XDG_STATE_HOME": folders.state}
            # Both started, each with the records as they were (none), before either game ends.
            with Session(WIDTH, HEIGHT, env=env, args=["--seed", "11", "--mobs", "1"]) as first, \
                    Session(WIDTH, HEIGHT, env=env, args=["--seed", "12", "--mobs", "1"]) as second:
                for game, name in ((first, "shared_first"), (second, "shared_second")):
                    game.wait_screen(looks_like_menu(WIDTH, HEIGHT), name + "_menu", timeout=20)
                    game.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
                    game.wait_screen(in_game(WIDTH, HEIGHT), name + "_game", timeout=10)
                # Each game left with Escape counts as lost and is written at once.
                first.back_to_menu("shared_first_back")
                second.back_to_menu("shared_second_back")
                self.assertEqual(first.exit_by_escape(), 0, first.output())
                self.assertEqual(second.exit_by_escape(), 0, second.output())
                self.assertEqual(first.output() + second.output(), "")
            # Each left without a kill: neither sets a record, and neither's leaving loses what
            # the other kept (its game, as the last one).
            kept = read_records(folders.data)
            self.assertEqual(kept, {}, kept)
            self.assertTrue(os.path.exists(os.path.join(folders.state, "mirelock", "last.replay")))


if __name__ == "__main__":
    unittest.main()
