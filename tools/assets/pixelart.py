"""A tiny RGBA canvas restricted to the palette, and the text-grid format.

Grid files hold named pictures:

    == name
    ..0000..
    .0pwwp0.

one character per pixel, keys from palette.py ('.' transparent). A blank line
ends a picture; lines outside pictures are comments.
"""
import pathlib

import numpy as np
from PIL import Image

from palette import COLOURS, TRANSPARENT, rgba

ART = pathlib.Path(__file__).resolve().parent / "art"


def load_grids(filename):
    grids, name = {}, None
    for line in (ART / filename).read_text().splitlines():
        if line.startswith("=="):
            name = line[2:].strip()
            grids[name] = []
        elif not line.strip():
            name = None if name is None or grids[name] else name
        elif name is not None:
            grids[name].append(line.rstrip())
    for key, rows in grids.items():
        width = max(len(r) for r in rows)
        grids[key] = [r.ljust(width, TRANSPARENT) for r in rows]
    return grids


class Canvas:
    def __init__(self, width, height, fill=TRANSPARENT):
        self.width, self.height = width, height
        self.px = np.zeros((height, width, 4), dtype=np.uint8)
        if fill != TRANSPARENT:
            self.px[:, :] = rgba(fill)

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def put(self, x, y, key, alpha=255):
        if self.inside(x, y):
            self.px[y, x] = rgba(key, alpha if key != TRANSPARENT else 0)

    def get(self, x, y):
        """The palette key at (x, y), '.' when transparent."""
        r, g, b, a = (int(v) for v in self.px[y, x])
        if a == 0:
            return TRANSPARENT
        value = r << 16 | g << 8 | b
        for key, colour in COLOURS.items():
            if colour == value:
                return key
        raise ValueError(f"colour {value:06x} is not in the palette")

    def opaque(self, x, y):
        return self.inside(x, y) and self.px[y, x, 3] > 0

    def rect(self, x0, y0, x1, y1, key, alpha=255):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), inclusive."""
        for y in range(max(y0, 0), min(y1, self.height - 1) + 1):
            for x in range(max(x0, 0), min(x1, self.width - 1) + 1):
                self.put(x, y, key, alpha)

    def frame(self, x0, y0, x1, y1, key):
        for x in range(x0, x1 + 1):
            self.put(x, y0, key)
            self.put(x, y1, key)
        for y in range(y0, y1 + 1):
            self.put(x0, y, key)
            self.put(x1, y, key)

    def hline(self, x0, x1, y, key):
        for x in range(x0, x1 + 1):
            self.put(x, y, key)

    def vline(self, x, y0, y1, key):
        for y in range(y0, y1 + 1):
            self.put(x, y, key)

    def line(self, x0, y0, x1, y1, key):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, key)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, key):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, key)

    def grid(self, rows, x, y, flip=False):
        """Draws a text grid with its top-left corner at (x, y); '.' leaves pixels alone."""
        for j, row in enumerate(rows):
            if flip:
                row = row[::-1]
            for i, key in enumerate(row):
                if key != TRANSPARENT:
                    self.put(x + i, y + j, key)

    def paste(self, other, x, y):
        """Copies the opaque pixels of another canvas."""
        for j in range(other.height):
            for i in range(other.width):
                if other.px[j, i, 3] and self.inside(x + i, y + j):
                    self.px[y + j, x + i] = other.px[j, i]

    def outline(self, key, diagonal=False):
        """Puts `key` on every transparent pixel next to an opaque one."""
        mask = self.px[:, :, 3] > 0
        grown = mask.copy()
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for dx, dy in steps:
            shifted = np.zeros_like(mask)
            ys = slice(max(dy, 0), self.height + min(dy, 0))
            yd = slice(max(-dy, 0), self.height + min(-dy, 0))
            xs = slice(max(dx, 0), self.width + min(dx, 0))
            xd = slice(max(-dx, 0), self.width + min(-dx, 0))
            shifted[ys, xs] = mask[yd, xd]
            grown |= shifted
        edge = grown & ~mask
        self.px[edge] = rgba(key)

    def save(self, path):
        allowed = set(COLOURS.values())
        opaque = self.px[self.px[:, :, 3] > 0]
        values = set((opaque[:, 0].astype(int) << 16 | opaque[:, 1].astype(int) << 8
                      | opaque[:, 2].astype(int)).tolist())
        stray = values - allowed
        if stray:
            raise ValueError(f"{path}: colours outside the palette: {sorted(stray)[:5]}")
        Image.fromarray(self.px, "RGBA").save(path, optimize=True)
