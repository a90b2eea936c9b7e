#!/usr/bin/env python3
"""Cuts a TrueType font down to the characters the game can show.

usage: bake_font.py FONT OUT DIR...

Keeps printable ASCII (numbers, timers and records are made at run time), the replacement
character, and every other character that appears in a file under the given folders (scene
texts, captions and the code's own strings).
"""
import logging
import pathlib
import re
import sys

from fontTools import subset


# Universal character names in C++ and JSON strings ("\u00D7").
ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\ufffd"}
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.is_file() and path.suffix in (".json", ".cpp", ".h"):
                text = path.read_text(encoding="utf-8", errors="replace")
                chars |= {c for c in text if ord(c) > 0x7F}
                chars |= {chr(int(a or b, 16)) for a, b in ESCAPE.findall(text)}
    return chars


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__.strip().splitlines()[2])
    font_path, out_path, folders = argv[1], pathlib.Path(argv[2]), argv[3:]
    options = subset.Options()
    options.hinting = False  # the renderer draws distance fields, not hinted bitmaps
    options.layout_features = ["kern"]
    options.legacy_kern = True  # stb_truetype reads kerning from either table
    options.drop_tables += ["MATH", "FFTM"]
    options.name_IDs = [1, 2]
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    font = subset.load_font(font_path, options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[ord(c) for c in characters(folders)])
    cutter.subset(font)
    out_path.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(out_path), options)


if __name__ == "__main__":
    main(sys.argv)
