#!/usr/bin/python3
"""Draws the package's icon.png (500 x 500): the spectrum of a harmonic tone,
its partials as bars falling away over a dark ground, the peaks marked.
Only the standard library: the PNG is written with zlib.

  scripts/make-icon.py [OUTPUT]     (default: icon.png at the source root)
"""
import math
import os
import struct
import sys
import zlib

SIZE = 500


def png(pixels):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "icon.png")
    rows = []
    base = 430
    # A spectrum: partials of a tone 40 pixels apart, amplitude 1/h, each a narrow
    # bump under a window, over a floor of noise.
    def level(x):
        v = 0.02 + 0.015 * (1 + math.sin(x * 0.37) * math.sin(x * 0.11))
        for h in range(1, 11):
            d = (x - 20 - 40 * h) / 5.0
            v += math.exp(-d * d) / h
        return v
    heights = [min(1.0, level(x)) * 340 for x in range(SIZE)]
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            g = 24 + int(18 * y / SIZE)
            r, gr, b = g, g + 6, g + 22
            top = base - heights[x]
            if 40 <= x < 460 and top <= y <= base:
                t = (base - y) / 340.0
                r, gr, b = int(40 + 200 * t), int(170 + 60 * t), int(230 - 60 * t)
            if y == base and 40 <= x < 460:
                r, gr, b = 200, 200, 210
            for h in range(1, 11):
                px = 20 + 40 * h
                py = int(base - heights[px]) - 14
                if (x - px) ** 2 + (y - py) ** 2 <= 25:
                    r, gr, b = 255, 120, 80
            row += [r, gr, b]
        rows.append(row)
    with open(out, "wb") as f:
        f.write(png(rows))


if __name__ == "__main__":
    main()
