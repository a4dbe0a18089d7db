"""terrain.png: 16 x 16 tiles, 16 a row, frame = 4 x pattern + variant.

Rock and the cave back wall are seeded noise textures; what differs between
the patterns of a kind is which of its sides are open, and those sides get a
rim. Rock frames leave their rounded corners transparent: the back wall is
drawn behind every rock tile.
"""
import random

from pixelart import Canvas

TILE = 16

# Sides: (left, right) for the side offsets 0, 4, 8, 12 of a frame group.
SIDES = {0: (False, True), 4: (True, True), 8: (True, False), 12: (False, False)}


def stone_cells(seed, count):
    """A Voronoi split of the tile into stones. Distances wrap around the tile,
    so a tile joins itself seamlessly; returns (cell id, edge flag) per pixel."""
    rnd = random.Random(seed)
    points = [(rnd.uniform(0, TILE), rnd.uniform(0, TILE)) for _ in range(count)]

    def nearest(x, y):
        best = []
        for i, (px, py) in enumerate(points):
            dx = min(abs(x - px), TILE - abs(x - px))
            dy = min(abs(y - py), TILE - abs(y - py))
            best.append((dx * dx + dy * dy * 1.6, i))
        best.sort()
        return best[0][1], best[1][0] ** 0.5 - best[0][0] ** 0.5

    cells = [[nearest(x + 0.5, y + 0.5) for x in range(TILE)] for y in range(TILE)]
    return [[c[0] for c in row] for row in cells], [[c[1] < 1.0 for c in row] for row in cells]


def rock_texture(variant):
    """Brown rock: packed stones with dark seams, lit from the upper left."""
    rnd = random.Random(1000 + variant)
    ids, seams = stone_cells(1100 + variant, 6)
    tone = {i: rnd.choice(["3", "3", "4"]) for i in range(6)}
    tex = [["3"] * TILE for _ in range(TILE)]
    for y in range(TILE):
        for x in range(TILE):
            cell = ids[y][x]
            if seams[y][x]:
                tex[y][x] = "2"
                continue
            key = tone[cell]
            up = ids[(y - 1) % TILE][x] != cell or seams[(y - 1) % TILE][x]
            left = ids[y][(x - 1) % TILE] != cell or seams[y][(x - 1) % TILE]
            down = seams[(y + 1) % TILE][x]
            if up and (left or rnd.random() < 0.35):
                key = "6" if key == "4" else "4"
            elif up or left:
                key = "4" if key == "4" else "3"
            elif down:
                key = "3" if key == "4" else "2"
            elif rnd.random() < 0.03:
                key = "2"
            tex[y][x] = key
    return tex


def wall_texture(variant):
    """The cave's back wall: the same kind of stones, far darker and flatter."""
    rnd = random.Random(2000 + variant)
    ids, seams = stone_cells(2100 + variant, 4)
    tex = [["2"] * TILE for _ in range(TILE)]
    for y in range(TILE):
        for x in range(TILE):
            if seams[y][x] and rnd.random() < 0.45:
                tex[y][x] = "1"
            elif rnd.random() < 0.03:
                tex[y][x] = "1"
            elif rnd.random() < 0.015:
                tex[y][x] = "3"
    return tex


def carve_corners(mask, top, bottom, left, right):
    """Rounds the corners where two open sides meet."""
    corners = []
    if top and left:
        corners.append((0, 0, 1, 1))
    if top and right:
        corners.append((TILE - 1, 0, -1, 1))
    if bottom and left:
        corners.append((0, TILE - 1, 1, -1))
    if bottom and right:
        corners.append((TILE - 1, TILE - 1, -1, -1))
    for cx, cy, dx, dy in corners:
        mask[cy][cx] = False
        mask[cy][cx + dx] = False
        mask[cy + dy][cx] = False


