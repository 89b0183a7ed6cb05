"""What the game's screens look like, read off a screenshot: the main menu and its buttons,
a game (the player's sprite and status bars) and the tiles of the world."""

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


def filling_point(button):
    """A point of the filling that the text never covers."""
    left, top, _, _ = button
    return left + 14, top + 14


def frame_point(button):
    """A point of the frame band at the left edge, half-way down."""
    left, top, _, height = button
    return left + 4, top + height // 2


def button_look(image, button):
    """"plain" or "lit" when the button shows its frame and filling, else None."""
    frame = image.pixel(*frame_point(button))
    filling = image.pixel(*filling_point(button))
    if close(frame, BORDER, 2) and close(filling, FILLING, 2):
        return "plain"
    if close(frame, lit(BORDER), 2) and close(filling, lit(FILLING), 2):
        return "lit"
    return None


ANY = "any"


def looks_like_menu(width, height, hovered=ANY):
    """A predicate for a screenshot that shows the main menu's five buttons. hovered: the
    index of the one button drawn lit, None for none, ANY when it does not matter."""
    buttons = menu_buttons(width, height)

    def check(image):
        looks = [button_look(image, b) for b in buttons]
        if None in looks:
            return False
        if hovered != ANY and looks != ["lit" if i == hovered else "plain" for i in range(5)]:
            return False
        left, top, button_width, button_height = buttons[0]
        gap = image.pixel(left + button_width // 2, top + button_height + 10)
        return close(gap, BACKGROUND, 1)
    return check


# The Settings screen: fourteen rows in the menu's colours, half the display wide, in a
# centred column: the volume, the display, the eleven actions' keys, Restore defaults.
SETTINGS_ROWS = 14


def settings_rows(width, height):
    """(left, top, width, height) of the Settings screen's rows."""
    row_width, row_height = width // 2, height // (SETTINGS_ROWS * 3 // 2 + 1)
    left = width // 2 - row_width // 2
    return [(left, row_height // 2 + (i * height) // SETTINGS_ROWS, row_width, row_height)
            for i in range(SETTINGS_ROWS)]


def looks_like_settings(width, height, lit=ANY):
    """A predicate for a screenshot of the Settings screen; lit: the index of the one row drawn
    lit, None for none, ANY when it does not matter."""
    rows = settings_rows(width, height)

    def check(image):
        for i, row in enumerate(rows):
            look = button_look(image, row)
            if look is None or (lit != ANY and look != ("lit" if i == lit else "plain")):
                return False
        return True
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
