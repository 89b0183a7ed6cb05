"""A game's events seen where they happen, at 1024x768, in kept games of tests/replays. The won game

(`--seed 55 --mobs 1`: the zombie comes down onto the player, sits on it and takes four of its
bullets): watched with every effect, the frame after a bullet hits the zombie shows its sprite
brighter than its texture, the player in contact shows the screen's edges red, and the panel's
health falls; watched with `--effects off`, the zombie's sprite is its texture in every frame
and the edges stay the ground's, while the panel shows the health falling all the same. In
zombie_felled.replay (`--seed 55 --mobs 2`: the player fells the zombie, then stands still while
the other mob is far away) the zombie's place shows its mark for seconds after its fall, and
the ground again once the mark has faded; without effects, the ground at once. Drawn under
`--timedemo` at 640x480 with `--effects off`, frames of zombie_felled.replay while the zombie is
hit, while it sits on the player and after its fall are, outside the panel, the frames the game
drew before it had effects or a panel (e2e/frames/before_effects); with every effect they are
not."""

import os
import re
import tempfile
import time
import unittest

import PIL.Image
import PIL.ImageChops
import PIL.ImageGrab

from image import Image
from project import asset_path, game_binary, shots_dir
from recognise import mob_sprites
from session import Session

WIDTH, HEIGHT = 1024, 768
WON_REPLAY = os.path.join("tests", "replays", "won.replay")
FELLED_REPLAY = os.path.join("tests", "replays", "zombie_felled.replay")
# The replay lasts 8.3 s of game; with start-up and the win's lines well within this.
WATCH_SECONDS = 16
# Where the zombie sits on the player, at the screen's middle: the box read in every frame.
ZOMBIE_BOX = (400, 250, 620, 450)
SPRITE = 32
# The panel at the bottom left: its health bar's colour.
HUD_BOX = (0, HEIGHT - 100, 260, HEIGHT)
HUD_RED = (230, 40, 40)


def zombie_texture():
    with PIL.Image.open(asset_path("textures", "zombie.png")) as picture:
        texture = picture.convert("RGBA")
    return [texture.getpixel((x, y)) for y in range(SPRITE) for x in range(SPRITE)]


class Crop:
    """A part of a screenshot, read as RGB pixels."""

    def __init__(self, picture, box):
        self.left, self.top = box[0], box[1]
        self.width, self.height = box[2] - box[0], box[3] - box[1]
        self.data = picture.crop(box).convert("RGB").tobytes()

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])


# A pixel of pure red, or of red whitened evenly (g = b).
BAR_PIXEL = re.compile(rb"\xff(.)\1", re.DOTALL)


