"""The full-screen pictures (title.png, bridge.png) and the boxes of alerts.png."""
import math
import random

import numpy as np

from fonts import load_font
from pixelart import Canvas, load_grids

W, H = 512, 448

# Ordered dithering: a 4 x 4 Bayer matrix, thresholds in [0, 1).
BAYER = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0


def ramp(canvas, x, y, value, keys):
    """Puts the colour of `value` (0..1) on a ramp of keys, dithered between steps."""
    scaled = min(max(value, 0.0), 0.9999) * (len(keys) - 1)
    low = int(scaled)
    frac = scaled - low
    index = low + (1 if frac > BAYER[y % 4, x % 4] else 0)
    canvas.put(x, y, keys[min(index, len(keys) - 1)])


def value_noise(width, height, cell, seed, octaves=4):
    """Smooth seeded noise in [0, 1], sum of bilinear octaves."""
    rnd = np.random.RandomState(seed)
    total = np.zeros((height, width))
    amp, norm = 1.0, 0.0
    for _ in range(octaves):
        gw, gh = width // cell + 2, height // cell + 2
        grid = rnd.rand(gh, gw)
        ys, xs = np.mgrid[0:height, 0:width] / cell
        x0, y0 = xs.astype(int), ys.astype(int)
        fx, fy = xs - x0, ys - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = grid[y0, x0] * (1 - fx) + grid[y0, x0 + 1] * fx
        bottom = grid[y0 + 1, x0] * (1 - fx) + grid[y0 + 1, x0 + 1] * fx
        total += amp * (top * (1 - fy) + bottom * fy)
        norm += amp
        amp *= 0.5
        cell = max(cell // 2, 1)
    return total / norm


def starfield(canvas, seed, count, region, avoid=None):
    rnd = random.Random(seed)
    x0, y0, x1, y1 = region
    for _ in range(count):
        x, y = rnd.randrange(x0, x1), rnd.randrange(y0, y1)
        if avoid and avoid(x, y):
            continue
        r = rnd.random()
        if r < 0.62:
            canvas.put(x, y, rnd.choice("iAa"))
        elif r < 0.92:
            canvas.put(x, y, rnd.choice("spc"))
        elif r < 0.985:
            canvas.put(x, y, "w")
        else:
            # A bright star with a small cross of light.
            canvas.put(x, y, "w")
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                canvas.put(x + dx, y + dy, "p")
            for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2)):
                canvas.put(x + dx, y + dy, "i")


def draw_text(canvas, text, x, y, colour, font="spleen-5x8.txt", shadow=None):
    glyphs = load_font(font)
    width = len(glyphs[65][0])
    for n, ch in enumerate(text):
        rows = glyphs.get(ord(ch), glyphs[32])
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == "#":
                    if shadow:
                        canvas.put(x + n * (width + 1) + i + 1, y + j + 1, shadow)
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == "#":
                    canvas.put(x + n * (width + 1) + i, y + j, colour)


# --- title.png -------------------------------------------------------------

def title():
    canvas = Canvas(W, H)
    # Deep space: black at the top shading into the navy of the planets' sky.
    sky = value_noise(W, H, 64, 11)
    for y in range(H):
        for x in range(W):
            ramp(canvas, x, y, y / H * 0.9 + (sky[y, x] - 0.5) * 0.25, "011")
    # A faint violet nebula behind the stars.
    neb = value_noise(W, H, 96, 12, octaves=5)
    for y in range(H):
        for x in range(W):
            v = neb[y, x] - 0.54 - abs(y - 200) / 900
            if v > 0:
                ramp(canvas, x, y, v * 4, "1i2v")
    starfield(canvas, 13, 900, (0, 0, W, 360))
    planet(canvas)
    moon(canvas, 452, 210, 22)
    ship(canvas, 150, 286)
    lettering(canvas, "QUELVANE", 5, 58)
    return canvas


