"""The web build (scripts/package-web) in Debian's headless Chromium, from the page served on
localhost: the menu on the canvas, a click on Play and held keys moving the player, a game left
keeping its replay through a reload (IndexedDB), the last game's replay offered as a download,
a game won (one zombie hunted with held keys) setting a record that a reload keeps, with its
replay verifying, records kept in the storage read after a reload, a damaged stored file kept
aside while the game plays, a dropped replay played, F11 and the page's button going full
screen, a high-density screen drawn at its own pixels and the page resized, the music and the
shots heard in the browser's sound output, and the committed replays verifying in the page.
Nothing is fetched from outside localhost.

    MIRELOCK_WEB_BUILD=build-web /usr/bin/python3 e2e/web_check.py
"""

import json
import os
import time
import unittest

from hunt import LOST_LINES, ONE_ZOMBIE, ONE_ZOMBIE_DIRECTION, VICTORY_LINES, hunt
from image import changed_share
from recognise import (PAUSED_LINES, centre, in_game, looks_like_menu, menu_buttons,
                       overlay_shows)
from web_session import WebSession

WIDTH, HEIGHT = 1280, 720
BUILD = os.environ.get("MIRELOCK_WEB_BUILD", "build-web")
REPLAYS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "replays")
# Measures what the page sends to the browser's sound output (web/sound_tap.js).
SOUND_TAP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web", "sound_tap.js")
# Loading the page, the data and the first frame, on a busy machine.
START_TIMEOUT = 60
# Games of the one-zombie world played before the zombie is felled, at most.
HUNTS = 4


def kept_file(page, name):
    """The bytes of a file of the game's folder in the browser's storage, as a list, or None."""
    return page.evaluate("""() => {
        try { return Array.from(FS.readFile('/mirelock/%s')); } catch (e) { return null; }
    }""" % name)


def stored_text(page, name):
    """A file of the game's folder as the browser's storage (IndexedDB) holds it, as text, or
    None: what a reload reads back."""
    return page.evaluate("""() => new Promise((done) => {
        const opened = indexedDB.open('/mirelock');
        opened.onerror = () => done(null);
        opened.onsuccess = () => {
            const db = opened.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
            const read = db.transaction('FILE_DATA').objectStore('FILE_DATA')
                .get('/mirelock/%s');
            read.onerror = () => { db.close(); done(null); };
            read.onsuccess = () => {
                db.close();
                const entry = read.result;
                done(entry ? new TextDecoder('latin1').decode(entry.contents) : null);
            };
        };
    })""" % name)


def synced_count(page):
    return int(page.evaluate("() => Number(document.body.dataset.synced || 0)"))


