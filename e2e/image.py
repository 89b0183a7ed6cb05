"""Screenshots and textures as RGB pixels, with the queries the recognisers make of them.

Pillow reads and writes the files; the pixels are kept as one bytes object, three bytes a
pixel, row after row, so that a query compares whole runs of bytes at once.
"""

import PIL.Image

# Shots are kept for people to look at: light compression saves a third of the time a full
# screen takes to write at the default level.
SHOT_COMPRESSION = 1


class Image:
    """An RGB screenshot or texture."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    @classmethod
    def from_pil(cls, picture):
        rgb = picture.convert("RGB")
        return cls(rgb.width, rgb.height, rgb.tobytes())

    @classmethod
    def load(cls, path):
        with PIL.Image.open(path) as picture:
            return cls.from_pil(picture)

    def save_png(self, path):
        PIL.Image.frombytes("RGB", (self.width, self.height), self.data).save(
            path, compress_level=SHOT_COMPRESSION)

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def pixels(self, box, step=1):
        """(x, y, colour) for the pixels of box = (left, top, right, bottom), right and bottom
        excluded, every step-th column and row."""
        left, top, right, bottom = box
        for y in range(max(0, top), min(self.height, bottom), step):
            row = 3 * y * self.width
            for x in range(max(0, left), min(self.width, right), step):
                i = row + 3 * x
                yield x, y, tuple(self.data[i:i + 3])

    def count(self, box, predicate, step=1):
        return sum(1 for _, _, colour in self.pixels(box, step) if predicate(colour))

    def count_colour(self, box, colour):
        """How many pixels inside box have exactly this colour."""
        left, top, right, bottom = self._clip(box)
        pattern = bytes(colour)
        total = 0
        for y in range(top, bottom):
            row = 3 * y * self.width
            total += self.data[row + 3 * left:row + 3 * right].count(pattern)
        return total

    def row_extent(self, y, left, right, colour):
        """(first, last) x in [left, right) of row y whose colour differs from colour, or
        None. Compares whole runs of bytes, so a scan of a screen stays fast."""
        left, _, right, _ = self._clip((left, 0, right, 0))
        if left >= right:
            return None
        row = 3 * y * self.width
        segment = self.data[row + 3 * left:row + 3 * right]
        plain = bytes(colour) * (right - left)
        if segment == plain:
            return None
        count = right - left
        # The longest plain prefix, then the longest plain suffix, by halving.
        equal, differs = 0, count
        while differs - equal > 1:
            middle = (equal + differs) // 2
            if segment[:3 * middle] == plain[:3 * middle]:
                equal = middle
            else:
                differs = middle
        first = equal
        equal, differs = 0, count
        while differs - equal > 1:
            middle = (equal + differs) // 2
            if segment[3 * (count - middle):] == plain[3 * (count - middle):]:
                equal = middle
            else:
                differs = middle
        return left + first, left + count - 1 - equal

    def extent_not(self, box, colour):
        """(left, top, right, bottom) of the pixels inside box whose colour differs from
        colour, all four included, or None when every pixel has that colour."""
        left, top, right, bottom = self._clip(box)
        found = None
        for y in range(top, bottom):
            xs = self.row_extent(y, left, right, colour)
            if xs is None:
                continue
            if found is None:
                found = [xs[0], y, xs[1], y]
            else:
                found = [min(found[0], xs[0]), found[1], max(found[2], xs[1]), y]
        return tuple(found) if found else None

    def _clip(self, box):
        left, top, right, bottom = box
        return (max(0, left), max(0, top), min(self.width, right), min(self.height, bottom))

    def __eq__(self, other):
        return (isinstance(other, Image) and (self.width, self.height) ==
                (other.width, other.height) and self.data == other.data)


def changed_share(before, after):
    """The share of sampled pixels (every eighth column of every eighth row) that differ between
    two screenshots of the same size."""
    samples = [(x, y) for y in range(0, before.height, 8) for x in range(0, before.width, 8)]
    return sum(before.pixel(x, y) != after.pixel(x, y) for x, y in samples) / len(samples)
