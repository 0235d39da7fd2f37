#!/usr/bin/env python3
"""Draws the application's icon (a white screen on a blue rounded square) as PNG files of the
sizes the desktop's icon theme asks for. Plain Python, so it runs wherever the build does:
    packaging/icons/make-icons.py  ->  packaging/icons/<size>/brimvale.png
"""
import os
import struct
import zlib

BLUE = (0x01, 0x52, 0xEA)
WHITE = (0xFF, 0xFF, 0xFF)
SIZES = (16, 24, 32, 48, 64, 128, 256)
SAMPLES = 4  # per axis, for smooth edges


def inside_rounded(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(u, v):
    """u, v in 0..1: the colour at that point, or None outside the icon."""
    if not inside_rounded(u, v, 0.02, 0.02, 0.98, 0.98, 0.22):
        return None
    screen_outer = inside_rounded(u, v, 0.20, 0.24, 0.80, 0.64, 0.06)
    screen_inner = inside_rounded(u, v, 0.27, 0.31, 0.73, 0.57, 0.02)
    stand = 0.46 <= u <= 0.54 and 0.64 <= v <= 0.73
    foot = inside_rounded(u, v, 0.34, 0.72, 0.66, 0.78, 0.03)
    if (screen_outer and not screen_inner) or stand or foot:
        return WHITE
    return BLUE


def pixels(size):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            total = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size)
                    if c is not None:
                        total[0] += c[0]
                        total[1] += c[1]
                        total[2] += c[2]
                        total[3] += 1
            covered = total[3]
            if covered == 0:
                row += bytes(4)
            else:
                row += bytes([total[0] // covered, total[1] // covered, total[2] // covered,
                              round(255 * covered / SAMPLES ** 2)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels(size), 9)) + chunk(b"IEND", b""))


here = os.path.dirname(os.path.abspath(__file__))
for size in SIZES:
    folder = os.path.join(here, str(size))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "brimvale.png"), "wb") as out:
        out.write(png(size))
