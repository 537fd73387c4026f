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


def palette_pixels(width, height, pixel):
    """The picture's rows (top first) with at most 256 colours: its own colours when it has no
    more, otherwise each channel rounded to fewer levels until it fits."""
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    step = 1
    while True:
        if step == 1:
            quant = rows
        else:
            quant = [[tuple(min(255, (c // step) * step + step // 2) for c in p) for p in row]
                     for row in rows]
        colours = sorted({p for row in quant for p in row})
        if len(colours) <= 256:
            return quant, colours
        step *= 2


def write_palette_bmp(path, width, height, pixel):
    """An 8-bit BMP with a colour table, rows bottom-up and padded to four bytes: a pattern
    picture in a quarter of the bytes of a 24-bit one."""
    rows, colours = palette_pixels(width, height, pixel)
    index = {c: i for i, c in enumerate(colours)}
    row_size = (width + 3) & ~3
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    data = bytearray()
    for row in reversed(rows):
        line = bytes(index[p] for p in row)
        data += line + b"\0" * (row_size - len(line))
    offset = 54 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835,
                       len(colours), 0)
    with open(path, "wb") as f:
        f.write(header + info + table + data)


def pattern_pixel(pixel):
    """A pattern picture's pixel, kept off pure black (which the mapping leaves unpainted)."""
    def px(x, y):
        r, g, b = (clamp8(c) for c in pixel(x, y))
        return (r, g, b) if (r, g, b) != (0, 0, 0) else (12, 12, 12)
    return px


def lcg(seed):
    """A small fixed pseudo-random sequence (so the pictures never change between runs)."""
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state


# Pattern pictures. Each is a function pixel(x, y) -> (r, g, b) over a picture of a given size;
# every picture tiles without a seam, because everything periodic in it repeats within the
# picture's width and height. Pure black is kept out of them: the pattern mapping takes black for
# "outside the face" and would leave those pixels unpainted.

def hash01(*values):
    """A fixed hash of integers to [0, 1)."""
    h = 2166136261
    for v in values:
        h = ((h ^ (int(v) & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0x5BD1E995) & 0xFFFFFFFF
    h ^= h >> 15
    return h / 4294967296.0


def smooth(t):
    return t * t * (3 - 2 * t)


def vnoise(x, y, cell, period_x, period_y, seed):
    """Value noise on a grid of about `cell` pixels, repeating every period_x by period_y pixels
    (the grid is stretched a little so that a whole number of cells fills each period)."""
    nx, ny = max(1, round(period_x / cell)), max(1, round(period_y / cell))
    gx, gy = x * nx / period_x, y * ny / period_y
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = smooth(gx - x0), smooth(gy - y0)

    def v(i, j):
        return hash01(i % nx, j % ny, seed)

    top = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * fx
    bottom = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * fx
    return top + (bottom - top) * fy


def fbm(x, y, w, h, seed, cells=(16, 8, 4, 2)):
    """Noise of several grains, 0..1, repeating over w by h."""
    total, weight, amp = 0.0, 0.0, 1.0
    for k, cell in enumerate(cells):
        total += amp * vnoise(x, y, cell, w, h, seed + 17 * k)
        weight += amp
        amp *= 0.55
    return total / weight


def clamp8(v):
    return max(0, min(255, int(round(v))))


def shade(colour, k):
    return tuple(clamp8(c * k) for c in colour)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(clamp8(p + (q - p) * t) for p, q in zip(a, b))


def cover(d, r):
    """How much of a pixel at distance d from a centre lies inside radius r (a soft edge)."""
    return max(0.0, min(1.0, r - d + 0.5))


def cells(x, y, w, h, n, seed, jitter=0.8):
    """Cellular (Voronoi) pattern over an n x n grid of jittered points repeating over w by h:
    (cell id, nearest distance, second nearest distance, offset to the nearest point)."""
    cw, ch = w / n, h / n
    ci, cj = int(x // cw), int(y // ch)
    best = [(1e9, 0, 0.0, 0.0), (1e9, 0, 0.0, 0.0)]
    for dj in (-1, 0, 1):
        for di in (-1, 0, 1):
            i, j = ci + di, cj + dj
            ii, jj = i % n, j % n
            px = (i + 0.5 + jitter * (hash01(ii, jj, seed) - 0.5)) * cw
            py = (j + 0.5 + jitter * (hash01(ii, jj, seed + 1) - 0.5)) * ch
            d = math.hypot(x - px, y - py)
            entry = (d, jj * n + ii, x - px, y - py)
            if d < best[0][0]:
                best = [entry, best[0]]
            elif d < best[1][0]:
                best[1] = entry
    return best[0][1], best[0][0], best[1][0], (best[0][2], best[0][3])


def brick_wall(base, mortar, brick_w=32, brick_h=16, joint=2, spread=0.16, seed=1, w=64):
    """Running-bond bricks: rows offset by half a brick, a tone of its own for each brick, a
    mortar joint with a shadow under the brick above."""
    def px(x, y):
        row = y // brick_h
        xx = x + (brick_w // 2 if row % 2 else 0)
        col = (xx % w) // brick_w
        yy, cx = y % brick_h, xx % brick_w
        if yy >= brick_h - joint or cx >= brick_w - joint:
            return shade(mortar, 0.92 + 0.16 * fbm(x, y, w, w, seed + 5, (4, 2)))
        tone = 1 + spread * (hash01(row, col, seed) - 0.5) * 2
        grain = 0.9 + 0.2 * fbm(x, y, w, w, seed + 9)
        edge = 0.86 if yy == 0 or cx == 0 else 1.0
        return shade(base, tone * grain * edge)
    return px


def stone_cells(base, joint_col, n, seed, w=64, spread=0.22, joint=1.6, tint=None):
    """Stones of irregular outline (ishigaki, cobbles), each of its own tone, lit from above."""
    def px(x, y):
        cid, d1, d2, (ox, oy) = cells(x, y, w, w, n, seed)
        if d2 - d1 < joint:
            return shade(joint_col, 0.9 + 0.2 * hash01(x, y, seed))
        tone = 1 + spread * (hash01(cid, seed) - 0.5) * 2
        colour = base if tint is None or hash01(cid, seed + 3) < 0.6 else tint
        light = 1.0 - 0.012 * oy - 0.1 * max(0.0, 1.0 - (d2 - d1) / 5.0)
        return shade(colour, tone * light * (0.88 + 0.24 * fbm(x, y, w, w, seed + 2, (8, 4, 2))))
    return px


def japanese_roof(colour, seed):
    """Japanese roof tiles: rounded channels running down the roof, a course line every 16
    pixels with the shadow of the tile above."""
    def px(x, y):
        cx = x % 16
        profile = math.cos((cx - 8) / 8.0 * math.pi / 2)
        yy = y % 16
        k = 0.62 + 0.45 * profile
        if yy < 3:
            k *= 0.55 + 0.15 * yy
        k *= 0.95 + 0.1 * hash01(x // 16, y // 16, seed)
        return shade(colour, k)
    return px


def scallop_roof(colour, seed):
    """Western tiles laid in scallops: each tile's round lower edge lies over the row below."""
    def px(x, y):
        row = y // 12
        cx = (x + (8 if row % 2 else 0)) % 16
        yy = y % 12
        bottom = 5 + 7 * math.sqrt(max(0.0, 1 - ((cx + 0.5 - 8) / 8.0) ** 2))
        if yy + 0.5 > bottom:
            # the top of the tile of the next row shows between two round edges
            return shade(colour, 0.72)
        edge = 0.6 if yy + 0.5 > bottom - 1.3 else 1.0
        tile = (x + (8 if row % 2 else 0)) // 16
        k = (1.1 - 0.025 * yy) * edge * (0.92 + 0.14 * hash01(row, tile % 4, seed))
        return shade(colour, k)
    return px


def grain(x, y, w, h, seed, stretch=6.0, rings=3.2):
    """Wood grain along x: 0..1."""
    n = fbm(x, y, w, h, seed, (32, 16))
    v = math.sin((y + 9 * n + 3 * math.sin(2 * math.pi * x / w)) / rings * math.pi)
    return 0.5 + 0.5 * v


def wood_grain(base, w=64, h=64, seed=3):
    def px(x, y):
        g = grain(x, y, w, h, seed)
        return shade(base, 0.86 + 0.2 * g + 0.06 * fbm(x, y, w, h, seed + 4, (4, 2)))
    return px


def boards(base, vertical=False, board=16, gap=1, seed=4, spread=0.18, w=64):
    """Planks side by side with dark gaps and their own tones; vertical boards carry battens."""
    def px(x, y):
        u, v = (y, x) if vertical else (x, y)
        idx = v // board
        vv = v % board
        if vv < gap:
            return shade(base, 0.38)
        tone = 1 + spread * (hash01(idx, seed) - 0.5) * 2
        g = 0.5 + 0.5 * math.sin((vv + 5 * fbm(u, idx * 7, w, 64, seed, (16, 8))) * 1.1
                                 + hash01(idx, 3) * 6)
        k = tone * (0.86 + 0.16 * g) * (0.9 if vv == gap else 1.0) * (0.92 if vv == board - 1 else 1)
        return shade(base, k)
    return px


def flooring(base, seed=6):
    """Floorboards 8 pixels wide, their ends staggered along the boards."""
    def px(x, y):
        row = y // 8
        length = 32
        shift = int(hash01(row, seed) * 4) * 8
        xx = (x + shift) % 64
        piece = xx // length
        if y % 8 == 7 or xx % length == 0:
            return shade(base, 0.5)
        tone = 1 + 0.2 * (hash01(row, piece, seed) - 0.5) * 2
        g = grain(xx, y, 64, 64, seed + row)
        return shade(base, tone * (0.88 + 0.14 * g))
    return px


def seigaiha(front, line):
    """Waves as rings of arcs: rows of circles, each row half a circle lower and half a circle
    aside, drawn over the row behind it so that only the top of each circle shows."""
    def px(x, y):
        best = None
        for row in range(8):
            cy = row * 8
            off = 16 if row % 2 else 0
            dy = ((y + 0.5 - cy + 32) % 64) - 32
            if dy > 16 or dy < -16:
                continue
            for m in range(3):
                dx = ((x + 0.5 - (32 * m + off) + 32) % 64) - 32
                d = math.hypot(dx, dy)
                if d <= 16 and (best is None or dy < best[0]):
                    best = (dy, d)
        if best is None:
            return front
        d = best[1]
        return line if d > 14.6 or (d % 3.6) < 1.3 else front
    return px


def blades(ground, blade, count, seed, length=5, lean=1, w=64):
    rnd = lcg(seed)
    marks = {}
    for _ in range(count):
        x0, y0 = next(rnd) % w, next(rnd) % w
        tone = 0.8 + (next(rnd) % 40) / 100.0
        for k in range(length):
            marks[((x0 + (k * lean) // 3) % w, (y0 - k) % w)] = tone * (0.8 + 0.05 * k)

    def px(x, y):
        if (x, y) in marks:
            return shade(blade, marks[(x, y)])
        return shade(ground, 0.88 + 0.24 * fbm(x, y, w, w, seed, (16, 8, 4)))
    return px


def windows_on_wall(wall, glass, frame, cell=32, size=(20, 22)):
    """A wall with a window in each cell: a frame, a cross bar, glass with a light streak."""
    ww, wh = size

    def px(x, y):
        cx, cy = x % cell, y % cell
        x0, y0 = (cell - ww) // 2, (cell - wh) // 2
        if x0 - 2 <= cx < x0 + ww + 2 and y0 + wh <= cy < y0 + wh + 3:
            return shade(wall, 0.78)  # sill shadow
        if x0 <= cx < x0 + ww and y0 <= cy < y0 + wh:
            ix, iy = cx - x0, cy - y0
            if ix < 2 or iy < 2 or ix >= ww - 2 or iy >= wh - 2 or abs(ix - ww // 2) < 1 or \
                    iy == wh // 2:
                return frame
            k = 1.0 + (0.25 if 3 <= (ix + iy) % 14 <= 5 else 0) - 0.015 * iy
            return shade(glass, k)
        return shade(wall, 0.94 + 0.1 * fbm(x, y, 64, 64, 8, (8, 4)))
    return px


def dots_on(back, dot, radius=4.0, pitch=16, staggered=True):
    def px(x, y):
        best = 99
        for cx, cy in ((pitch / 2, pitch / 2), (0, 0), (pitch, 0), (0, pitch), (pitch, pitch)):
            if not staggered and (cx, cy) != (pitch / 2, pitch / 2):
                continue
            d = math.hypot((x % pitch) + 0.5 - cx, (y % pitch) + 0.5 - cy)
            best = min(best, d)
        if not staggered:
            best = math.hypot((x % pitch) + 0.5 - pitch / 2, (y % pitch) + 0.5 - pitch / 2)
        return mix(back, dot, cover(best, radius))
    return px


def gingham(colour, base=(250, 250, 246), band=8):
    """Gingham: bands of the colour across both ways; where they cross, the full colour."""
    def px(x, y):
        a, b = (x // band) % 2 == 0, (y // band) % 2 == 0
        weave = 0.96 + 0.06 * ((x + y) % 2)
        if a and b:
            return shade(colour, weave)
        if a or b:
            return shade(mix(base, colour, 0.5), weave)
        return shade(base, weave)
    return px


def stripes(a, b, width=8, horizontal=False, w=64):
    def px(x, y):
        u = y if horizontal else x
        return a if (u // width) % 2 == 0 else b
    return px


def riveted_plate(metal, plate=32, rivet_r=2.2, pitch=8, seed=12):
    """Steel plates with seams, a row of rivets along each seam and a soft sheen."""
    def px(x, y):
        sx, sy = x % plate, y % plate
        sheen = 0.9 + 0.12 * fbm(x, y, 64, 64, seed, (32, 16, 8)) + 0.04 * math.sin((x + y) / 9.0)
        if sx == 0 or sy == 0:
            return shade(metal, 0.55)
        if sx == 1 or sy == 1:
            return shade(metal, 1.18)
        if pitch >= plate:
            # one rivet near each corner of the plate
            spots = [(cx, cy) for cx in (5.0, plate - 3.0) for cy in (5.0, plate - 3.0)]
        else:
            spots = [(4.5, (sy // pitch) * pitch + pitch / 2),
                     ((sx // pitch) * pitch + pitch / 2, 4.5)]
        for cx, cy in spots:
            d = math.hypot(sx + 0.5 - cx, sy + 0.5 - cy)
            if d <= rivet_r + 0.8:
                if d > rivet_r:
                    return shade(metal, 0.62)
                hl = 1.35 - 0.12 * (sx + 0.5 - cx + sy + 0.5 - cy)
                return shade(metal, hl)
        return shade(metal, sheen)
    return px


def checker_plate(metal):
    """Anti-slip plate: raised lozenges in alternating directions."""
    def px(x, y):
        cx, cy = x % 16, y % 16
        along = 1 if ((x // 16) + (y // 16)) % 2 else -1
        u = (cx - 8) + along * (cy - 8)
        v = (cx - 8) - along * (cy - 8)
        if abs(u) <= 6 and abs(v) <= 1.5:
            return shade(metal, 1.3 if v < 0 else 0.7)
        return shade(metal, 0.92 + 0.1 * fbm(x, y, 64, 64, 21, (16, 8)))
    return px


def brushed(colour, seed):
    def px(x, y):
        streak = vnoise(x, y * 9, 32, 64, 64 * 9, seed) * 0.6 + vnoise(x, y * 17, 4, 64, 64 * 17, seed + 1) * 0.4
        band = 0.08 * math.sin(y / 64.0 * 2 * math.pi * 2)
        return shade(colour, 0.86 + 0.24 * streak + band)
    return px


def noise_fill(colour, amount, seed, cells_=(16, 8, 4, 2), dark=None, dark_share=0.0):
    def px(x, y):
        n = fbm(x, y, 64, 64, seed, cells_)
        c = shade(colour, 1 - amount / 2 + amount * n)
        if dark is not None and hash01(x, y, seed + 9) < dark_share:
            return mix(c, dark, 0.6)
        return c
    return px


def stone_wall():
    """Cut stones laid in courses, each course shifted and each stone of its own grey."""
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


def shoji(x, y):
    """Paper panes in a light wooden lattice."""
    if x % 16 in (0, 1) or y % 21 in (0, 1):
        return shade((214, 180, 130), 0.9 + 0.1 * (x % 16 == 1 or y % 21 == 1))
    fibre = 0.97 + 0.04 * fbm(x, y * 3, 64, 64 * 3, 31, (8, 4))
    return shade((250, 248, 238), fibre)


def tatami(x, y):
    """Rush matting: fine rows of weave, and the cloth border along one side."""
    if y < 6:
        if y in (0, 5):
            return (40, 48, 36)
        return (62, 86, 58) if (x // 2 + y) % 2 else (56, 78, 52)
    weave = 0.92 + 0.1 * ((y // 2) % 2) + 0.04 * ((x + (y // 2) * 3) % 4 == 0)
    return shade((190, 196, 120), weave * (0.94 + 0.1 * fbm(x, y, 64, 64, 41, (16, 8))))


def logs(x, y):
    """Log wall: round logs lying one over the other, each with its end tone."""
    yy = y % 16
    row = y // 16
    k = 0.55 + 0.55 * math.sin(math.pi * (yy + 0.5) / 16)
    g = grain(x, y, 64, 64, 51 + row, stretch=8.0, rings=2.0)
    tone = 0.92 + 0.16 * hash01(row, 52)
    return shade((176, 120, 70), k * tone * (0.9 + 0.12 * g))


def fusuma(x, y):
    """Sliding-door paper with a faint printed diamond pattern."""
    u, v = (x + y) % 32, (x - y) % 32
    if u in (0, 1) or v in (0, 1):
        return (226, 214, 176)
    return shade((242, 234, 206), 0.97 + 0.05 * fbm(x, y, 64, 64, 61, (8, 4)))


def bamboo(x, y):
    col = x // 16
    cx = x % 16
    node = (y + int(hash01(col, 71) * 40)) % 64
    if cx in (0, 15):
        return (70, 96, 44)
    k = 0.7 + 0.45 * math.sin(math.pi * cx / 15)
    if node in (0, 1, 2):
        k *= 0.7 if node != 1 else 1.15
    return shade((120, 160, 70), k * (0.95 + 0.1 * hash01(col, 72)))


def sudare(x, y):
    """A blind of thin reeds, bound by threads."""
    if x % 32 in (10, 11):
        return (116, 74, 44)
    k = 0.8 + 0.25 * math.sin(math.pi * ((y % 3) + 0.5) / 3)
    return shade((214, 188, 132), k * (0.95 + 0.1 * hash01(y // 3, 81)))


def thatch(x, y):
    """Thatch: courses of straw hanging down the roof, each course shading the one below."""
    row, yy = y // 12, y % 12
    strand = 0.6 * hash01(x, row, 91) + 0.4 * hash01(x // 3, row, 92)
    k = (0.82 + 0.3 * strand) * (1.12 - 0.035 * yy)
    if yy >= 10:
        k *= 0.62
    return shade((176, 146, 90), k)


def namako(x, y):
    """A wall of dark square tiles laid on the diagonal with rounded white joints."""
    u, v = (x + y) % 32, (x - y) % 32
    du, dv = min(u, 32 - u), min(v, 32 - v)
    d = min(du, dv)
    if d < 3:
        return shade((236, 234, 226), 0.8 + 0.08 * (3 - d))
    return shade((66, 70, 78), 0.94 + 0.1 * fbm(x, y, 64, 64, 101, (8, 4)))


def small_tiles(x, y):
    if x % 8 == 7 or y % 8 == 7:
        return (170, 170, 166)
    tone = 0.94 + 0.1 * hash01(x // 8, y // 8, 111)
    base = (226, 238, 246) if hash01(x // 8, y // 8, 112) > 0.2 else (150, 196, 226)
    return shade(base, tone * (1.06 if (x % 8 == 0 or y % 8 == 0) else 1))


def concrete(x, y):
    c = shade((178, 178, 172), 0.88 + 0.2 * fbm(x, y, 64, 64, 121))
    if x % 64 == 0 or y % 32 == 0:
        return shade(c, 0.86)
    d = math.hypot((x % 32) - 16, (y % 32) - 16)
    if d < 1.8:
        return shade(c, 0.7)
    return c


def plaster(x, y):
    return shade((246, 242, 230), 0.95 + 0.07 * fbm(x, y, 64, 64, 131, (8, 4, 2)))


def grating(x, y):
    if x % 8 in (0, 1) or y % 32 in (0, 1, 2):
        return shade((150, 154, 160), 1.1 if x % 8 == 0 or y % 32 == 0 else 0.9)
    return (42, 44, 50)


def vent(x, y):
    yy = y % 8
    if yy in (3, 4, 5) and 4 <= x % 32 < 28:
        return (40, 42, 48) if yy != 3 else (90, 92, 98)
    k = 1.12 if yy == 6 and 4 <= x % 32 < 28 else 1.0
    return shade((168, 172, 178), k * (0.96 + 0.06 * fbm(x, y, 64, 64, 141, (16, 8))))


def hazard(x, y):
    return (240, 200, 30) if ((x + y) // 11) % 2 == 0 else (44, 44, 44)


def corrugated(x, y):
    k = 0.72 + 0.38 * (0.5 + 0.5 * math.sin(2 * math.pi * x / 8))
    return shade((176, 186, 196), k * (0.96 + 0.06 * fbm(x, y, 64, 64, 151, (16, 8))))


def rust(x, y):
    n = fbm(x, y, 64, 64, 161)
    spot = fbm(x, y, 64, 64, 162, (8, 4))
    base = mix((176, 84, 36), (112, 56, 32), n)
    if spot > 0.66:
        return mix(base, (70, 40, 28), (spot - 0.66) * 3)
    return base


def water(x, y):
    n = fbm(x, y, 64, 64, 171, (32, 16, 8))
    line = math.sin((y + 10 * n) * 2 * math.pi / 16)
    c = mix((40, 110, 200), (70, 150, 220), n)
    if line > 0.9:
        return mix(c, (220, 240, 255), (line - 0.9) * 8)
    return c


def sky(x, y):
    n = fbm(x, y, 64, 64, 181, (32, 16, 8, 4))
    c = (118, 178, 238)
    if n > 0.55:
        return mix(c, (252, 252, 255), (n - 0.55) * 4)
    return c


def soil(x, y):
    c = shade((130, 92, 60), 0.82 + 0.3 * fbm(x, y, 64, 64, 191))
    p = hash01(x // 3, y // 3, 192)
    if p > 0.93:
        return shade((170, 150, 120), 0.9 + 0.2 * hash01(x, y, 193))
    return c


def sand(x, y):
    c = shade((226, 202, 150), 0.92 + 0.12 * fbm(x, y, 64, 64, 201, (16, 8, 4)))
    h = hash01(x, y, 202)
    return shade(c, 0.9 if h > 0.85 else (1.06 if h < 0.1 else 1.0))


def snow(x, y):
    c = mix((200, 214, 236), (252, 253, 255), fbm(x, y, 64, 64, 211, (32, 16, 8)) * 1.4 - 0.2)
    if hash01(x, y, 212) > 0.985:
        return (255, 255, 255)
    return c


def rock(x, y):
    cid, d1, d2, (ox, oy) = cells(x, y, 64, 64, 3, 221, 0.9)
    crack = d2 - d1 < 1.2
    c = shade((132, 128, 122), (0.84 + 0.28 * fbm(x, y, 64, 64, 222)) * (0.95 + 0.1 * hash01(cid, 223)))
    return shade(c, 0.55) if crack else c


def leaves(x, y):
    """Foliage: overlapping leaves of several greens, each with a midrib."""
    best = None
    for k in range(40):
        cx, cy = hash01(k, 231) * 64, hash01(k, 232) * 64
        ang = hash01(k, 233) * math.pi
        dx = ((x + 0.5 - cx + 32) % 64) - 32
        dy = ((y + 0.5 - cy + 32) % 64) - 32
        u = dx * math.cos(ang) + dy * math.sin(ang)
        v = -dx * math.sin(ang) + dy * math.cos(ang)
        if (u / 8.0) ** 2 + (v / 4.0) ** 2 <= 1:
            best = (k, u, v)
    if best is None:
        return (38, 78, 34)
    k, u, v = best
    base = ((70, 150, 50), (94, 170, 60), (56, 126, 44), (120, 180, 70))[k % 4]
    if abs(v) < 0.6:
        return shade(base, 1.25)
    return shade(base, 1.0 - 0.03 * v)


def flowers(x, y):
    ground = shade((90, 160, 70), 0.85 + 0.25 * fbm(x, y, 64, 64, 241, (16, 8, 4)))
    for k in range(22):
        cx, cy = hash01(k, 242) * 64, hash01(k, 243) * 64
        dx = ((x + 0.5 - cx + 32) % 64) - 32
        dy = ((y + 0.5 - cy + 32) % 64) - 32
        d = math.hypot(dx, dy)
        if d < 1.3:
            return (250, 220, 60)
        if d < 3.4:
            return ((240, 100, 140), (250, 250, 250), (250, 170, 60), (180, 120, 230))[k % 4]
    return ground


def night_sky(x, y):
    c = mix((14, 20, 60), (30, 40, 96), fbm(x, y, 64, 64, 251, (32, 16)))
    h = hash01(x, y, 252)
    if h > 0.992:
        return (255, 250, 220)
    if h > 0.982:
        return (170, 170, 200)
    return c


def office_windows(x, y):
    cx, cy = x % 16, y % 16
    if cy < 4 or cx < 2:
        return shade((200, 200, 196), 1.0 if cy != 3 else 0.8)
    k = 1.0 + (0.2 if (cx + cy) % 12 < 2 else 0)
    return shade((96, 150, 196), k - 0.02 * cy)


def night_windows(x, y):
    cx, cy = x % 16, y % 16
    if 3 <= cx < 13 and 4 <= cy < 13:
        lit = hash01(x // 16, y // 16, 261) > 0.35
        return (250, 224, 120) if lit else (44, 52, 78)
    return (70, 70, 84)


def arched_window(x, y):
    """A tall window with a round top on a pale wall (32 x 64 per window)."""
    cx, cy = (x % 32) - 16, y
    wall = shade((236, 226, 200), 0.95 + 0.08 * fbm(x, y, 64, 64, 271, (8, 4)))
    top, bottom, half = 16, 54, 9
    inside = (cy >= top and cy < bottom and abs(cx + 0.5) < half) or \
        (cy < top and math.hypot(cx + 0.5, cy - top) < half)
    outer = (cy >= top - 2 and cy < bottom + 2 and abs(cx + 0.5) < half + 2) or \
        (cy < top and math.hypot(cx + 0.5, cy - top) < half + 2)
    if inside:
        if abs(cx + 0.5) < 1 or cy in (30, 42):
            return (246, 246, 240)
        return shade((110, 160, 200), 1.15 - 0.008 * cy)
    if outer:
        return (250, 250, 246)
    if bottom + 2 <= cy < bottom + 5 and abs(cx) < half + 4:
        return (210, 200, 176)
    return wall


def lattice_window(x, y):
    if x % 64 < 4 or x % 64 >= 60 or y % 64 < 4 or y % 64 >= 60:
        return (96, 64, 40)
    if (x % 8) in (0, 1):
        return (128, 88, 56)
    return shade((246, 240, 222), 0.97 + 0.04 * fbm(x, y, 64, 64, 281, (8, 4)))


def door(panel, frame, w=64, h=96):
    """A panelled door in its frame with a knob; the picture is one door."""
    def px(x, y):
        if x < 5 or x >= w - 5 or y < 5:
            return shade(frame, 1.0 if x not in (4, w - 5) and y != 4 else 0.7)
        base = shade(panel, 0.92 + 0.12 * grain(x, y * 2, w, h * 2, 291, 10.0, 4.0))
        for (x0, y0, x1, y1) in ((12, 12, w - 12, 42), (12, 50, w - 12, h - 10)):
            if x0 <= x < x1 and y0 <= y < y1:
                if x == x0 or y == y0:
                    return shade(panel, 0.7)
                if x == x1 - 1 or y == y1 - 1:
                    return shade(panel, 1.2)
                return shade(base, 1.05)
        if math.hypot(x - (w - 14), y - 47) < 3:
            return (230, 200, 90) if x < w - 14 else (170, 140, 60)
        return base
    return px


def glass_door(frame, w=64, h=96):
    def px(x, y):
        if x < 5 or x >= w - 5 or y < 5:
            return shade((214, 210, 200), 0.9 if x in (4, w - 5) or y == 4 else 1.0)
        if 12 <= x < w - 12 and 12 <= y < 46:
            if x in (12, w - 13) or y in (12, 45) or x == w // 2:
                return shade(frame, 0.8)
            return shade((150, 196, 226), 1.1 if (x + y) % 18 < 3 else 1.0)
        if math.hypot(x - (w - 14), y - 54) < 3:
            return (240, 230, 200)
        return shade(frame, 0.95 + 0.06 * fbm(x, y, w, h, 301, (8, 4)))
    return px


def shutter(x, y):
    yy = y % 6
    k = (1.15, 1.05, 1.0, 0.95, 0.85, 0.62)[yy]
    return shade((178, 182, 186), k)


def curtain_glass(x, y):
    if x % 32 in (0, 1) or y % 16 == 0:
        return (120, 128, 136)
    d = (x + 2 * y) % 64
    k = 1.25 if 8 <= d < 14 else (1.1 if 16 <= d < 18 else 1.0)
    return shade((80, 130, 170), k - 0.004 * (y % 16) * 4)


def train_windows(x, y):
    """A row of rounded windows over a coloured band, as along a railway carriage."""
    body = (236, 236, 228)
    if 44 <= y < 52:
        return (40, 130, 80)
    if y >= 52:
        return (60, 70, 80) if y == 52 else body
    cx = (x % 32) + 0.5 - 16
    cy = y + 0.5 - 24
    ax, ay = max(0.0, abs(cx) - 8), max(0.0, abs(cy) - 10)
    r = math.hypot(ax, ay)
    if r < 3.5:
        k = 1.2 if (cx + cy) % 14 < 3 and r < 2.5 else 1.0
        return shade((70, 100, 130), k)
    if r < 4.8:
        return (150, 156, 160)
    return body


def portholes(x, y):
    cx, cy = (x % 32) - 15.5, (y % 32) - 15.5
    d = math.hypot(cx, cy)
    plate = shade((188, 194, 200), 0.94 + 0.08 * fbm(x, y, 64, 64, 311, (16, 8)))
    if d < 8:
        return shade((60, 110, 160), 1.3 if -6 < cx + cy < -3 else 1.0)
    if d < 11:
        return shade((220, 224, 228), 1.1 - 0.02 * (cx + cy) / 2)
    if d < 12:
        return (110, 114, 120)
    return plate


def tartan(x, y):
    def band(u):
        u %= 32
        if u < 10:
            return 0  # green
        if u < 12:
            return 2  # red line
        if u < 22:
            return 1  # navy
        if u == 26:
            return 3  # yellow line
        return 0
    colours = ((30, 96, 60), (30, 40, 90), (200, 40, 40), (230, 200, 60))
    a, b = colours[band(x)], colours[band(y)]
    return a if (x + y) % 2 == 0 else b


def denim(x, y):
    twill = (x + y) % 4
    k = (1.08, 0.92, 0.98, 0.86)[twill]
    base = (60, 90, 150) if hash01(x, y, 321) > 0.05 else (100, 130, 184)
    return shade(base, k * (0.92 + 0.14 * fbm(x, y, 64, 64, 322, (32, 16))))


def old_scales(x, y):
    yy = y % 16
    cx = (x + (8 if (y // 16) % 2 else 0)) % 16
    d = math.hypot(cx - 8, yy - 16)
    if 7.0 <= d <= 8.5:
        return (20, 90, 70)
    return (60 + yy * 4, 160 + yy * 3, 120)


def window_grid(x, y):
    return windows_on_wall((215, 205, 185), (110, 160, 214), (246, 246, 238))(x, y)


def ichimatsu(x, y):
    return (30, 96, 64) if (x // 16 + y // 16) % 2 else (236, 226, 200)


# The system pattern list in slot order: picture file, name, pixel function, size. The pattern
# menu shows ten slots a page; the pages are grouped by kind. Four of them also stand behind the
# model window's palette swatches (slots 17, 25, 36 and 45: bricks, logs, a riveted plate and
# leaves), so those are drawn bold enough to read at swatch size.
PATTERNS = [
    # page 0: the classics
    ("renga.bmp", "レンガ", brick_wall((168, 72, 50), (206, 200, 190), seed=1), (64, 64)),
    ("kawara.bmp", "かわら", japanese_roof((126, 130, 142), 2), (64, 64)),
    ("mokume.bmp", "木目", wood_grain((178, 124, 72)), (64, 64)),
    ("nami.bmp", "波", seigaiha((40, 96, 190), (236, 244, 255)), (64, 64)),
    ("ishigaki.bmp", "石垣", stone_wall(), (64, 64)),
    ("shibafu.bmp", "しばふ", blades((84, 170, 64), (40, 120, 36), 220, 11), (64, 64)),
    ("mado.bmp", "窓", window_grid, (64, 64)),
    ("uroko.bmp", "うろこ", old_scales, (64, 64)),
    ("mizutama.bmp", "水玉", dots_on((36, 70, 176), (250, 250, 250), 3.6), (64, 64)),
    ("ichimatsu.bmp", "市松", ichimatsu, (64, 64)),
    # page 1: bricks, stone, walls and roofs
    ("renga_shiro.bmp", "白レンガ", brick_wall((232, 226, 210), (160, 156, 150), seed=21,
                                                spread=0.08), (64, 64)),
    ("renga_cha.bmp", "茶レンガ", brick_wall((116, 70, 48), (190, 180, 164), seed=22), (64, 64)),
    ("tile.bmp", "タイル", small_tiles, (64, 64)),
    ("ishidatami.bmp", "石畳", stone_cells((170, 164, 150), (96, 90, 80), 6, 23, joint=1.4,
                                         tint=(150, 150, 156)), (64, 64)),
    ("concrete.bmp", "コンクリート", concrete, (64, 64)),
    ("kawara_aka.bmp", "赤がわら", scallop_roof((196, 92, 52), 24), (64, 48)),
    ("kawara_ao.bmp", "青がわら", japanese_roof((82, 104, 150), 25), (64, 64)),
    ("renga_aka.bmp", "赤レンガ", brick_wall((196, 64, 40), (240, 236, 226), brick_w=32,
                                            brick_h=16, joint=3, seed=26, spread=0.12), (64, 64)),
    ("shikkui.bmp", "しっくい", plaster, (64, 64)),
    ("namako.bmp", "なまこ壁", namako, (64, 64)),
    # page 2: wood and the Japanese house
    ("ita_yoko.bmp", "板張り(よこ)", boards((170, 116, 66)), (64, 64)),
    ("ita_tate.bmp", "板張り(たて)", boards((120, 80, 50), vertical=True, board=10, seed=27),
     (60, 64)),
    ("flooring.bmp", "フローリング", flooring((206, 160, 104)), (64, 64)),
    ("shouji.bmp", "障子", shoji, (64, 63)),
    ("tatami.bmp", "たたみ", tatami, (64, 64)),
    ("maruta.bmp", "丸太", logs, (64, 64)),
    ("fusuma.bmp", "ふすま", fusuma, (64, 64)),
    ("take.bmp", "竹", bamboo, (64, 64)),
    ("sudare.bmp", "すだれ", sudare, (64, 63)),
    ("kayabuki.bmp", "かやぶき", thatch, (64, 60)),
    # page 3: metal and machines
    ("teppan.bmp", "鉄板", riveted_plate((150, 156, 164), rivet_r=1.8, pitch=32), (64, 64)),
    ("shimakouhan.bmp", "しま鋼板", checker_plate((160, 164, 170)), (64, 64)),
    ("gin.bmp", "銀", brushed((200, 204, 210), 331), (64, 64)),
    ("kin.bmp", "金", brushed((216, 176, 70), 332), (64, 64)),
    ("sabi.bmp", "さび", rust, (64, 64)),
    ("namiita.bmp", "波板", corrugated, (64, 64)),
    ("rivet.bmp", "リベット", riveted_plate((120, 150, 190), rivet_r=2.4, pitch=8, seed=13),
     (64, 64)),
    ("grating.bmp", "グレーチング", grating, (64, 64)),
    ("tsuufuukou.bmp", "通風口", vent, (64, 64)),
    ("keikai.bmp", "警戒色", hazard, (66, 66)),
    # page 4: nature
    ("kusamura.bmp", "草むら", blades((60, 130, 46), (30, 90, 30), 420, 341, length=8), (64, 64)),
    ("tsuchi.bmp", "土", soil, (64, 64)),
    ("suna.bmp", "砂", sand, (64, 64)),
    ("mizu.bmp", "水", water, (64, 64)),
    ("sora.bmp", "空", sky, (64, 64)),
    ("konoha.bmp", "木の葉", leaves, (64, 64)),
    ("hanabatake.bmp", "花畑", flowers, (64, 64)),
    ("yuki.bmp", "雪", snow, (64, 64)),
    ("iwa.bmp", "岩", rock, (64, 64)),
    ("hoshizora.bmp", "星空", night_sky, (64, 64)),
    # page 5: windows and doors
    ("mado_biru.bmp", "ビルの窓", office_windows, (64, 64)),
    ("mado_yoru.bmp", "夜の窓", night_windows, (64, 64)),
    ("mado_youkan.bmp", "洋館の窓", arched_window, (64, 64)),
    ("koushimado.bmp", "格子窓", lattice_window, (64, 64)),
    ("door_ki.bmp", "木のドア", door((150, 96, 56), (96, 62, 40)), (64, 96)),
    ("door_aka.bmp", "赤いドア", glass_door((176, 40, 40)), (64, 96)),
    ("shutter.bmp", "シャッター", shutter, (64, 60)),
    ("glass.bmp", "ガラス", curtain_glass, (64, 64)),
    ("mado_densha.bmp", "電車の窓", train_windows, (64, 64)),
    ("marumado.bmp", "丸窓", portholes, (64, 64)),
    # page 6: cloth, stripes, dots and checks
    ("stripe_ao.bmp", "ストライプ(青)", stripes((40, 80, 170), (246, 246, 246)), (64, 64)),
    ("stripe_aka.bmp", "しましま(赤)", stripes((210, 44, 52), (250, 246, 240), horizontal=True),
     (64, 64)),
    ("stripe_midori.bmp", "しましま(緑)", stripes((50, 140, 70), (244, 226, 90), 4,
                                                horizontal=True), (64, 64)),
    ("mizutama_aka.bmp", "水玉(赤)", dots_on((214, 40, 48), (252, 248, 244), 3.2), (64, 64)),
    ("mizutama_ki.bmp", "水玉(黄)", dots_on((250, 214, 60), (236, 110, 40), 4.4, 16, False),
     (64, 64)),
    ("check_ao.bmp", "チェック(青)", gingham((60, 100, 200)), (64, 64)),
    ("check_aka.bmp", "チェック(赤)", gingham((206, 40, 50)), (64, 64)),
    ("check_kuro.bmp", "チェック(白黒)", gingham((40, 40, 44), band=4), (64, 64)),
    ("tartan.bmp", "タータン", tartan, (64, 64)),
    ("denim.bmp", "デニム", denim, (64, 64)),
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
$DWGCODEPAGE
3
ANSI_932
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

    only = set(sys.argv[1:])
    for name, _, pixel, (w, h) in PATTERNS:
        if not only or name in only:
            write_palette_bmp(os.path.join(moyou, name), w, h, pattern_pixel(pixel))
    write_bmp(os.path.join(moyou, "eyes.bmp"), 400, 360, eyes)
    write_bmp(os.path.join(ROOT, "blank300.bmp"), 300, 300, lambda x, y: (255, 255, 255))

    lines = ["' KIREVO system pattern list: number, picture, name"]
    lines += ["%d,%s,%s" % (i, name, title) for i, (name, title, _, _) in enumerate(PATTERNS)]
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
