#!/usr/bin/python3
"""Copies the printable ASCII glyphs of the bitmap fonts we use into text grids.

Run once by hand when a font changes; make_assets.py reads only the grids, so
building the assets needs no font package. Needs Debian's fonts-spleen.
"""
import gzip
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
CONSOLEFONTS = pathlib.Path("/usr/share/consolefonts")

FONTS = [
    ("spleen-8x16.psfu.gz", "spleen-8x16.txt"),
    ("spleen-5x8.psfu.gz", "spleen-5x8.txt"),
]


def read_psf(data):
    """Returns (width, height, {codepoint: rows of '#'/'.'})."""
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        width, count, header = 8, 512 if mode & 1 else 256, 4
        glyph_size = height
        has_table = bool(mode & 2)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, header, flags, count, glyph_size, height, width = struct.unpack("<7I", data[4:32])
        has_table = bool(flags & 1)
    else:
        raise ValueError("not a PSF font")
    row_bytes = (width + 7) // 8
    glyphs = []
    for i in range(count):
        raw = data[header + i * glyph_size: header + (i + 1) * glyph_size]
        rows = []
        for r in range(height):
            bits = int.from_bytes(raw[r * row_bytes:(r + 1) * row_bytes], "big")
            total = row_bytes * 8
            rows.append("".join("#" if bits >> (total - 1 - c) & 1 else "." for c in range(width)))
        glyphs.append(rows)
    mapping = {}
    if not has_table:
        mapping = {i: g for i, g in enumerate(glyphs)}
        return width, height, mapping
    table = data[header + count * glyph_size:]
    pos = 0
    if data[:2] == b"\x36\x04":
        for i in range(count):
            while True:
                (cp,) = struct.unpack("<H", table[pos:pos + 2])
                pos += 2
                if cp == 0xFFFF:
                    break
                if cp != 0xFFFE:
                    mapping.setdefault(cp, glyphs[i])
    else:
        for i in range(count):
            end = table.index(b"\xff", pos)
            entry = table[pos:end]
            pos = end + 1
            for part in entry.split(b"\xfe")[:1]:
                for ch in part.decode("utf-8"):
                    mapping.setdefault(ord(ch), glyphs[i])
    return width, height, mapping


def main():
    for source, target in FONTS:
        width, height, mapping = read_psf(gzip.decompress((CONSOLEFONTS / source).read_bytes()))
        lines = [f"# {source} (fonts-spleen, BSD-2-clause, see content/LICENSE-fonts.txt)",
                 f"size {width} {height}"]
        for code in range(32, 127):
            lines.append(f"char {code}")
            lines.extend(mapping[code])
        (HERE / "fonts" / target).write_text("\n".join(lines) + "\n")
        print("wrote", target)


if __name__ == "__main__":
    main()