def wait_for(page, expression, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = page.evaluate(expression)
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("%s did not hold within %.0f s" % (expression, timeout))


class WebPageTest(unittest.TestCase):
    def tearDown(self):
        pass

    def open_menu(self, page, name):
        started = time.monotonic()
        page.open()
        menu = page.wait_screen(looks_like_menu(WIDTH, HEIGHT), name, timeout=START_TIMEOUT)
        return menu, time.monotonic() - started

    def walk(self, page, start):
        before = start
        for key in ["d", "a", "w", "s"]:
            page.key_hold(key, 1.0)
            after = page.screenshot("web_game_after_%s" % key)
            if changed_share(before, after) > 0.5:
                return after
            before = after
        return None

    def test_menu_game_and_records_through_a_reload(self):
        with WebSession(BUILD, WIDTH, HEIGHT) as page:
            _, seconds = self.open_menu(page, "web_menu")
            print("web: the menu's first frame %.2f s after the page was opened" % seconds)
            # Until the page is clicked it says where the keys go.
            self.assertTrue(page.evaluate("() => !document.getElementById('clickToPlay').hidden"))
            self.assertEqual(page.evaluate("() => document.getElementById('canvas').width"), WIDTH)

            play = menu_buttons(WIDTH, HEIGHT)[0]
            page.click(*centre(play))
            start = page.wait_screen(in_game(WIDTH, HEIGHT), "web_game_start", timeout=20)
            self.assertTrue(page.evaluate("() => document.getElementById('clickToPlay').hidden"))
            self.assertIsNotNone(self.walk(page, start), "no walking key moved the world")

            synced = synced_count(page)
            page.press("Escape")
            page.wait_screen(looks_like_menu(WIDTH, HEIGHT), "web_menu_after_game", timeout=10)
            wait_for(page, "() => Number(document.body.dataset.synced || 0) > %d" % synced, 20)
            # A game left without a kill sets no record; its replay is kept as the last game's.
            replay = kept_file(page, "last.replay")
            self.assertIsNotNone(replay, "the game left kept no replay")
            # The last game's replay is offered as a download, the same bytes.
            self.assertTrue(page.evaluate("() => !document.getElementById('replayDownload').hidden"))
            downloaded = os.path.join(page._grab_dir, "downloaded.replay")
            page.send("download", selector="#replayDownload", path=downloaded)
            with open(downloaded, "rb") as file:
                self.assertEqual(file.read(), bytes(replay))
            os.remove(downloaded)

            page.reload()
            page.wait_screen(looks_like_menu(WIDTH, HEIGHT), "web_menu_reloaded",
                             timeout=START_TIMEOUT)
            self.assertEqual(kept_file(page, "last.replay"), replay)
            self.assertEqual(page.outside_requests(), 0)

    def test_the_music_and_the_shots_reach_the_browsers_sound_output(self):
        with WebSession(BUILD, WIDTH, HEIGHT) as page:
            with open(SOUND_TAP) as tap:
                page.before_page(tap.read())
            self.open_menu(page, "web_sound_menu")
            # Beside the buttons: the page takes the keys, and sound may start.
            page.click(20, HEIGHT - 20)
            time.sleep(1)
            before = page.evaluate("() => window.mirelockSound")
            time.sleep(2)
            menu = page.evaluate("() => window.mirelockSound")
            # The output runs in real time, and the menu's theme is in it.
            self.assertGreater(menu["samples"] - before["samples"], 44100, menu)
            self.assertGreater(menu["peak"], 0.02, menu)
            self.assertGreater(menu["loud"] - before["loud"], 5000, (before, menu))
            page.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            page.wait_screen(in_game(WIDTH, HEIGHT), "web_sound_game", timeout=20)
            page.key_hold("ArrowRight", 1.5)
            shots = page.evaluate("() => window.mirelockSound")
            # The shots fired are louder than the music alone.
            self.assertGreater(shots["peak"], max(0.05, menu["peak"]), shots)

    def test_f11_and_the_button_go_full_screen(self):
        full = "() => document.fullscreenElement === document.documentElement"
        with WebSession(BUILD, WIDTH, HEIGHT) as page:
            self.open_menu(page, "web_full_screen_menu")
            page.click(20, HEIGHT - 20)
            self.assertFalse(page.evaluate(full))
            page.press("F11")
            wait_for(page, full, 10)
            # The browser's Escape leaves full screen; here the page is told as it would be.
            page.evaluate("() => document.exitFullscreen()")
            wait_for(page, "() => !document.fullscreenElement", 10)
            box = page.evaluate("""() => {
                const r = document.getElementById('fullScreen').getBoundingClientRect();
                return [r.left + r.width / 2, r.top + r.height / 2];
            }""")
            page.click(int(box[0]), int(box[1]), hold=0.1)
            wait_for(page, full, 10)
            # The game saw neither: its menu stands, the keys still its own.
            menu = page.wait_screen(looks_like_menu(WIDTH, HEIGHT), "web_full_screen", timeout=10)
            self.assertTrue(looks_like_menu(WIDTH, HEIGHT)(menu))
            self.assertTrue(page.evaluate("() => document.activeElement.id === 'canvas'"))

    def test_a_high_density_screen_gets_a_canvas_of_its_own_pixels(self):
        # Two device pixels to a CSS pixel: the game draws every device pixel of the page, as
        # sharp as on a desktop of that many pixels, before and after the page is resized.
        def canvas_size(page):
            return page.evaluate("""() => {
                const canvas = document.getElementById('canvas');
                return [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight];
            }""")
        with WebSession(BUILD, WIDTH // 2, HEIGHT // 2, pixel_ratio=2) as page:
            page.open()
            # The page's note on the keys, twice as large in device pixels, covers Play: a
            # click beside the buttons gives the game the keys and takes the note away.
            page.click(20, HEIGHT // 2 - 20)
            page.wait_screen(looks_like_menu(WIDTH, HEIGHT), "web_dense_menu",
                             timeout=START_TIMEOUT)
            self.assertEqual(canvas_size(page), [WIDTH, HEIGHT, WIDTH // 2, HEIGHT // 2])
            wider, higher = 1600, 900
            page.resize(wider // 2, higher // 2)
            menu = page.wait_screen(looks_like_menu(wider, higher), "web_dense_resized",
                                    timeout=30)
            self.assertTrue(looks_like_menu(wider, higher)(menu), "the menu laid out again")
            self.assertEqual(canvas_size(page), [wider, higher, wider // 2, higher // 2])
            # The pointer in CSS pixels finds the button drawn in device pixels.
            play = centre(menu_buttons(wider, higher)[0])
            page.click(play[0] // 2, play[1] // 2)
            game = page.wait_screen(in_game(wider, higher), "web_dense_game", timeout=30)
            self.assertTrue(in_game(wider, higher)(game), "Play clicked at half its pixels")

    def test_a_game_won_sets_a_record_kept_through_a_reload(self):
        # One zombie, hunted with held keys as a player would, until it falls.
        query = "?" + "&".join("arg=" + arg for arg in ONE_ZOMBIE)
        with WebSession(BUILD, WIDTH, HEIGHT) as page:
            page.open(query)
            page.wait_screen(looks_like_menu(WIDTH, HEIGHT), "web_hunt_menu",
                             timeout=START_TIMEOUT)
            # A click on the canvas, off the buttons, gives it the keys.
            page.click(WIDTH // 2, HEIGHT - 8)
            self.assertTrue(page.evaluate("() => document.getElementById('clickToPlay').hidden"))
            page.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            page.wait_screen(in_game(WIDTH, HEIGHT), "web_hunt_start", timeout=20)
            started = time.monotonic()
            for attempt in range(HUNTS):
                won = hunt(page, WIDTH, HEIGHT, ONE_ZOMBIE_DIRECTION, VICTORY_LINES, LOST_LINES,
                           120)
                if won is not None:
                    break
                page.save(page.grab(), "web_hunt_lost_%d" % attempt)
                page.key_hold("Return", 0.3)
                page.wait_screen(in_game(WIDTH, HEIGHT), "web_hunt_again", timeout=20)
            else:
                self.fail("the zombie felled the player in every game")
            page.save(won, "web_hunt_won")
            print("web: the zombie felled in game %d, %.1f s after Play" %
                  (attempt + 1, time.monotonic() - started))
            # An Escape begun in a game only leaves it, however long it is held.
            page.key_hold("Escape", 0.5)
            page.wait_screen(looks_like_menu(WIDTH, HEIGHT), "web_hunt_menu_after",
                             timeout=10)
            record = "[world %s %s]" % (ONE_ZOMBIE[1], ONE_ZOMBIE[3])
            deadline = time.monotonic() + 20
            while record not in (stored_text(page, "records.ini") or ""):
                self.assertLess(time.monotonic(), deadline,
                                "the browser's storage never held the record")
                time.sleep(0.2)

            page.reload()
            page.wait_screen(looks_like_menu(WIDTH, HEIGHT), "web_hunt_menu_reloaded",
                             timeout=START_TIMEOUT)
            page.console()
            page.send("open", path="?arg=--records")
            wait_for(page, "() => document.body.dataset.ended === '0'", START_TIMEOUT)
            lines = page.console()
            world = r"world %s, %s mob" % (ONE_ZOMBIE[1], ONE_ZOMBIE[3])
            fastest = [line for line in lines if line.startswith("Fastest victory: ")]
            self.assertEqual(len(fastest), 1, lines)
            self.assertRegex(fastest[0], r"^Fastest victory: \d+:\d\d\.\d \(%s\)$" % world)
            kept = [line for line in lines if line.startswith("In %s: " % world)]
            self.assertEqual(len(kept), 1, lines)
            self.assertRegex(kept[0], r"^In %s: fastest victory \d+:\d\d\.\d, most kills in a "
                                      r"lost game (none|0); replay (\S+)$" % world)
            replay = kept[0].rsplit("; replay ", 1)[1]

            # The record's replay and the last game's, read back from the storage, play the
            # same game again.
            page.send("open", path="?arg=--verify&arg=%s&arg=/mirelock/last.replay" % replay)
            status = wait_for(page, "() => document.body.dataset.ended", START_TIMEOUT)
            lines = page.console()
            self.assertIn('"%s": same' % replay, lines)
            self.assertIn('"/mirelock/last.replay": same', lines)
            self.assertEqual(status, "0", lines)
            self.assertEqual(page.outside_requests(), 0)

    def test_records_kept_in_storage_are_read_after_a_reload(self):
        with WebSession(BUILD, WIDTH, HEIGHT) as page:
            self.open_menu(page, "web_menu_before_records")
            records = ("# Mirelock keeps this file whole: it ends in \"# end\".\n[overall]\n"
                       "fastest_victory=83.44\nfastest_victory_world=7 50\n[world 7 50]\n"
                       "fastest_victory=83.44\nplayed=1\n# end\n")
            page.evaluate("""() => new Promise((done) => {
                FS.writeFile('/mirelock/records.ini', %s);
                FS.syncfs(false, done);
            })""" % json.dumps(records))
            page.console()
            page.send("open", path="?arg=--records")
            lines = wait_for(page, "() => document.body.dataset.ended === '0'", START_TIMEOUT)
            lines = page.console()
            self.assertIn("Fastest victory: 1:23.4 (world 7, 50 mobs)", lines)
            self.assertEqual(page.outside_requests(), 0)

    def test_a_damaged_stored_file_is_kept_aside(self):
        with WebSession(BUILD, WIDTH, HEIGHT) as page:
            self.open_menu(page, "web_menu_before_damage")
            page.evaluate("""() => new Promise((done) => {
                FS.writeFile('/mirelock/settings.ini', 'not settings at all\\n');
                FS.syncfs(false, done);
            })""")
            page.console()
            page.reload()
            page.wait_screen(looks_like_menu(WIDTH, HEIGHT), "web_menu_damaged_settings",
                             timeout=START_TIMEOUT)
            lines = [line for line in page.console() if "settings.ini" in line]
            self.assertEqual(len(lines), 1, lines)
            names = page.evaluate("() => FS.readdir('/mirelock')")
            self.assertTrue([n for n in names if n.startswith("settings.ini.") and "damaged" in n]
                            or len([n for n in names if n.startswith("settings.ini")]) > 1, names)
            self.assertEqual(page.outside_requests(), 0)

    def test_a_dropped_replay_plays(self):
        with WebSession(BUILD, WIDTH, HEIGHT) as page:
            self.open_menu(page, "web_menu_before_drop")
            # A long replay: the page stays on it while the test looks.
            page.send("drop", file=os.path.join(REPLAYS, "lost.replay"), name="lost.replay")
            page.wait_screen(in_game(WIDTH, HEIGHT), "web_dropped_replay", timeout=START_TIMEOUT)
            self.assertIn("replay=dropped", page.evaluate("() => location.search"))
            self.assertEqual(page.outside_requests(), 0)

    def test_a_hidden_tab_pauses_the_game(self):
        with WebSession(BUILD, WIDTH, HEIGHT) as page:
            self.open_menu(page, "web_menu_before_hiding")
            page.click(*centre(menu_buttons(WIDTH, HEIGHT)[0]))
            page.wait_screen(in_game(WIDTH, HEIGHT), "web_game_before_hiding", timeout=20)
            # The tab hidden, as the browser tells a page whose tab is left.
            page.evaluate("""() => {
                Object.defineProperty(document, 'hidden', {value: true, configurable: true});
                Object.defineProperty(document, 'visibilityState', {value: 'hidden',
                                                                    configurable: true});
                document.dispatchEvent(new Event('visibilitychange'));
            }""")
            paused = page.wait_screen(overlay_shows(PAUSED_LINES), "web_game_hidden_paused", timeout=10)
            time.sleep(1.0)
            self.assertEqual(changed_share(paused, page.screenshot("web_game_still_paused")), 0)

    def test_without_webgl_the_page_says_so(self):
        with WebSession(BUILD, WIDTH, HEIGHT, webgl=False) as page:
            page.open()
            text = wait_for(page, "() => document.getElementById('message').textContent", 20)
            self.assertIn("WebGL", text)
            self.assertEqual(page.outside_requests(), 0)

    def test_the_committed_replays_verify(self):
        names = sorted(n for n in os.listdir(REPLAYS) if n.endswith(".replay"))
        files = {}
        for name in names:
            with open(os.path.join(REPLAYS, name), "rb") as file:
                files["/tmp/" + name] = file.read()
        query = "?arg=--verify" + "".join("&arg=/tmp/" + name for name in names)
        with WebSession(BUILD, WIDTH, HEIGHT) as page:
            page.open(query, files=files)
            status = wait_for(page, "() => document.body.dataset.ended", 300)
            lines = page.console()
            for name in names:
                self.assertIn('"/tmp/%s": same' % name, lines)
            self.assertEqual(status, "0", lines)
            self.assertEqual(page.outside_requests(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