def zombie_bars(crop):
    """[(x, y)] of the zombie's health bar in the crop, its whole sprite above it in the crop:
    five rows of pure red (r 255, g = b), whitened (g = b > 0) while it flashes; not the
    player's four rows over green."""
    found = []
    for match in BAR_PIXEL.finditer(crop.data):
        if match.start() % 3:
            continue
        x, y = (match.start() // 3) % crop.width, (match.start() // 3) // crop.width
        if y < 5 + SPRITE or y + 6 > crop.height or x + SPRITE > crop.width:
            continue
        g = match.group(1)[0]
        if g > 200:
            # White, as the words over the won game are: a bar whitens to 180 at most.
            continue

        def bar(p):
            return p[0] == 255 and p[1] == p[2] == g
        if (x > 0 and bar(crop.pixel(x - 1, y))) or bar(crop.pixel(x, y - 1)):
            continue
        rows = [crop.pixel(x, y + i) for i in range(6)]
        if all(bar(p) for p in rows[:5]) and not bar(rows[5]):
            found.append((x, y))
    return found


# The upper half of the zombie's sprite: the player's bars, drawn over every actor, may cover
# its lower half while it sits on the player.
SEEN_ROWS = SPRITE // 2


def opaque_pixels(texture):
    return len(texture_around(texture))


def texture_around(texture):
    """Per opaque texel of the sprite's upper half: (x, y, the brightest sum of the texels
    around it, the least of each channel around it, the colours around it, its own in the
    middle where it has all eight neighbours)."""
    texels = []
    for y in range(SEEN_ROWS):
        for x in range(SPRITE):
            if texture[y * SPRITE + x][3] < 255:
                continue
            around = [texture[j * SPRITE + i][:3] for j in range(max(0, y - 1), min(SPRITE, y + 2))
                      for i in range(max(0, x - 1), min(SPRITE, x + 2))]
            texels.append((x, y, max(sum(t) for t in around),
                           tuple(min(t[c] for t in around) for c in range(3)), around))
    return texels


def brighter_than_texture(crop, bar, texels):
    """How many of the texture's opaque texels in the sprite's upper half show clearly brighter
    than the texture around them on the sprite above the bar at (x, y), and how many show as
    one of the texels around them (a sprite at a fraction of a pixel may show a neighbour's)."""
    left, top = bar[0], bar[1] - 5 - SPRITE
    brighter = exact = 0
    for x, y, brightest, least, around in texels:
        shown = crop.pixel(left + x, top + y)
        # Brightened: lighter than the texture anywhere around, darker in no channel (as a
        # bullet flying over it would be) and as green as the zombie is there (the ground, where
        # a screen read while the game copies its frame shows no sprite yet, is brown).
        texel = around[len(around) // 2] if len(around) == 9 else None
        green = texel is not None and texel[1] > max(texel[0], texel[2]) and \
            shown[1] > max(shown[0], shown[2])
        if green and sum(shown) >= brightest + 45 and \
                all(shown[c] >= least[c] for c in range(3)):
            brighter += 1
        elif any(max(abs(shown[c] - t[c]) for c in range(3)) <= 3 for t in around):
            exact += 1
    return brighter, exact


def redness(picture, box):
    """The mean of red over the other two channels in the box."""
    crop = Crop(picture, box)
    total = 0
    for y in range(crop.height):
        for x in range(crop.width):
            r, g, b = crop.pixel(x, y)
            total += r - (g + b) / 2
    return total / (crop.width * crop.height)


def red_edges(picture):
    """Whether all four edges of the screen are far redder than the ground a band inside."""
    w, h = WIDTH, HEIGHT
    sides = [((0, h // 2 - 40, 3, h // 2 + 40), (110, h // 2 - 40, 113, h // 2 + 40)),
             ((w - 3, h // 2 - 40, w, h // 2 + 40), (w - 113, h // 2 - 40, w - 110, h // 2 + 40)),
             ((w // 2 + 100, 0, w // 2 + 180, 3), (w // 2 + 100, 110, w // 2 + 180, 113)),
             ((w // 2 + 100, h - 3, w // 2 + 180, h), (w // 2 + 100, h - 113, w // 2 + 180,
                                                        h - 110))]
    return all(redness(picture, outer) - redness(picture, inner) > 40 for outer, inner in sides)


def hud_health_bar(picture):
    """The length of the panel's red health bar, or None when no panel shows."""
    crop = Crop(picture, HUD_BOX)
    longest = 0
    for y in range(0, crop.height, 2):
        run = 0
        for x in range(crop.width):
            run = run + 1 if crop.pixel(x, y) == HUD_RED else 0
            longest = max(longest, run)
    return longest or None


def hud_digits(picture):
    """The panel's health line, where its number stands, as bytes."""
    return Crop(picture, HUD_BOX).data


class Watched:
    """What watching the kept won game showed, frame by frame as fast as they could be read."""

    def __init__(self, mode):
        self.zombie_frames = []
        self.edge_frames = 0
        self.frames = 0
        self.health_bars = []
        self.first_panel = self.last_panel = None
        with Session(WIDTH, HEIGHT, args=["--replay", WON_REPLAY, "--effects", mode],
                     start_timeout=30) as game:
            start = time.monotonic()
            last_full = 0
            while time.monotonic() - start < WATCH_SECONDS:
                picture = PIL.ImageGrab.grab(xdisplay=game.server.display)
                self.frames += 1
                self.zombie_frames.append(Crop(picture, ZOMBIE_BOX))
                if time.monotonic() - last_full > 0.3:
                    # The whole screen's tests are slower: a few times a second.
                    last_full = time.monotonic()
                    self.edge_frames += red_edges(picture)
                    bar = hud_health_bar(picture)
                    if bar is not None:
                        self.health_bars.append(bar)
                        self.first_panel = self.first_panel or hud_digits(picture)
                        self.last_panel = hud_digits(picture)
                    if len(self.health_bars) == 1:
                        picture.save(os.path.join(shots_dir(), "effects_%s_start.png" % mode))
            picture.save(os.path.join(shots_dir(), "effects_%s_end.png" % mode))

    def zombie_looks(self, texture):
        """(brighter, exact) of the zombie's sprite in every frame that shows its bar."""
        texels = texture_around(texture)
        looks = []
        seen = {}
        for crop in self.zombie_frames:
            # A frame read twice is looked at once.
            if crop.data not in seen:
                seen[crop.data] = [brighter_than_texture(crop, bar, texels)
                                   for bar in zombie_bars(crop)]
            looks += seen[crop.data]
        return looks


class EffectsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.texture = zombie_texture()
        cls.full = Watched("full")
        cls.off = Watched("off")

    def test_a_hit_zombie_flashes_brighter_than_its_texture(self):
        looks = self.full.zombie_looks(self.texture)
        self.assertTrue(looks, "the zombie sits on the player")
        opaque = opaque_pixels(self.texture)
        flashes = [look for look in looks if look[0] >= opaque // 4]
        self.assertTrue(flashes, "some frame after a hit shows the zombie brightened: %s" %
                        sorted(looks, reverse=True)[:5])
        self.assertTrue(any(exact >= opaque * 9 // 10 for _, exact in looks),
                        "between hits the zombie shows as its texture")

    def test_without_effects_the_zombie_is_its_texture_in_every_frame(self):
        looks = self.off.zombie_looks(self.texture)
        opaque = opaque_pixels(self.texture)
        self.assertGreater(len(looks), 10, "the zombie is seen in many frames")
        for brighter, _ in looks:
            self.assertLess(brighter, 5, looks)
        # The player's bullets may cover a part of it, a bullet a third of the sprite; a
        # screen read while the game copies its frame to it may show the bar without the sprite.
        shown = [look for look in looks if look[1] > opaque // 2]
        self.assertGreater(len(shown), len(looks) * 0.8, looks)

    def test_contact_reddens_the_edges_only_with_effects(self):
        self.assertGreater(self.full.edge_frames, 2, "the zombie on the player reddens the edges")
        self.assertEqual(self.off.edge_frames, 0)

    def test_the_panel_shows_the_health_falling_in_both(self):
        for watched in (self.full, self.off):
            bars = watched.health_bars
            self.assertTrue(bars, "the panel shows")
            self.assertLess(min(bars), max(bars[:2]) - 10, "the bar shortens with the health")
            self.assertNotEqual(watched.first_panel, watched.last_panel, "the number changes")


class Felled:
    """The zombie's last place and the screens after its fall in the kept game, as watched."""

    def __init__(self, mode):
        self.last_seen = None
        self.fell_at = None
        self.after = []
        unseen = []
        with Session(WIDTH, HEIGHT, args=["--replay", FELLED_REPLAY, "--effects", mode],
                     start_timeout=30) as game:
            start = time.monotonic()
            # The game lasts 18.5 s: the zombie falls about 9.5 s in.
            while time.monotonic() - start < 25:
                image = game.grab()
                now = time.monotonic()
                if self.fell_at is None:
                    mobs = mob_sprites(image)
                    if mobs:
                        self.last_seen = mobs[0]
                        unseen = []
                    elif self.last_seen is not None:
                        # Unseen for half a second: fallen (a flash hides its bar 0.1 s).
                        unseen.append((now, image))
                        if now - unseen[0][0] > 0.5:
                            self.fell_at = unseen[0][0]
                            self.after = [(then - self.fell_at, seen) for then, seen in unseen]
                else:
                    self.after.append((now - self.fell_at, image))
                    if now - self.fell_at > 7:
                        break
            game.save(self.at(2.2), "felled_%s_mark" % mode)

    def at(self, seconds):
        """The screen read closest to that many seconds after the fall was seen."""
        return min(self.after, key=lambda entry: abs(entry[0] - seconds))[1]

    def place(self):
        """The upper part of the zombie's sprite where it was last seen, as a box: it fell on
        the player, whose reload bar above its sprite comes and goes under the lower part."""
        left, top = self.last_seen
        return (left, top, left + SPRITE, top + SPRITE * 9 // 16)


def mean_difference(first, second, box):
    total = count = 0
    for (_, _, a), (_, _, b) in zip(first.pixels(box), second.pixels(box)):
        total += sum(abs(a[i] - b[i]) for i in range(3))
        count += 1
    return total / (3 * count)


class FallenMarkTest(unittest.TestCase):
    def test_a_fallen_mobs_place_differs_from_the_ground_for_seconds(self):
        full = Felled("full")
        off = Felled("off")
        self.assertIsNotNone(full.fell_at, "the zombie falls")
        self.assertIsNotNone(off.fell_at)
        place = full.place()
        self.assertLess(max(abs(a - b) for a, b in zip(place, off.place())), 20,
                        "the same place in both")
        # The world stands as it was with nothing moving near: after its fall without effects
        # the place is the ground, in one screen as in the next.
        self.assertLess(mean_difference(off.at(2.2), off.at(5.5), place), 2)
        # The mark fades from its fall on, so by 2.2 s it stands out less: twice what the
        # stillness above allows is a mark, and no slow frame blurs it to that.
        for seconds in (0.8, 1.5, 2.2):
            self.assertGreater(mean_difference(full.at(seconds), off.at(seconds), place), 4,
                               "the mark %.1f s after the fall" % seconds)
        # Faded after five seconds: the ground again.
        self.assertLess(mean_difference(full.at(6.5), off.at(6.5), place), 2)


# Frames drawn before the game had effects or a panel, by flip count (see the folder's README).
BEFORE_EFFECTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "frames",
                              "before_effects")
BEFORE_FRAMES = (391, 431, 561, 651)
FRAME_LIBRARY = os.path.join(os.path.dirname(game_binary()), "libmirelock_last_frame.so")
SMALL = (640, 480)
# The panel's corner of a 640x480 screen, which those frames did not have.
SMALL_PANEL = (0, 400, 200, 480)
# Pixels differing by more than a rounding: a renderer on another processor may round a few.
ROUNDING, ROUNDED_PIXELS = 16, 64


def frames_drawn(mode, folder):
    """The replay's frames BEFORE_FRAMES drawn under --timedemo with these effects."""
    with Session(*SMALL, wait_window=False,
                 args=["--windowed", "%dx%d" % SMALL, "--replay", FELLED_REPLAY, "--timedemo",
                       "--effects", mode],
                 env={"LD_PRELOAD": FRAME_LIBRARY,
                      "MIRELOCK_FRAMES_AT": ",".join(str(n) for n in BEFORE_FRAMES),
                      "MIRELOCK_FRAMES_DIR": folder}) as replay:
        status = replay.wait_exit(120)
        output = replay.output()
    assert status == 0 and "outcome: same" in output, output
    frames = {}
    for number in BEFORE_FRAMES:
        with PIL.Image.open(os.path.join(folder, "frame-%d.png" % number)) as picture:
            frames[number] = picture.convert("RGB")
    return frames


def pixels_apart(picture, reference):
    """How many pixels outside the panel's corner differ by more than a rounding."""
    difference = PIL.ImageChops.difference(picture, reference)
    difference.paste((0, 0, 0), SMALL_PANEL)
    red, green, blue = difference.split()
    largest = PIL.ImageChops.lighter(PIL.ImageChops.lighter(red, green), blue)
    return sum(largest.histogram()[ROUNDING + 1:])


class BeforeEffectsTest(unittest.TestCase):
    def test_without_effects_the_frames_are_those_before_effects_but_for_the_panel(self):
        references = {}
        for number in BEFORE_FRAMES:
            path = os.path.join(BEFORE_EFFECTS, "zombie_felled-%d.png" % number)
            with PIL.Image.open(path) as picture:
                references[number] = picture.convert("RGB")
        with tempfile.TemporaryDirectory() as off_folder, \
                tempfile.TemporaryDirectory() as full_folder:
            off = frames_drawn("off", off_folder)
            full = frames_drawn("full", full_folder)
        for number in BEFORE_FRAMES:
            apart = pixels_apart(off[number], references[number])
            if apart > ROUNDED_PIXELS:
                off[number].save(os.path.join(shots_dir(), "before_effects_off_%d.png" % number))
            self.assertLessEqual(apart, ROUNDED_PIXELS, "frame %d without effects" % number)
            # The frames chosen show effects: a hit's flash, the red edges, the fall, the mark.
            self.assertGreater(pixels_apart(full[number], references[number]),
                               5 * ROUNDED_PIXELS, "frame %d with every effect" % number)


if __name__ == "__main__":
    unittest.main()
