#!/usr/bin/env python3
"""Draws the home-screen icons: a bubble over dome-blue water.

usage: make_icons.py SITE_DIR [PATH=SIZE ...]

Writes icons/icon-192.png and icons/icon-512.png (both also fit a maskable icon's safe
circle), icons/apple-touch-icon.png (180 px), and favicon.ico (16, 32 and 48 px) at the top of
the site, where browsers look for it; given PATH=SIZE pairs, only those square icons under
SITE_DIR instead (the desktop's). Plain Python, so the builds need no image tools.
"""
import math
import pathlib
import struct
import sys
import zlib

SIZES = {"icon-192.png": 192, "icon-512.png": 512, "apple-touch-icon.png": 180}
FAVICON_SIZES = (16, 32, 48)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def coverage(distance_inside):
    """Share of a pixel inside an edge, for edges one pixel soft."""
    return min(1.0, max(0.0, distance_inside + 0.5))


def pixel(x, y, size):
    colour = mix((18, 52, 96), (8, 120, 140), y / size)  # sky to water, top to bottom
    cx, cy, r = 0.5 * size, 0.48 * size, 0.3 * size
    d = math.hypot(x - cx, y - cy)
    inside = coverage(r - d)
    if inside > 0:
        rim = (d / r) ** 4  # a film is brighter at its edge, as the game's bubbles are
        film = mix((70, 170, 210), (225, 245, 255), rim)
        colour = mix(colour, film, inside * (0.55 + 0.45 * rim))
    hx, hy, hr = cx - 0.12 * size, cy - 0.12 * size, 0.06 * size
    colour = mix(colour, (255, 255, 255), 0.9 * coverage(hr - math.hypot(x - hx, y - hy)))
    fx, fy = cx + 0.2 * size, cy + 0.23 * size  # the fly, about to pop it
    wing = coverage(0.05 * size - math.hypot((x - fx) * 0.7, y - fy + 0.035 * size))
    colour = mix(colour, (200, 230, 240), 0.8 * wing)
    colour = mix(colour, (30, 30, 34), coverage(0.035 * size - math.hypot(x - fx, y - fy)))
    return tuple(int(round(c)) for c in colour)


def icon(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            row.extend(pixel(x + 0.5, y + 0.5, size))
        rows.append(row)
    return png(size, size, rows)


def ico(sizes):
    """An .ico file of PNG pictures, which every current browser reads."""
    pictures = [icon(size) for size in sizes]
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for size, picture in zip(sizes, pictures):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(picture), offset)
        offset += len(picture)
    return header + entries + b"".join(pictures)


def main(argv):
    if len(argv) < 2 or not all("=" in a for a in argv[2:]):
        sys.exit(__doc__.strip().splitlines()[2])
    out = pathlib.Path(argv[1])
    wanted = dict(a.rsplit("=", 1) for a in argv[2:]) or {"icons/" + n: size for n, size in SIZES.items()}
    for name, size in wanted.items():
        path = out / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(icon(int(size)))
    if len(argv) == 2:
        (out / "favicon.ico").write_bytes(ico(FAVICON_SIZES))


if __name__ == "__main__":
    main(sys.argv)
