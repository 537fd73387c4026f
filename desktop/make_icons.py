#!/usr/bin/env python3
"""Draws the program's icon (desktop/icons/<size>x<size>/kirevo.png) from its logo, the folded
paper cube on green of the main window and the About window: the same corners, face tones and
outline, on a green square with rounded corners. Plain arithmetic and zlib only, so running it
again gives the same bytes."""

import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
SIZES = (16, 24, 32, 48, 64, 128, 256)

GREEN = (0, 140, 90)
INK = (40, 40, 40)
# The logo's corners as fractions of its width and height.
TOP, LEFT, RIGHT = (0.5, 0.12), (0.14, 0.32), (0.86, 0.32)
MID, BL, BR = (0.5, 0.52), (0.14, 0.72), (0.86, 0.72)
BOTTOM = (0.5, 0.92)
FACES = (
    ((TOP, RIGHT, MID, LEFT), (255, 255, 255)),
    ((LEFT, MID, BOTTOM, BL), (225, 235, 235)),
    ((MID, RIGHT, BR, BOTTOM), (190, 205, 205)),
)
SAMPLES = 4  # samples a pixel along each axis


def inside(poly, x, y):
    """True when (x, y) lies in the convex polygon (corners in either turning order)."""
    sign = 0
    n = len(poly)
    for i in range(n):
        (ax, ay), (bx, by) = poly[i], poly[(i + 1) % n]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if cross != 0:
            s = 1 if cross > 0 else -1
            if sign == 0:
                sign = s
            elif s != sign:
                return False
    return True


def segment_distance(ax, ay, bx, by, x, y):
    dx, dy = bx - ax, by - ay
    t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    px, py = ax + t * dx - x, ay + t * dy - y
    return (px * px + py * py) ** 0.5


def in_rounded_square(size, radius, x, y):
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def draw(size):
    """The icon's pixels, rows of (r, g, b, a), at `size` pixels square."""
    faces = [([(fx * size, fy * size) for fx, fy in corners], colour) for corners, colour in FACES]
    edges = []
    for corners, _ in faces:
        for i in range(len(corners)):
            edges.append(corners[i] + corners[(i + 1) % len(corners)])
    # The logo's outline is a pixel wide at its 42 pixels.
    half_pen = max(1.0, size / 42.0) / 2
    radius = size * 0.16
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    if not in_rounded_square(size, radius, x, y):
                        continue
                    colour = GREEN
                    for corners, fill in faces:
                        if inside(corners, x, y):
                            colour = fill
                            break
                    if any(segment_distance(*e, x, y) <= half_pen for e in edges):
                        colour = INK
                    r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = SAMPLES * SAMPLES
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
        rows.append(row)
    return rows


def write_png(path, rows):
    """An 8-bit RGBA PNG without filtering, compressed at zlib's best level."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def main():
    for size in SIZES:
        folder = os.path.join(ROOT, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "kirevo.png"), draw(size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
