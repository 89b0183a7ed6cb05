"""Hunting a mob with real keys, as a player would: find the player and the mob on the screen,
walk to bring the mob into one of the eight lines of fire and fire along it, until the victory
overlay shows or the mob fells the player."""

import time

from recognise import SPRITE, edge_marker, mob_sprites, overlay_lines, player_bars

# `--seed 55 --mobs 1`: one zombie seven tiles right of the player and eight up, on open dirt
# (`mirelock-worldgen 55`, first mob).
ONE_ZOMBIE = ["--seed", "55", "--mobs", "1"]
ONE_ZOMBIE_DIRECTION = ("d", "w")
# The overlay of a won game: the full counter, the time and the player's kills, shots and
# hits, the world's name, the records' line, and the two lines of what comes next.
VICTORY_LINES = 7
# A lost game's line, its time and the player's kills, shots and hits, the world's name, what
# the loss did to the records if anything, and the two lines of what comes next.
LOST_LINES = (6, 7)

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


def overlay_count(image):
    """How many lines the words over the game show, each centred (as overlay_shows reads
    them), or 0: the screen read once for both the won and the lost words, since the mob acts
    while the screen is read."""
    lines = overlay_lines(image)
    if all(abs((left + right) / 2 - image.width / 2) <= 8 for left, _, right, _ in lines):
        return len(lines)
    return 0


def hunt(game, width, height, start_direction, victory_lines, lost_lines, seconds):
    """Plays until the victory overlay (victory_lines lines) shows; returns the screenshot that
    shows it, or None when the mob fells the player first (an overlay of lost_lines lines).
    game: a Session (the desktop) or a WebSession (the page)."""
    # Where the player and the zombie were last seen: a zombie touching the player covers
    # the player's bars, and the zombie may stand off the screen.
    player, mob = None, None
    direction = start_direction
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        image = game.grab()
        lines = overlay_count(image)
        if lines == victory_lines:
            return image
        if lines in lost_lines:
            return None
        player = player_bars(image) or player
        mobs = mob_sprites(image)
        if mobs:
            mob = mobs[0]
        if player is not None and mob is not None and \
                max(abs(mob[0] - player[0]), abs(mob[1] - player[1])) <= UPON:
            # The zombie is upon the player, all about it: fire all round.
            for arrows in ROUND:
                game.keys_hold(arrows, 0.2)
            mob = None
            continue
        if player is None or not mobs:
            # Out of sight: walk toward the arrow at the screen's edge that points at it,
            # else the way it was last seen.
            marker = edge_marker(image)
            if marker is not None:
                here = player or (width // 2, height // 2)
                direction = ("d" if marker[0] > here[0] else "a",
                             "s" if marker[1] > here[1] else "w")
            game.keys_hold(direction, 0.2)
            continue
        dx = mob[0] - player[0]
        dy = mob[1] - player[1]
        direction = ("d" if dx > 0 else "a", "s" if dy > 0 else "w")
        arrows = aim(dx, dy)
        if arrows:
            game.keys_hold(arrows, 0.25)
        else:
            # Walking about 3 tiles a second: a step no longer than the distance to go.
            key = closer(dx, dy)
            step = min(abs(dx), abs(dy)) / (3.0 * 2 * SPRITE)
            game.key_hold(key, max(0.05, min(0.3, step)))
    game.save(image, "won_not_yet")
    raise AssertionError("the mob never fell")
