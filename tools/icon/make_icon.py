#!/usr/bin/env python3
"""Draws the program's icon (a sword across a round shield) into a PNG, with the standard library
only, until the art generator under tools/art makes one. Usage: make_icon.py OUT.png [SIZE]"""
import math
import struct
import sys
import zlib


def pixel(x, y):
    """RGBA of the point (x, y) in [0, 1) squared."""
    cx, cy = x - 0.5, y - 0.5
    r = math.hypot(cx, cy)
    if r > 0.47:
        return (0, 0, 0, 0)
    # The blade: a band along the rising diagonal, pointed at the top right.
    u = (cx + cy) / math.sqrt(2)  # across the band
    v = (cx - cy) / math.sqrt(2)  # along it
    if abs(u) < 0.045 - max(0.0, v - 0.24) * 0.4 and -0.22 < v < 0.33:
        return (235, 238, 245, 255) if u < 0 else (190, 198, 214, 255)
    if abs(v + 0.22) < 0.03 and abs(u) < 0.14:  # the guard
        return (214, 168, 64, 255)
    if -0.36 < v < -0.22 and abs(u) < 0.025:  # the grip
        return (120, 72, 40, 255)
    if r > 0.43:  # the shield's rim
        return (214, 168, 64, 255)
    shade = int(60 + 50 * (0.5 - y))  # a little light from the top
    return (shade // 2, shade // 2 + 20, shade + 70, 255)


def png(size):
    rows = b""
    for j in range(size):
        rows += b"\0" + b"".join(bytes(pixel((i + 0.5) / size, (j + 0.5) / size)) for i in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as out:
        out.write(png(int(sys.argv[2]) if len(sys.argv) > 2 else 256))
