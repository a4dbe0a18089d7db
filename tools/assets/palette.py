"""The one palette of every image of the game.

32 colours: dark earth tones for rock, greens for the surface, blues and
cyans for glass and crystals, the navy of the planets' sky (0x222034) and the
lime of the suit's power gauge (0xD8FF00). Each colour has a one-character key
used by the text grids under art/; '.' is transparent.
"""

COLOURS = {
    "0": 0x000000,  # black
    "1": 0x222034,  # navy: the planets' sky
    "2": 0x45283C,  # plum: cave back wall
    "3": 0x663931,  # dark brown
    "4": 0x8F563B,  # brown
    "5": 0xDF7126,  # orange
    "6": 0xD9A066,  # tan
    "7": 0xEEC39A,  # light tan
    "8": 0xFBF236,  # yellow
    "9": 0x99E550,  # light green
    "g": 0x6ABE30,  # green
    "t": 0x37946E,  # teal
    "d": 0x4B692F,  # dark green
    "L": 0xD8FF00,  # lime: the power gauge
    "k": 0x323C39,  # dark slate
    "i": 0x3F3F74,  # indigo
    "b": 0x306082,  # blue
    "B": 0x5B6EE1,  # bright blue
    "l": 0x639BFF,  # light blue
    "c": 0x5FCDE4,  # cyan
    "p": 0xCBDBFC,  # pale blue
    "w": 0xFFFFFF,  # white
    "s": 0x9BADB7,  # steel
    "a": 0x847E87,  # grey
    "A": 0x696A6A,  # dark grey
    "D": 0x595652,  # darker grey
    "v": 0x76428A,  # violet
    "r": 0xAC3232,  # red
    "R": 0xD95763,  # rose
    "m": 0xD77BBA,  # pink
    "o": 0x8F974A,  # olive
    "h": 0x8A6F30,  # ochre
}

TRANSPARENT = "."


def rgba(key, alpha=255):
    """The RGBA tuple of a palette key ('.' gives fully transparent black)."""
    if key == TRANSPARENT:
        return (0, 0, 0, 0)
    value = COLOURS[key]
    return (value >> 16 & 255, value >> 8 & 255, value & 255, alpha)


def rgb_array():
    """The palette as a list of (key, (r, g, b)) pairs, for snapping colours."""
    return [(k, rgba(k)[:3]) for k in COLOURS]