def draw_tile(canvas, frame, tex, mask, top, bottom, left, right, rim, light, shade):
    """Paints a tile: the texture inside `mask`, a rim along its open edges,
    a lit band under an open top and a shaded band over an open bottom."""
    ox, oy = (frame % 16) * TILE, (frame // 16) * TILE

    def outside(x, y):
        if x < 0:
            return left
        if x >= TILE:
            return right
        if y < 0:
            return top
        if y >= TILE:
            return bottom
        return not mask[y][x]

    for y in range(TILE):
        for x in range(TILE):
            if not mask[y][x]:
                continue
            key = tex[y][x]
            if any(outside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                key = rim
            elif light and top and y == 1:
                key = light[0] if (x * 7 + frame) % 5 else light[1]
            elif light and top and y == 2:
                key = light[1] if key != "2" else "3"
            elif shade and bottom and y >= TILE - 3:
                key = shade if y == TILE - 2 or key == "2" else "3"
            canvas.put(ox + x, oy + y, key)


def rock_frames(canvas):
    # Group offsets by what lies above and below: 16 open above, 32 closed,
    # 48 open below, 64 both open.
    for base, (top, bottom) in {16: (True, False), 32: (False, False),
                                48: (False, True), 64: (True, True)}.items():
        for side, (left_solid, right_solid) in SIDES.items():
            for v in range(4):
                left, right = not left_solid, not right_solid
                mask = [[True] * TILE for _ in range(TILE)]
                carve_corners(mask, top, bottom, left, right)
                tex = [row[:] for row in rock_texture(v)]
                # Open sides get a slightly darker face, as if turned away.
                for y in range(TILE):
                    if left:
                        tex[y][1] = "2" if tex[y][1] == "2" else "3"
                    if right:
                        tex[y][TILE - 2] = "2"
                draw_tile(canvas, base + side + v, tex, mask, top, bottom, left, right,
                          rim="1", light="64", shade="2")
                if top:
                    sprinkle_top(canvas, base + side + v, v, mask)


def sprinkle_top(canvas, frame, variant, mask):
    """A few light pebbles on a rock ledge."""
    rnd = random.Random(3000 + variant)
    ox, oy = (frame % 16) * TILE, (frame // 16) * TILE
    for _ in range(3):
        x = rnd.randrange(2, TILE - 2)
        if mask[1][x]:
            canvas.put(ox + x, oy + 1, "6")


def surface_frames(canvas):
    """Grass over rock; where a side is open the turf rolls over the edge."""
    for side, (left_solid, right_solid) in SIDES.items():
        for v in range(4):
            left, right = not left_solid, not right_solid
            rnd = random.Random(4000 + v)
            mask = [[True] * TILE for _ in range(TILE)]
            carve_corners(mask, True, False, left, right)
            if left:
                mask[2][0] = False
            if right:
                mask[2][TILE - 1] = False
            tex = [row[:] for row in rock_texture(v)]
            frame = side + v
            draw_tile(canvas, frame, tex, mask, False, False, left, right,
                      rim="1", light=None, shade=None)
            ox, oy = (frame % 16) * TILE, (frame // 16) * TILE
            # Turf depth per column: 3 to 5 rows, with roots hanging lower.
            depth = [rnd.choice([4, 5, 5, 6]) for _ in range(TILE)]
            for x in range(TILE):
                for y in range(depth[x]):
                    if not mask[y][x]:
                        continue
                    key = "9" if y <= 1 else "g" if y < depth[x] - 1 else "d"
                    canvas.put(ox + x, oy + y, key)
                if rnd.random() < 0.3 and mask[depth[x]][x]:
                    canvas.put(ox + x, oy + depth[x], "d")
            # Blades: notches in the top row make the edge ragged.
            for x in range(1, TILE - 1):
                if rnd.random() < 0.25:
                    canvas.put(ox + x, oy, ".")
                    canvas.put(ox + x, oy + 1, "9")
            if v == 2:
                fx = rnd.randrange(3, 12)
                canvas.put(ox + fx, oy + 1, "8")
            if v == 3:
                fx = rnd.randrange(3, 12)
                canvas.put(ox + fx, oy + 1, "m")
            for y in range(TILE):
                if left and mask[y][0]:
                    canvas.put(ox, oy + y, "d" if y < 6 else "1")
                if right and mask[y][TILE - 1]:
                    canvas.put(ox + TILE - 1, oy + y, "d" if y < 6 else "1")


def cave_frames(canvas):
    """The back wall, with a rim where it meets open sky."""
    groups = []
    for side, (left_closed, right_closed) in SIDES.items():
        groups.append((80 + side, True, not left_closed, not right_closed, None))
        if side != 4:
            groups.append((96 + side, False, not left_closed, not right_closed, None))
    groups += [(100, False, False, False, None), (112, False, False, False, "left"),
               (116, False, False, False, "both"), (120, False, False, False, "right")]
    for base, top, left, right, notch in groups:
        for v in range(4):
            mask = [[True] * TILE for _ in range(TILE)]
            carve_corners(mask, top, False, left, right)
            rnd = random.Random(5000 + v)
            # A ragged silhouette along open edges.
            if top:
                for x in range(TILE):
                    if rnd.random() < 0.3:
                        mask[0][x] = False
            for y in range(TILE):
                if left and rnd.random() < 0.3:
                    mask[y][0] = False
                if right and rnd.random() < 0.3:
                    mask[y][TILE - 1] = False
            if notch in ("left", "both"):
                for x, y in ((0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (0, 2)):
                    mask[y][x] = False
            if notch in ("right", "both"):
                for x, y in ((15, 0), (14, 0), (13, 0), (15, 1), (14, 1), (15, 2)):
                    mask[y][x] = False
            draw_tile(canvas, base + v, wall_texture(v), mask, top, False, left, right,
                      rim="3", light=None, shade=None)


def terrain():
    canvas = Canvas(256, 128)
    surface_frames(canvas)
    rock_frames(canvas)
    cave_frames(canvas)
    return canvas
