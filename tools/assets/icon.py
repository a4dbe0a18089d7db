"""The application icon: a small planet with a crystal before it, drawn on a
16 x 16 grid and enlarged by whole numbers to the sizes desktops ask for."""
import math

from PIL import Image

from pixelart import Canvas
from scenes import ramp

BASE = 16
# The icon theme sizes that are whole multiples of the grid.
SIZES = (16, 32, 48, 64, 128, 256)
# The window's own icon, which the game loads from its data folder: large
# enough for a task switcher, small enough to cost nothing to load.
WINDOW_SIZE = 64

# Dark rock in the shade to grassland in the light.
PLANET = ["2", "3", "4", "h", "o", "d", "g", "9"]

CRYSTAL = [
    "..0..",
    ".0w0.",
    "0wcb0",
    "0wcb0",
    "0wcb0",
    "0pcb0",
    ".0b0.",
    "..0..",
]


def icon():
    canvas = Canvas(BASE, BASE)
    centre, radius = 7.5, 7.4
    for y in range(BASE):
        for x in range(BASE):
            d = math.hypot(x - centre, y - centre)
            if d > radius:
                continue
            if d > radius - 1.0:
                canvas.put(x, y, "0")
                continue
            # Lit from the top left: the sum of the offsets runs from -1 to 1 across the disc.
            light = 0.5 - ((x - centre) + (y - centre)) / (4 * radius) - (d / radius) ** 2 * 0.25
            ramp(canvas, x, y, light, PLANET)
    for row, line in enumerate(CRYSTAL):
        for column, key in enumerate(line):
            if key != ".":
                canvas.put(10 + column, 7 + row, key)
    return Image.fromarray(canvas.px, "RGBA")


def write_all(folder, app_id):
    """Writes hicolor/NxN/apps/<app_id>.png under `folder` for every size; yields the names."""
    base = icon()
    for size in SIZES:
        path = folder / "hicolor" / f"{size}x{size}" / "apps" / f"{app_id}.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        base.resize((size, size), Image.NEAREST).save(path, optimize=True)
        yield str(path.relative_to(folder))


def write_window_icon(folder):
    """Writes icon.png, the window's icon, into `folder` (the game's data); returns its name."""
    icon().resize((WINDOW_SIZE, WINDOW_SIZE), Image.NEAREST).save(folder / "icon.png", optimize=True)
    return "icon.png"
