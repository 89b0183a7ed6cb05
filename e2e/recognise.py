"""What the game's screens look like, read off a screenshot: the main menu and its buttons, the
Settings, Instruction and Author screens, a game (the player's sprite and status bars, the mobs,
the arrows toward them, the words said over it) and the tiles of the world."""

import PIL.Image

from image import Image
from project import asset_path

# Menu colours, as the screen shows them.
BACKGROUND = (64, 51, 51)
BORDER = (185, 122, 87)
FILLING = (136, 0, 21)
BLACK = (0, 0, 0)

# In a game: the actors' sprites, and the player's status bars under its sprite.
SPRITE = 32
RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)


def close(actual, expected, tolerance=1):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


def lit(colour):
    """A colour drawn with the highlight: its own value plus a quarter of the background."""
    return tuple(min(255, c + b // 4) for c, b in zip(colour, BACKGROUND))


# The main menu's layout for a display of width x height: five buttons of width / 3 by
# height / 10 in a centred column, button i's top at half a button's height plus i fifths
# of the display height.

def menu_buttons(width, height):
    """(left, top, width, height) of the five menu buttons: Play, Settings, Instruction,
    Author, Exit."""
    button_width, button_height = width // 3, height // 10
    left = width // 2 - button_width // 2
    return [(left, button_height // 2 + (i * height) // 5, button_width, button_height)
            for i in range(5)]


def centre(button):
    left, top, width, height = button
    return left + width // 2, top + height // 2


def menu_frame(button_height):
    """The border band of a column button: 10 pixels, no more than a seventh of its height."""
    return max(1, min(10, button_height // 7))


def filling_point(button):
    """A point of the filling that the text never covers: just under the top band."""
    left, top, width, height = button
    frame = menu_frame(height)
    if frame == 10:
        return left + 14, top + 14
    return left + width // 2, top + frame + 1


def frame_point(button):
    """A point of the frame band at the left edge, half-way down."""
    left, top, _, height = button
    return left + min(4, menu_frame(height) // 2), top + height // 2


# The keys' light: the pointer's, and a white frame in the outer part of the border band.
FOCUS = (255, 255, 255)


def button_look(image, button):
    """"plain", "lit" (by the pointer) or "marked" (lit by the keys) when the button shows its
    frame and filling, else None."""
    frame = image.pixel(*frame_point(button))
    filling = image.pixel(*filling_point(button))
    if close(frame, BORDER, 2) and close(filling, FILLING, 2):
        return "plain"
    if close(frame, lit(BORDER), 2) and close(filling, lit(FILLING), 2):
        return "lit"
    if close(frame, FOCUS, 2) and close(filling, lit(FILLING), 2):
        return "marked"
    return None


def lit_as(looks, index):
    """Whether of the buttons' looks only the one at index (None: none) is lit, by the pointer
    or by the keys."""
    return [look != "plain" for look in looks] == [i == index for i in range(len(looks))]


ANY = "any"


def looks_like_menu(width, height, hovered=ANY):
    """A predicate for a screenshot that shows the main menu's five buttons. hovered: the
    index of the one button drawn lit, None for none, ANY when it does not matter."""
    buttons = menu_buttons(width, height)

    def check(image):
        looks = [button_look(image, b) for b in buttons]
        if None in looks:
            return False
        if hovered != ANY and not lit_as(looks, hovered):
            return False
        left, top, button_width, button_height = buttons[0]
        gap = image.pixel(left + button_width // 2, top + button_height + 10)
        return close(gap, BACKGROUND, 1)
    return check


# The Settings screen: a title, twenty rows in the menu's colours (the effects' volume, the
# music's, the display, the number of mobs, the view scale, the effects, the eleven actions'
# keys, the aim, Restore default keys, Back) in a centred list, and a hint line at the foot. Each
# row's frame band is a twelfth of its height (2 pixels at least).
SETTINGS_ROWS = 20


def back_button(width, height):
    """(left, top, width, height) of the Back button in the bottom-right corner of the
    Instruction and Author screens: a 15th of the screen's height (18 pixels at least), an
    eighth of its width (three times its height at least), a quarter of its height from the
    edges."""
    button_height = max(height // 15, 18)
    button_width = max(width // 8, 3 * button_height)
    margin = button_height // 4
    return (width - button_width - margin, height - button_height - margin, button_width,
            button_height)


def settings_left(width):
    """The left edge of the Settings screen's rows."""
    row_width = min(width - 2 * max(4, width // 40), max(width // 2, 560))
    return (width - row_width) // 2, row_width


def settings_rows(image):
    """(left, top, width, height) of the Settings screen's rows in sight, top to bottom: the
    runs of rows that are not the background down the rows' left edge."""
    left, row_width = settings_left(image.width)
    ys = [y for y in range(image.height) if not close(image.pixel(left + 1, y), BACKGROUND, 2)]
    return [(left, run[0], row_width, run[-1] - run[0] + 1) for run in runs_of_rows(ys, 1)]


def row_look(image, row):
    """"plain", "lit" or "marked" (lit by the keys) when a Settings row shows its frame and
    its strip, else None."""
    left, top, _, height = row
    edge = image.pixel(left + 1, top + height // 2)
    strip = image.pixel(left + 8, top + height // 2)
    if close(edge, BORDER, 2) and close(strip, FILLING, 2):
        return "plain"
    if close(edge, lit(BORDER), 2) and close(strip, lit(FILLING), 2):
        return "lit"
    if close(edge, FOCUS, 2) and close(strip, lit(FILLING), 2):
        return "marked"
    return None


def looks_like_settings(width, height, lit=ANY, rows=SETTINGS_ROWS):
    """A predicate for a screenshot of the Settings screen showing this many rows; lit: the
    index of the one row drawn lit (among those in sight), None for none, ANY when it does not
    matter."""
    def check(image):
        found = settings_rows(image)
        if len(found) != rows:
            return False
        looks = [row_look(image, row) for row in found]
        return None not in looks and (lit == ANY or lit_as(looks, lit))
    return check


def ink_outside(image, boxes, colour=BACKGROUND):
    """(x, y) of a pixel outside every box = (left, top, width, height) whose colour differs
    from colour, or None when the screen outside the boxes is plain."""
    for y in range(image.height):
        covering = sorted((left, left + width) for left, top, width, height in boxes
                          if top <= y < top + height)
        x = 0
        for start, end in covering + [(image.width, image.width)]:
            if start > x:
                found = image.row_extent(y, x, start, colour)
                if found:
                    return found[0], y
            x = max(x, end)
    return None


# The Instruction and Author screens: labels in boxes where the layout puts them, each in its
# own text colour.

PURPLE = (184, 3, 255)
LIGHT_PINK = (255, 128, 128)
DARK_GREEN = (0, 128, 0)


def instruction_labels(width, height):
    """The five instruction labels stand where the menu's five buttons stand; a smaller line
    naming the pause key runs across the foot of the screen between the Back buttons's room at
    either side, its font a 1.6th of the labels' (12 pixels at least) and its height a 15th of
    the screen's (or a third more than the font)."""
    font = max(int(height // 15 / 1.6), 12)
    foot = max(height // 15, font * 4 // 3)
    # Centred, clear of the Back button in the corner.
    back_left, _, back_width, _ = back_button(width, height)
    left = back_width + 2 * (width - back_left - back_width)
    return menu_buttons(width, height) + [(left, height - foot, width - 2 * left, foot)]


def author_labels(width, height):
    label_height = height // 10
    return [(0, label_height // 2 + (i * height) // 6, width, label_height) for i in range(6)]


# name, index of its menu button, label boxes, text colour of each label.
SCREENS = [
    ("instruction", 2, instruction_labels, [BLACK] * 6),
    ("author", 3, author_labels, [BLACK, PURPLE, PURPLE, BLACK, LIGHT_PINK, DARK_GREEN]),
]


def shows_labels(labels, colours):
    """A predicate: every label holds text of its colour, the Back button shows in its
    corner in the menu's look, and nothing is drawn elsewhere."""
    def check(image):
        for (left, top, width, height), colour in zip(labels, colours):
            if image.count_colour((left, top, left + width, top + height), colour) < 20:
                return False
        back = back_button(image.width, image.height)
        if button_look(image, back) is None:
            return False
        return ink_outside(image, list(labels) + [back]) is None
    return check


# The player in a game.

PANEL = (128, 128, 128)


def bar_fill(image, left, y, colour):
    """How many pixels of the 32-pixel status bar at (left, y) are filled with colour, the rest
    showing the grey panel; None when the pixels there are no such bar."""
    if not (0 <= y < image.height and 0 <= left and left + SPRITE <= image.width):
        return None
    filled = 0
    while filled < SPRITE and image.pixel(left + filled, y) == colour:
        filled += 1
    if any(image.pixel(x, y) != PANEL for x in range(left + filled, left + SPRITE)):
        return None
    return filled


def player_bars(image):
    """(x, y) of the player's sprite's top-left corner, found by its three status bars under
    it (health, stamina and magazine, 4 pixels each, the first 4 pixels below the sprite), or
    None. The health bar must show; the others may be short or empty."""
    for row in range(1, image.height - 8):
        # A mob touching the player draws its own red bar right beside the player's, in one
        # run: every red pixel may start the player's bar.
        for start, end in runs(image, row, RED):
            for left in range(start, end):
                if image.pixel(left, row - 1) == RED:
                    continue
                if (bar_fill(image, left, row, RED) and
                        bar_fill(image, left, row + 4, GREEN) is not None and
                        bar_fill(image, left, row + 8, BLUE) is not None):
                    return left, row - SPRITE - 4
    return None


def health(image):
    """The width of the player's red health bar, or None when the player is not drawn."""
    corner = player_bars(image)
    if corner is None:
        return None
    return bar_fill(image, corner[0], corner[1] + SPRITE + 4, RED)


_player_pixels = []


def player_drawn_at(image, left, top):
    """Whether the player's sprite is drawn with its top-left corner at (left, top): at least
    three quarters of the texture's opaque pixels show exactly (a mob beside the player may
    cover a few)."""
    if not _player_pixels:
        with PIL.Image.open(asset_path("textures", "player.png")) as texture:
            rgba = texture.convert("RGBA").tobytes()
        _player_pixels.extend((i % SPRITE, i // SPRITE, tuple(rgba[4 * i:4 * i + 3]))
                              for i in range(SPRITE * SPRITE) if rgba[4 * i + 3] == 255)
    if not (0 <= left and left + SPRITE <= image.width and 0 <= top and
            top + SPRITE <= image.height):
        return False
    shown = sum(1 for x, y, colour in _player_pixels if image.pixel(left + x, top + y) == colour)
    return shown >= 0.75 * len(_player_pixels)


def runs(image, y, colour):
    """The [start, end) runs of exactly colour along row y."""
    if not 0 <= y < image.height:
        return []
    found, start = [], None
    for x in range(image.width + 1):
        inside = x < image.width and image.pixel(x, y) == colour
        if inside and start is None:
            start = x
        elif not inside and start is not None:
            found.append((start, x))
            start = None
    return found


# The tiles of a game, read off the screen.

TILE = 64
TILE_KINDS = ["dirt", "sand", "gravel", "water", "lava", "stone"]


def tile_textures():
    """{kind: Image} of the six 64x64 tile textures the game draws unscaled."""
    return {kind: Image.load(asset_path("textures", kind + ".png")) for kind in TILE_KINDS}


def tile_kind(image, left, top, textures):
    """The kind of the tile drawn with its top-left corner at (left, top), or None.

    Nine probe points on a 3x3 lattice 24 pixels apart are compared with each texture pixel
    for pixel; a sprite (32x32) covers at most four of them, so the majority decides."""
    votes = {}
    for dy in (8, 32, 56):
        for dx in (8, 32, 56):
            x, y = left + dx, top + dy
            if not (0 <= x < image.width and 0 <= y < image.height):
                return None
            colour = image.pixel(x, y)
            for kind, texture in textures.items():
                if texture.pixel(dx, dy) == colour:
                    votes[kind] = votes.get(kind, 0) + 1
    if not votes:
        return None
    kind, count = max(votes.items(), key=lambda item: item[1])
    return kind if count >= 5 else None


def tiles_around_player(image, textures):
    """{(columns right, rows down): kind} of every whole tile on the screen, counted from the
    tile the player started on, found through the player's sprite: a player who has not yet
    moved stands a quarter tile inside its tile's top-left corner."""
    corner = player_bars(image)
    if corner is None:
        return {}
    left0, top0 = corner[0] - TILE // 4, corner[1] - TILE // 4
    found = {}
    for row in range(-(top0 // TILE) - 1, (image.height - top0) // TILE + 1):
        for column in range(-(left0 // TILE) - 1, (image.width - left0) // TILE + 1):
            kind = tile_kind(image, left0 + column * TILE, top0 + row * TILE, textures)
            if kind is not None:
                found[(column, row)] = kind
    return found


def in_game(width, height):
    """A predicate for a screenshot of a game on a screen of width x height: not the menu,
    and the player's status bars show."""
    def check(image):
        return not looks_like_menu(width, height)(image) and player_bars(image) is not None
    return check


# A mob in a game: its health bar, red on black, 5 pixels high and 32 wide, lies 5 pixels
# below its sprite (the player's bars are 4 pixels high, over a grey panel).

MOB_BAR_GAP = 5
MOB_BAR_HEIGHT = 5


def mob_sprites(image):
    """[(left, top)] of the sprites of the mobs on the screen, found by their health bars."""
    found = []
    for y in range(1, image.height - MOB_BAR_HEIGHT):
        for start, end in runs(image, y, RED):
            if image.pixel(start, y - 1) == RED:
                continue
            # Five red rows and then none: not the player's bar of four over green.
            if all(image.pixel(start, y + i) == RED for i in range(MOB_BAR_HEIGHT)) and \
                    image.pixel(start, y + MOB_BAR_HEIGHT) != RED and \
                    image.pixel(start, y + 4) != GREEN:
                found.append((start, y - MOB_BAR_GAP - SPRITE))
    return found


# The arrows at the screen's edge that point toward the last mobs off the screen.
PINK = (255, 64, 160)
# How far in from the screen's edge the arrows lie.
MARKER_BAND = 40


def edge_marker(image):
    """The middle of the pink arrow pixels in the band along the screen's edge, or None: with
    one mob off the screen, where it lies."""
    band = MARKER_BAND
    boxes = [(0, 0, image.width, band), (0, image.height - band, image.width, image.height),
             (0, band, band, image.height - band),
             (image.width - band, band, image.width, image.height - band)]
    found = [(x, y) for box in boxes for x, y, colour in image.pixels(box, 2) if colour == PINK]
    if not found:
        return None
    return (sum(x for x, _ in found) // len(found), sum(y for _, y in found) // len(found))


# The words said over a game (lost, won, paused): white text centred on the screen.

WHITE = (255, 255, 255)
# A paused game's lines: "Paused", how to go on, "Enter to play again", "Escape for the menu"
# and the world's name.
PAUSED_LINES = 5


def centre_span(xs, middle, gap=40):
    """(left, right) of the group of xs (split where they lie more than gap apart) that spans
    the middle, or None."""
    xs = sorted(xs)
    start = 0
    for i in range(1, len(xs) + 1):
        if i == len(xs) or xs[i] - xs[i - 1] > gap:
            if xs[start] - 8 <= middle <= xs[i - 1] + 8:
                return xs[start], xs[i - 1]
            start = i
    return None


def runs_of_rows(rows, gap):
    """The rows (y values) in runs, top to bottom: a run ends where more than gap - 1 rows in a
    row are missing."""
    runs = []
    for y in sorted(rows):
        if runs and y - runs[-1][-1] <= gap:
            runs[-1].append(y)
        else:
            runs.append([y])
    return runs


def overlay_lines(image):
    """[(left, top, right, bottom)] of each line of bright text in the middle of the screen,
    top to bottom: rows with bright pixels, split where a run of rows has none."""
    box = (image.width // 20, image.height // 10, image.width - image.width // 20,
           image.height - image.height // 10)
    rows = {}
    for x, y, colour in image.pixels(box):
        # The words are white on the grey band, grey where smoothed; a bullet's light beside
        # the band is yellow even at its brightest.
        if min(colour) >= 230 and max(colour) - min(colour) <= 3:
            rows.setdefault(y, []).append(x)
    lines = []
    for group in runs_of_rows(rows, 2):
        # A line is centred, so its glyphs' columns run across the middle; a bullet flying past
        # beside it stands apart from them and is no part of the line.
        span = centre_span({x for y in group for x in rows[y]}, image.width / 2)
        if span is None:
            continue
        left, right = span
        ys = [y for y in group if any(left <= x <= right for x in rows[y])]
        lines.append((left, ys[0], right, ys[-1]))
    # Glyphs' dots and accents make short runs of their own: a line of text is 6 pixels high.
    return [line for line in lines if line[3] - line[1] >= 5]


def overlay_shows(line_count):
    """A predicate for a screenshot with an overlay of line_count lines, each centred."""
    def check(image):
        lines = overlay_lines(image)
        return len(lines) == line_count and all(
            abs((left + right) / 2 - image.width / 2) <= 8 for left, _, right, _ in lines)
    return check