def planet(canvas):
    """A huge planet lit from behind: a bright crescent along its limb that
    sinks into night towards the bottom, where the prompt is drawn."""
    cx, cy, r = 256, 980, 640
    land = value_noise(W, H, 40, 21, octaves=5)
    cloud = value_noise(W, H, 24, 22, octaves=4)
    light = np.array([-0.25, -0.93, -0.28])
    light /= np.linalg.norm(light)
    for y in range(300, H):
        for x in range(W):
            dx, dy = x - cx, y - cy
            d = math.hypot(dx, dy)
            if d > r + 6:
                continue
            if d > r:
                # A thin atmosphere glow outside the limb.
                if d - r < 2 or (d - r < 6 and (x + y) % 2 == 0 and d - r < 4 - dx / 200):
                    canvas.put(x, y, "l" if d - r < 2 else "b")
                continue
            nz = math.sqrt(max(r * r - d * d, 0)) / r
            n = np.array([dx / r, dy / r, nz])
            lit = max(float(n @ light) - 0.65, 0.0) * 3.8
            if r - d < 2:
                canvas.put(x, y, "c" if lit > 0.3 else "b")
                continue
            h = land[y, x]
            if cloud[y, x] > 0.68:
                keys = "1iDas"
            elif h > 0.54:
                keys = "12344" if h < 0.62 else "1234h"
            else:
                keys = "1ibtt" if h > 0.5 else "1ibbt"
            ramp(canvas, x, y, lit, keys)


def moon(canvas, cx, cy, r):
    rnd = random.Random(31)
    craters = [(rnd.uniform(-r, r) * 0.6, rnd.uniform(-r, r) * 0.6, rnd.uniform(3, 7)) for _ in range(6)]
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            dx, dy = x - cx, y - cy
            if dx * dx + dy * dy > r * r:
                continue
            lit = 0.5 - (dx + dy * 0.7) / (2.2 * r)
            for (kx, ky, kr) in craters:
                if (dx - kx) ** 2 + (dy - ky) ** 2 < kr * kr:
                    lit -= 0.18
            ramp(canvas, x, y, lit, "0iDas")


def ship(canvas, x, y):
    art = load_grids("title.txt")["ship"]
    canvas.grid(art, x, y)
    for dy, flame in ((5, "85."), (6, "8855"), (7, "85")):
        for i, key in enumerate(flame):
            if key != ".":
                canvas.put(x - i, y + dy, key)


