#!/usr/bin/python3
"""Makes every image, font, sound effect and music track of the game into content/.

Run from the project root: /usr/bin/python3 tools/assets/make_assets.py
Everything is drawn or synthesised from the sources beside this file, with
fixed seeds, so repeated runs give byte-identical PNG and WAV files.
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import fonts  # noqa: E402
import icon  # noqa: E402
import music  # noqa: E402
import scenes  # noqa: E402
import sounds  # noqa: E402
import sprites  # noqa: E402
import terrain  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"
# The desktop's icon theme folders, installed beside the desktop entry.
ICONS = ROOT / "dist" / "icons"
APP_ID = "io.github.quelvane.Quelvane"

IMAGES = {
    "title.png": scenes.title,
    "bridge.png": scenes.bridge,
    "alerts.png": scenes.alerts,
    "ui.png": sprites.ui,
    "terrain.png": terrain.terrain,
    "sprites.png": sprites.sprites,
    "objects.png": sprites.objects,
    "text-white.png": fonts.white_font,
    "text-amber.png": fonts.amber_font,
    "text-tiny.png": fonts.tiny_font,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", choices=["images", "sounds", "music", "icons"],
                        help="make one kind of asset only")
    args = parser.parse_args()
    CONTENT.mkdir(exist_ok=True)
    if args.only in (None, "images"):
        for name, make in IMAGES.items():
            make().save(CONTENT / name)
            print("wrote", name)
    if args.only in (None, "icons"):
        for name in icon.write_all(ICONS, APP_ID):
            print("wrote", name)
        print("wrote", icon.write_window_icon(CONTENT))
    if args.only in (None, "sounds"):
        for name in sounds.write_all(CONTENT):
            print("wrote", name)
    if args.only in (None, "music"):
        for name in music.write_all(CONTENT):
            print("wrote", name)


if __name__ == "__main__":
    main()
