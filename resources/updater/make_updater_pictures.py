#!/usr/bin/env python3
"""Draws the updater's pictures as PNG files.

129.png: the dialog's side picture, 120 x 240, 24-bit RGB: a blue field with
         a rising row of candles (red up, green down) and an upward arrow.
131.png: the window icon, 32 x 32 RGBA: a red disc with a white upward arrow.

Edges are smoothed by sampling each pixel 4 x 4 times.
Run from this folder: python3 make_updater_pictures.py
"""
import struct
import zlib

SAMPLES = 4


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rows, alpha):
    colour_type = 6 if alpha else 2
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def coverage(px, py, shape):
    """Share of the pixel's samples that fall inside the shape."""
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def blend(base, colour, share):
    return tuple(round(b + (c - b) * share) for b, c in zip(base, colour))


def arrow(cx, top, width, height):
    """An upward arrow: a head of the full width over a stem of a third."""
    head = height * 0.5
    stem = width / 6
    return [(cx, top), (cx + width / 2, top + head), (cx + stem, top + head),
            (cx + stem, top + height), (cx - stem, top + height), (cx - stem, top + head),
            (cx - width / 2, top + head)]


def side_picture():
    width, height = 120, 240
    top_colour, bottom_colour = (16, 46, 104), (58, 118, 186)
    rows = []
    for y in range(height):
        t = y / (height - 1)
        rows.append([blend(top_colour, bottom_colour, t)] * width)
    rows = [list(r) for r in rows]

    def paint(shape, colour, box):
        x0, y0, x1, y1 = box
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                share = coverage(x, y, shape)
                if share:
                    rows[y][x] = blend(rows[y][x], colour, share)

    # Faint grid lines behind the chart.
    for y in range(120, 224, 16):
        for x in range(8, 112):
            rows[y][x] = blend(rows[y][x], (255, 255, 255), 0.12)

    # Candles: (open, close, low, high) in chart units rising left to right.
    candles = [(30, 38, 26, 42), (38, 34, 31, 41), (34, 46, 32, 50), (46, 54, 43, 57),
               (54, 50, 47, 56), (50, 62, 48, 66), (62, 72, 60, 76), (72, 84, 70, 88)]
    base_y, scale = 222, 1.05
    red, green = (236, 40, 40), (40, 200, 120)
    for i, (o, c, lo, hi) in enumerate(candles):
        x = 12 + i * 12
        colour = red if c >= o else green
        y_hi, y_lo = base_y - hi * scale, base_y - lo * scale
        y_top, y_bottom = base_y - max(o, c) * scale, base_y - min(o, c) * scale
        wick = lambda px, py, x=x, a=y_hi, b=y_lo: x + 3.5 <= px < x + 4.5 and a <= py < b
        body = lambda px, py, x=x, a=y_top, b=y_bottom: x + 1 <= px < x + 8 and a <= py < b
        paint(wick, colour, (x, int(y_hi) - 1, x + 9, int(y_lo) + 2))
        paint(body, colour, (x, int(y_top) - 1, x + 9, int(y_bottom) + 2))

    # The upward arrow in a ring near the top.
    ring = lambda px, py: 26 ** 2 <= (px - 60) ** 2 + (py - 62) ** 2 <= 30 ** 2
    paint(ring, (255, 255, 255), (28, 30, 92, 94))
    points = arrow(60, 40, 30, 42)
    paint(lambda px, py: inside_polygon(px, py, points), (255, 255, 255), (40, 38, 80, 84))
    return png(width, height, rows, alpha=False)


def icon():
    size = 32
    rows = [[(0, 0, 0, 0)] * size for _ in range(size)]
    points = arrow(16, 6, 16, 20)
    for y in range(size):
        for x in range(size):
            disc = coverage(x, y, lambda px, py: (px - 16) ** 2 + (py - 16) ** 2 <= 15 ** 2)
            if not disc:
                continue
            colour = blend((220, 30, 30), (150, 10, 10), y / (size - 1))
            colour = blend(colour, (255, 255, 255), coverage(x, y, lambda px, py: inside_polygon(px, py, points)))
            rows[y][x] = colour + (round(255 * disc),)
    return png(size, size, rows, alpha=True)


if __name__ == "__main__":
    with open("129.png", "wb") as f:
        f.write(side_picture())
    with open("131.png", "wb") as f:
        f.write(icon())
