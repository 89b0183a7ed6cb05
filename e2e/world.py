"""The world of a seed as mirelock-worldgen prints it, where the camera puts its tiles on a
screen, and a screenshot compared with it tile by tile."""

import os
import subprocess

from image import Image
from project import asset_path, game_binary
from recognise import TILE

SIDE = 50  # tiles per side of a world

# The characters mirelock-worldgen prints for each tile kind, with the kind's texture.
TEXTURES = {".": "dirt.png", ":": "sand.png", "=": "gravel.png", "~": "water.png",
            "%": "lava.png", "#": "stone.png"}


def worldgen(seed):
    """(grid rows, (x, y) of the player) as mirelock-worldgen prints them."""
    tool = os.path.join(os.path.dirname(game_binary()), "mirelock-worldgen")
    lines = subprocess.run([tool, str(seed)], capture_output=True, text=True, check=True,
                           timeout=30).stdout.splitlines()
    player = next(line.split() for line in lines[SIDE:] if line.startswith("player "))
    return lines[:SIDE], (float(player[1]), float(player[2]))


def camera(x, y, width, height):
    """The pixel offsets (xMove, yMove) of the world's tiles for a player at (x, y) on a
    screen of width x height: tile (column, row) has its top-left corner at
    (column * 64 + xMove, row * 64 + yMove)."""
    size = float(TILE)
    w = h = width / size
    v = vh = height / size
    if w / 2 - 0.25 <= x <= SIDE - w / 2 - 0.25:
        x_move = int(-size * (x - h / 2 + 0.5) + size / 4)
    elif x < w / 2 - 0.25:
        x_move = int(-size * (w / 2 - h / 2 + 0.5) + size / 2)
    else:
        x_move = int(-size * (SIDE - w - 0.5) - size / 2)
    if vh / 2 + 0.25 <= y <= SIDE - vh / 2:
        y_move = int(-size * (SIDE - y - v / 2 + 0.5) + size / 4)
    elif y > SIDE - vh / 2:
        y_move = int(-size * (vh / 2 - v / 2 + 0.5) + size / 4)
    else:
        y_move = int(-size * (SIDE - v + 0.5) + size / 2)
    return x_move, y_move


def segments(image, left, top):
    """A tile's pixels as 256 runs of 16 pixels, row by row."""
    runs = []
    for y in range(top, top + TILE):
        row = 3 * y * image.width
        for x in range(left, left + TILE, 16):
            runs.append(image.data[row + 3 * x:row + 3 * (x + 16)])
    return runs


def texture_segments():
    return {symbol: segments(Image.load(asset_path("textures", name)), 0, 0)
            for symbol, name in TEXTURES.items()}


def compare_tiles(image, grid, offset, textures, width, height, covered=None):
    """(tiles compared, tiles whose pixels are closer to another kind's texture than to the
    kind the grid names). Every tile wholly inside the window is compared, but those that reach
    into covered (left, top, right, bottom), where something is drawn over the ground; actors
    cover at most a part of a tile, so its own texture still matches it best."""
    x_move, y_move = offset
    compared, wrong = 0, []
    for row in range(SIDE):
        for column in range(SIDE):
            left, top = column * TILE + x_move, row * TILE + y_move
            if left < 0 or top < 0 or left + TILE > width or top + TILE > height:
                continue
            if covered and left < covered[2] and covered[0] < left + TILE and \
                    top < covered[3] and covered[1] < top + TILE:
                continue
            shown = segments(image, left, top)
            matches = {symbol: sum(a == b for a, b in zip(shown, runs))
                       for symbol, runs in textures.items()}
            best = max(matches, key=matches.get)
            compared += 1
            if best != grid[row][column] or matches[best] == 0:
                wrong.append((column, row, grid[row][column], best))
    return compared, wrong
