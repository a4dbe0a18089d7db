"""sprites.png (player and creature), objects.png and ui.png."""
from pixelart import Canvas, load_grids


def player_frame(parts, legs, arm, bob=0, crouch=False):
    """Builds one 16 x 32 frame from the parts of art/player.txt."""
    frame = Canvas(16, 32)
    top = 7 if crouch else 3 + bob
    frame.grid(parts["jetpack"], 1, top + 10)
    frame.grid(parts["torso"], 4, top + 11)
    frame.grid(parts["helmet"], 3, top)
    leg_rows = parts[legs]
    frame.grid(leg_rows, 4 if len(leg_rows[0]) < 11 else 3, 32 - len(leg_rows))
    frame.grid(parts[arm], 7 if arm != "arm_up" else 6, top + (8 if arm == "arm_up" else 11))
    return frame


def sprites():
    parts = load_grids("player.txt")
    creature = load_grids("creature.txt")
    sheet = Canvas(80, 64)
    frames = [
        player_frame(parts, "legs_stand", "arm_down"),
        player_frame(parts, "legs_walk1", "arm_down", bob=0),
        player_frame(parts, "legs_walk2", "arm_down", bob=-1),
        player_frame(parts, "legs_walk3", "arm_forward"),
        player_frame(parts, "legs_crouch", "arm_forward", crouch=True),
    ]
    for n, frame in enumerate(frames):
        sheet.paste(frame, n * 16, 0)
    for n, name in enumerate(["fly_up", "fly_down", "hang"]):
        sheet.grid(creature[name], n * 16, 32)
    return sheet


def objects():
    art = load_grids("objects.txt")
    sheet = Canvas(128, 16)
    for n, name in enumerate(["crystal0", "crystal1", "stalactite", "glowworms"]):
        rows = art[name]
        # Crystals stand on the bottom edge; decorations hang from the top.
        y = 16 - len(rows) if n < 2 else 0
        sheet.grid(rows, n * 16 + (16 - len(rows[0])) // 2, y)
    return sheet


def ui():
    art = load_grids("ui.txt")
    sheet = Canvas(32, 8)
    for n, name in enumerate(["gauge_left", "gauge_middle", "gauge_right", "crystal_icon"]):
        sheet.grid(art[name], n * 8, 0)
    return sheet
