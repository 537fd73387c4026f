#!/usr/bin/env python3
"""Generates the installation folder's pictures and lists (install/): the pattern pictures and
the system pattern list of the pattern folder, the eyes sheet, the blank drawing bitmap and the
temporary folder's placeholder. Everything is drawn here from plain arithmetic, so running it
again gives the same bytes."""

import math
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install")


def write_bmp(path, width, height, pixel):
    """A 24-bit BMP, rows bottom-up and padded to four bytes; pixel(x, y) gives (r, g, b)."""
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b & 255, g & 255, r & 255))
        row += b"\0" * (row_size - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def lcg(seed):
    """A small fixed pseudo-random sequence (so the pictures never change between runs)."""
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state


def brick(x, y):
    row = y // 16
    if y % 16 == 15 or (x + (8 if row % 2 else 0) * 2) % 32 == 31:
        return (200, 196, 190)
    shade = ((x * 7 + y * 3) % 11) * 3
    return (170 - shade, 70 - shade // 2, 50)


def roof_tile(x, y):
    cx = x % 16
    arc = 12 - int(math.sqrt(max(0, 64 - (cx - 8) ** 2)))
    yy = (y + (8 if (x // 16) % 2 else 0)) % 16
    if abs(yy - arc) <= 1:
        return (60, 64, 72)
    return (120 - yy * 3, 124 - yy * 3, 136 - yy * 3)


def wood(x, y):
    v = math.sin((x + 6 * math.sin(y / 9.0)) / 3.2)
    k = int(20 * v)
    return (150 + k, 100 + k, 50 + k // 2)


def wave(x, y):
    yy = (y + int(4 * math.sin(x / 5.0))) % 16
    if yy in (0, 1):
        return (240, 248, 255)
    return (40, 90 + yy * 6, 200)


def stone_wall():
    rnd = lcg(7)
    cells = [[next(rnd) % 40 for _ in range(8)] for _ in range(8)]

    def px(x, y):
        row = y // 16
        off = (next_offsets[row])
        col = ((x + off) % 64) // 16
        if y % 16 == 0 or (x + off) % 16 == 0:
            return (70, 70, 66)
        g = 140 + cells[row % 8][col % 8] - ((x * 5 + y * 3) % 7) * 2
        return (g, g - 4, g - 10)

    next_offsets = [(next(rnd) % 16) for _ in range(8)]
    return px


def grass():
    rnd = lcg(11)
    marks = set()
    for _ in range(260):
        x0, y0 = next(rnd) % 64, next(rnd) % 64
        for k in range(4):
            marks.add(((x0 + k // 2) % 64, (y0 - k) % 64))

    def px(x, y):
        if (x, y) in marks:
            return (30, 110, 30)
        return (80, 170 + (x * y) % 9, 60)

    return px


def windows(x, y):
    cx, cy = x % 32, y % 32
    if 6 <= cx < 26 and 6 <= cy < 26:
        if cx == 16 or cy == 16:
            return (230, 230, 220)
        return (120, 170, 220) if cx + cy < 34 else (90, 140, 200)
    return (215, 205, 185)


def scales(x, y):
    yy = y % 16
    cx = (x + (8 if (y // 16) % 2 else 0)) % 16
    d = math.hypot(cx - 8, yy - 16)
    if 7.0 <= d <= 8.5:
        return (20, 90, 70)
    return (60 + yy * 4, 160 + yy * 3, 120)


def dots(x, y):
    cx, cy = x % 16, y % 16
    if (cx - 8) ** 2 + (cy - 8) ** 2 <= 16:
        return (255, 255, 255)
    return (30, 60, 170)


def checker(x, y):
    return (30, 90, 60) if (x // 16 + y // 16) % 2 else (235, 225, 200)


PATTERNS = [
    ("renga.bmp", "レンガ", brick),
    ("kawara.bmp", "かわら", roof_tile),
    ("mokume.bmp", "木目", wood),
    ("nami.bmp", "波", wave),
    ("ishigaki.bmp", "石垣", stone_wall()),
    ("shibafu.bmp", "しばふ", grass()),
    ("mado.bmp", "窓", windows),
    ("uroko.bmp", "うろこ", scales),
    ("mizutama.bmp", "水玉", dots),
    ("ichimatsu.bmp", "市松", checker),
]


# The eyes sheet fills the model view as the eyes print makes it (about 410 x 367 pixels): rows
# of pairs from large to tiny, and a row looking left, up and right. Each eye is (x, y, half
# width, half height, pupil shift x, pupil shift y).
def _eye_pairs():
    rows = (
        (52, 36, 28, 42, (100, 300), (0, 0)),
        (136, 24, 19, 28, (70, 200, 330), (0, 0)),
        (208, 16, 13, 19, (55, 150, 250, 345), (0, 0)),
        (262, 11, 9, 13, (42, 121, 200, 279, 358), (0, 0)),
        (322, 24, 19, 28, (70, 200, 330), None),
    )
    eyes_list = []
    for y, rx, ry, gap, centres, shift in rows:
        for i, cx in enumerate(centres):
            sx, sy = shift if shift else ((-0.45, 0), (0, -0.45), (0.45, 0))[i]
            for side in (-1, 1):
                eyes_list.append((cx + side * gap, y, rx, ry, sx * rx, sy * ry))
    return eyes_list


EYES = _eye_pairs()


def eyes(x, y):
    """A sheet of eyes in several sizes, to be cut out and glued onto models."""
    for cx, cy, rx, ry, sx, sy in EYES:
        if abs(x - cx) > rx + 1 or abs(y - cy) > ry + 1:
            continue
        d = math.hypot((x - cx) / rx, (y - cy) / ry)
        if d > 1:
            continue
        if d >= 1 - 2.2 / ry:
            return (0, 0, 0)
        pr = ry * 0.62
        px, py = cx + sx, cy + sy
        if math.hypot(x - px + pr * 0.35, y - py + pr * 0.35) <= pr * 0.28:
            return (255, 255, 255)
        if math.hypot(x - px, y - py) <= pr:
            return (12, 12, 12)
        return (255, 255, 255)
    return (255, 255, 255)


DXF_TEMPLATE = """0
SECTION
2
HEADER
9
$ACADVER
1
AC1009
9
$INSBASE
10
0.0
20
0.0
30
0.0
9
$EXTMIN
10
0.0
20
0.0
9
$EXTMAX
10
420.0
20
297.0
0
ENDSEC
0
SECTION
2
TABLES
0
TABLE
2
LTYPE
70
2
0
LTYPE
2
CONTINUOUS
70
0
3
Solid line
72
65
73
0
40
0.0
0
LTYPE
2
CENTER
70
0
3
Center ____ _ ____ _
72
65
73
4
40
20.0
49
12.5
49
-2.5
49
2.5
49
-2.5
0
ENDTAB
0
TABLE
2
LAYER
70
4
0
LAYER
2
STEP
70
0
62
7
6
CONTINUOUS
0
LAYER
2
BASE
70
0
62
1
6
CONTINUOUS
0
LAYER
2
CONNECT
70
0
62
3
6
CENTER
0
LAYER
2
INFO
70
0
62
5
6
CONTINUOUS
0
ENDTAB
0
ENDSEC
0
SECTION
2
ENTITIES
"""


def main():
    moyou = os.path.join(ROOT, "moyou")
    temp = os.path.join(ROOT, "temp")
    for folder in (moyou, temp, os.path.join(ROOT, "model"), os.path.join(ROOT, "original"),
                   os.path.join(ROOT, "newmodel")):
        os.makedirs(folder, exist_ok=True)

    for name, _, pixel in PATTERNS:
        write_bmp(os.path.join(moyou, name), 64, 64, pixel)
    write_bmp(os.path.join(moyou, "eyes.bmp"), 400, 360, eyes)
    write_bmp(os.path.join(ROOT, "blank300.bmp"), 300, 300, lambda x, y: (255, 255, 255))

    lines = ["' KIREVO system pattern list: number, picture, name"]
    lines += ["%d,%s,%s" % (i, name, title) for i, (name, title, _) in enumerate(PATTERNS)]
    text = ("\r\n".join(lines) + "\r\n").encode("cp932")
    with open(os.path.join(moyou, "system.ttx"), "wb") as f:
        f.write(text)
    # The temporary folder's placeholder is a copy of the system pattern list.
    with open(os.path.join(temp, "dontdel.bmp"), "wb") as f:
        f.write(text)
    with open(os.path.join(moyou, "ex.dxf"), "wb") as f:
        f.write(DXF_TEMPLATE.replace("\n", "\r\n").encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
