"""The three bitmap fonts: 16 x 6 cells holding ASCII 32..126 in code order."""
import pathlib

from pixelart import Canvas

FONTS = pathlib.Path(__file__).resolve().parent / "fonts"


def load_font(filename):
    glyphs, code = {}, None
    for line in (FONTS / filename).read_text().splitlines():
        if line.startswith("char "):
            code = int(line.split()[1])
            glyphs[code] = []
        elif code is not None:
            glyphs[code].append(line)
    return glyphs


def cell_origin(code, width, height):
    return (code % 16) * width, (code - 32) // 16 * height


def white_font():
    """8 x 16, white with a one-pixel navy shadow to the lower right."""
    glyphs = load_font("spleen-8x16.txt")
    canvas = Canvas(128, 96)
    for code, rows in glyphs.items():
        ox, oy = cell_origin(code, 8, 16)
        cell = Canvas(8, 16)
        for y, row in enumerate(rows):
            for x, bit in enumerate(row):
                if bit == "#":
                    if x + 1 < 8 and y + 1 < 16:
                        cell.put(x + 1, y + 1, "1")
        for y, row in enumerate(rows):
            for x, bit in enumerate(row):
                if bit == "#":
                    cell.put(x, y, "w" if y < 8 else "p")
        canvas.paste(cell, ox, oy)
    return canvas


def amber_font():
    """8 x 16, amber: yellow strokes whose lower edges glow orange."""
    glyphs = load_font("spleen-8x16.txt")
    canvas = Canvas(128, 96)
    for code, rows in glyphs.items():
        ox, oy = cell_origin(code, 8, 16)
        on = lambda x, y: 0 <= y < 16 and 0 <= x < 8 and rows[y][x] == "#"
        for y in range(16):
            for x in range(8):
                if on(x, y):
                    canvas.put(ox + x, oy + y, "8" if on(x, y + 1) else "6")
                elif on(x, y - 1) and y >= 1:
                    canvas.put(ox + x, oy + y, "3")
    return canvas


def tiny_font():
    """8 x 8 cells around a 5 x 8 glyph, white with a navy outline so that the
    HUD reads over sky, rock and the teleport's white fade alike."""
    glyphs = load_font("spleen-5x8.txt")
    canvas = Canvas(128, 48)
    for code, rows in glyphs.items():
        ox, oy = cell_origin(code, 8, 8)
        cell = Canvas(8, 8)
        for y, row in enumerate(rows):
            for x, bit in enumerate(row):
                if bit == "#":
                    cell.put(x + 1, y, "w")
        cell.outline("1", diagonal=True)
        canvas.paste(cell, ox, oy)
    return canvas