def lettering(canvas, word, scale, top):
    letters = load_grids("title.txt")
    gap = 6
    widths = [len(letters[c][0]) * scale for c in word]
    x = (W - (sum(widths) + gap * (len(word) - 1))) // 2
    layer = Canvas(W, H)
    # Body colours from the top of a letter to its bottom: crystal ice.
    bands = "wwppccllBB"
    for c, width in zip(word, widths):
        rows = letters[c]
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit != "#":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        py = j * scale + sy
                        key = bands[min(py * len(bands) // (len(rows) * scale), len(bands) - 1)]
                        # A facet line across each letter like a cut crystal.
                        if py == int(len(rows) * scale * 0.45) or py == int(len(rows) * scale * 0.45) + 1:
                            key = "w" if py % 2 == 0 else "p"
                        layer.put(x + i * scale + sx, top + py, key)
        x += width + gap
    # Extruded shadow (down-right), then a dark outline around everything.
    depth = Canvas(W, H)
    for d in range(1, 5):
        for yy, xx in zip(*np.nonzero(layer.px[:, :, 3])):
            depth.put(int(xx) + d, int(yy) + d, "i" if d < 4 else "1")
    depth.paste(layer, 0, 0)
    depth.outline("0", diagonal=True)
    canvas.paste(depth, 0, 0)
    # Subtitle under the lettering.
    text = "A  CRYSTAL  HUNT  BENEATH  STRANGE  SKIES"
    draw_text(canvas, text, (W - len(text) * 6) // 2, top + 9 * scale + 22, "s", shadow="0")


# --- bridge.png ------------------------------------------------------------

WINDOW = (40, 36, 472, 300)


def in_window(x, y):
    """The bridge window: a wide pane with bevelled corners around (256, 176)."""
    x0, y0, x1, y1 = WINDOW
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cut = 28
    if x - x0 + y - y0 < cut or x1 - x + y - y0 < cut:
        return False
    if x - x0 + y1 - y < cut or x1 - x + y1 - y < cut:
        return False
    return True


def dilate(mask, radius):
    """Grows a boolean mask by `radius` pixels (a square neighbourhood)."""
    grown = mask.copy()
    for _ in range(radius):
        step = grown.copy()
        step[1:, :] |= grown[:-1, :]
        step[:-1, :] |= grown[1:, :]
        step[:, 1:] |= grown[:, :-1]
        step[:, :-1] |= grown[:, 1:]
        grown = step
    return grown


def bridge():
    canvas = Canvas(W, H, "k")
    hull = value_noise(W, H, 32, 41, octaves=3)
    # Hull plating: dark slate panels with seams and rivets.
    for y in range(H):
        for x in range(W):
            ramp(canvas, x, y, 0.36 + (hull[y, x] - 0.5) * 0.5 - y / H * 0.15, "1ikD")
    for x in range(0, W, 64):
        canvas.vline(x, 0, H - 1, "1")
        canvas.vline(x + 1, 0, H - 1, "D")
    for y in (0, 318):
        canvas.hline(0, W - 1, y, "1")
    for y in range(12, H, 48):
        for x in range(8, W, 32):
            canvas.put(x, y, "a")
            canvas.put(x + 1, y + 1, "1")
    # Window frame: a thick rim around the pane, lit on its upper half, with a
    # dark gasket and a bright lip right at the glass.
    pane = np.array([[in_window(x, y) for x in range(W)] for y in range(H)])
    for radius, keys in ((10, "aAD"), (4, "psa"), (2, "000")):
        ring = dilate(pane, radius) & ~pane
        for y, x in zip(*np.nonzero(ring)):
            ramp(canvas, int(x), int(y), 1 - (y - 26) / 290, keys[::-1])
    outer = dilate(pane, 11) & ~dilate(pane, 10)
    for y, x in zip(*np.nonzero(outer)):
        canvas.put(int(x), int(y), "0")
    for y, x in zip(*np.nonzero(pane)):
        canvas.put(int(x), int(y), ".")
    # Faint reflections on the glass.
    for k, (x0, width) in enumerate(((84, 10), (104, 3), (396, 6))):
        for y in range(WINDOW[1], WINDOW[3]):
            for i in range(width):
                x = x0 + i + (WINDOW[3] - y) // 3
                if in_window(x, y) and not (136 <= x < 376 and 120 <= y < 232):
                    canvas.put(x, y, "p", alpha=22 if k != 1 else 34)
    # Mullions at the window's thirds, clear of the message box.
    for mx in (112, 400):
        for y in range(WINDOW[1], WINDOW[3] + 1):
            if in_window(mx, y):
                canvas.hline(mx - 3, mx + 3, y, "D")
                canvas.put(mx - 3, y, "0")
                canvas.put(mx + 3, y, "0")
                canvas.put(mx - 2, y, "a")
    ceiling(canvas)
    console(canvas)
    return canvas


def ceiling(canvas):
    # Strip lights along the ceiling.
    for x0 in (96, 224, 352):
        canvas.rect(x0, 8, x0 + 63, 13, "0")
        canvas.rect(x0 + 1, 9, x0 + 62, 12, "p")
        canvas.hline(x0 + 1, x0 + 62, 9, "w")
        canvas.hline(x0 + 1, x0 + 62, 14, "A")


def console(canvas):
    """The dashboard below the window, sloping towards the seat."""
    top = 318
    for y in range(top, H):
        shade = (y - top) / (H - top)
        for x in range(W):
            inset = int((y - top) * 0.35)
            if x < 24 - inset or x > W - 25 + inset:
                continue
            ramp(canvas, x, y, 0.55 - shade * 0.45, "0kDAa")
    canvas.hline(0, W - 1, top, "s")
    canvas.hline(0, W - 1, top + 1, "a")
    canvas.hline(0, W - 1, top + 2, "0")
    # Left screen: a radar with a sweep.
    screen(canvas, 48, 334, 96, 64)
    cx, cy = 96, 366
    for y in range(336, 397):
        for x in range(50, 143):
            d = math.hypot(x - cx, (y - cy) * 1.4)
            if abs(d - 14) < 0.6 or abs(d - 28) < 0.6 or abs(d - 42) < 0.6:
                canvas.put(x, y, "t")
    canvas.hline(50, 142, cy, "d")
    canvas.vline(cx, 336, 396, "d")
    for i in range(40):
        canvas.put(cx + i, cy - i // 2, "9" if i % 2 == 0 else "g")
    for bx, by in ((120, 350), (72, 380), (130, 386)):
        canvas.put(bx, by, "L")
        canvas.put(bx + 1, by, "9")
    # Right screen: ship status bars.
    screen(canvas, 368, 334, 96, 64)
    for i, (label, value, colour) in enumerate((("FUEL", 0.12, "R"), ("HULL", 0.9, "9"), ("O2", 0.78, "c"))):
        y = 344 + i * 17
        draw_text(canvas, label, 376, y, "t")
        canvas.rect(404, y + 1, 456, y + 6, "k")
        canvas.rect(404, y + 1, 404 + int(52 * value), y + 6, colour)
    # Centre: the navigation panel with buttons and a throttle.
    canvas.rect(176, 336, 335, 404, "0")
    canvas.rect(178, 338, 333, 402, "k")
    rnd = random.Random(51)
    for row in range(3):
        for col in range(8):
            x, y = 188 + col * 18, 344 + row * 14
            key = rnd.choice("RR8gcbAA")
            canvas.rect(x, y, x + 10, y + 7, "0")
            canvas.rect(x + 1, y + 1, x + 9, y + 6, key)
            canvas.hline(x + 1, x + 9, y + 1, {"R": "m", "8": "w", "g": "9", "c": "p", "b": "l", "A": "a"}[key])
    # The flight yoke: a column rising from below with a wide grip.
    canvas.rect(246, 418, 265, H - 1, "0")
    canvas.rect(248, 420, 263, H - 1, "D")
    canvas.vline(251, 420, H - 1, "a")
    canvas.rect(206, 408, 305, 421, "0")
    canvas.rect(208, 410, 303, 419, "A")
    canvas.hline(208, 303, 410, "s")
    canvas.hline(208, 303, 419, "D")
    for gx in (206, 292):
        canvas.rect(gx, 388, gx + 13, 421, "0")
        canvas.rect(gx + 2, 390, gx + 11, 419, "A")
        canvas.vline(gx + 3, 390, 419, "s")
        canvas.rect(gx + 4, 392, gx + 9, 395, "R")
        canvas.hline(gx + 4, gx + 9, 392, "m")
    # Pipes down the side walls.
    for px in (6, 494):
        canvas.rect(px, 0, px + 11, 317, "0")
        canvas.rect(px + 1, 0, px + 10, 317, "D")
        canvas.vline(px + 3, 0, 317, "a")
        canvas.vline(px + 4, 0, 317, "s")
        canvas.vline(px + 9, 0, 317, "k")
        for by in range(24, 317, 72):
            canvas.rect(px - 1, by, px + 12, by + 5, "0")
            canvas.rect(px, by + 1, px + 11, by + 4, "A")
            canvas.hline(px, px + 11, by + 1, "a")
    for x in range(60, 460, 12):
        canvas.put(x, 416, "R" if x % 36 == 0 else "t")


def screen(canvas, x, y, w, h):
    canvas.rect(x - 2, y - 2, x + w + 1, y + h + 1, "A")
    canvas.rect(x - 1, y - 1, x + w, y + h, "0")
    canvas.rect(x, y, x + w - 1, y + h - 1, "1")
    for yy in range(y, y + h, 2):
        canvas.hline(x, x + w - 1, yy, "k")


# --- alerts.png --------------------------------------------------------------

def alerts():
    sheet = Canvas(240, 336)
    box = warning_box()
    sheet.paste(box, 0, 0)
    sheet.paste(message_box(), 0, 112)
    sheet.paste(menu_panel(), 0, 224)
    return sheet


def panel(border, light, dark, fill):
    """A 240 x 112 box: outline, a bevelled border two pixels wide and a dark
    interior; text goes from (52, 8) to (236, 104)."""
    box = Canvas(240, 112, fill)
    box.frame(0, 0, 239, 111, "0")
    box.frame(1, 1, 238, 110, border)
    box.hline(1, 238, 1, light)
    box.vline(1, 1, 110, light)
    box.hline(2, 238, 110, dark)
    box.vline(238, 2, 110, dark)
    box.frame(2, 2, 237, 109, border)
    box.frame(3, 3, 236, 108, "0")
    # The icon column, set apart from the text by a rule.
    box.rect(4, 4, 44, 107, "1" if fill == "0" else "0")
    box.vline(45, 3, 108, border)
    box.vline(46, 3, 108, "0")
    return box


def warning_box():
    box = panel("r", "R", "2", "0")
    # Hazard stripes down the icon column, top and bottom.
    for y in range(4, 108):
        for x in range(4, 45):
            if y < 16 or y > 95:
                box.put(x, y, "8" if (x + y) // 5 % 2 == 0 else "0")
    # A warning triangle with an exclamation mark.
    cx, top, bottom = 24, 30, 78
    for y in range(top, bottom + 1):
        half = (y - top) * 0.4
        for x in range(int(cx - half) - 1, int(cx + half) + 2):
            edge = abs(x - cx) > half - 2.5 or y > bottom - 3
            if abs(x - cx) <= half:
                box.put(x, y, "0" if abs(x - cx) > half - 1 or y == bottom else ("8" if not edge else "5"))
    box.rect(cx - 1, 44, cx + 1, 64, "0")
    box.rect(cx - 1, 68, cx + 1, 71, "0")
    # Scan lines in the text area, faint red on black.
    for y in range(4, 108, 4):
        for x in range(48, 237):
            if (x + y) % 8 == 0:
                box.put(x, y, "2")
    return box


def message_box():
    box = panel("b", "c", "1", "0")
    # A comms icon: a planet with a ring and signal arcs.
    cx, cy = 24, 60
    for y in range(cy - 10, cy + 11):
        for x in range(cx - 10, cx + 11):
            d = math.hypot(x - cx, y - cy)
            if d <= 10:
                lit = 0.75 - ((x - cx) + (y - cy)) / 24
                ramp(box, x, y, lit, "itcp")
    for x in range(cx - 16, cx + 17):
        y = cy + int((x - cx) * 0.3)
        if math.hypot(x - cx, y - cy) > 9.5 or x > cx:
            box.put(x, y + 1, "6")
    for radius in (6, 10, 14):
        for a in range(-40, 41, 4):
            ang = math.radians(a - 90)
            box.put(int(cx + radius * math.cos(ang)), int(34 + radius * math.sin(ang) * 0.5), "c")
    box.rect(cx - 1, 34, cx, 44, "s")
    for y in range(4, 108, 4):
        for x in range(48, 237):
            if (x + y) % 8 == 0:
                box.put(x, y, "1")
    return box


def menu_panel():
    box = panel("a", "p", "D", "1")
    box.rect(3, 3, 236, 14, "i")
    box.hline(3, 236, 15, "0")
    draw_text(box, "SHIP LINK", 52, 5, "p", shadow="1")
    for i in range(4):
        box.rect(205 + i * 7, 11 - i * 2, 209 + i * 7, 12, "9" if i < 3 else "D")
    # The planet's horizon in the icon column, with the ship far above.
    for y in range(16, 109):
        for x in range(3, 45):
            ramp(box, x, y, (y - 16) / 120, "01i")
    for y in range(76, 109):
        for x in range(3, 45):
            if (x - 24) ** 2 + (y - 140) ** 2 < 66 ** 2:
                ramp(box, x, y, 0.8 - (y - 76) / 40, "12d4")
    for x, y in ((18, 34), (26, 30), (32, 40), (10, 52), (38, 60)):
        box.put(x, y, "w")
    box.rect(20, 46, 28, 48, "s")
    box.hline(22, 26, 45, "p")
    box.put(19, 47, "8")
    # A dotted beam from the ground up to the ship.
    for y in range(50, 78, 3):
        box.put(24, y, "8")
    box.hline(52, 228, 50, "i")
    draw_text(box, "Signal locked. Awaiting order.", 52, 96, "a")
    return box
