#!/usr/bin/env python3
"""Draws the pictures of the About box and the feedback dialog as RGB PNGs.

180: 300 x 150, the About box's picture under its water effect: a night
     market chart, red and green candles over a deep blue gradient with a
     rising moving-average line.
184: 140 x 280, the feedback dialog's side picture: a vertical gradient
     with a few candles and a speech-bubble outline.

Deterministic (fixed seed). Run from this folder: python3 make_popup_pictures.py
"""
import math
import random
import struct
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, pixels, width, height):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixels[y * width + x])
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def gradient(width, height, top, bottom):
    px = []
    for y in range(height):
        t = y / max(1, height - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        px.extend([c] * width)
    return px


def rect(px, width, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), y1):
        for x in range(max(0, x0), x1):
            px[y * width + x] = colour


def candles(px, width, height, count, left, right, base, scale, rng):
    red, green = (230, 40, 40), (0, 200, 140)
    price = base
    slot = (right - left) / count
    points = []
    for i in range(count):
        move = rng.uniform(-1.0, 1.25)
        open_, close = price, price + move * scale
        high = max(open_, close) + rng.uniform(0, 0.6) * scale
        low = min(open_, close) - rng.uniform(0, 0.6) * scale
        x = int(left + i * slot)
        w = max(2, int(slot * 0.6))
        colour = red if close >= open_ else green
        cx = x + w // 2
        rect(px, width, cx, int(height - high), cx + 1, int(height - low), colour)
        rect(px, width, x, int(height - max(open_, close)), x + w, int(height - min(open_, close)) + 1, colour)
        price = close
        points.append((cx, height - (open_ + close) / 2))
    return points


def line(px, width, height, points, colour):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(1, int(max(abs(x1 - x0), abs(y1 - y0))))
        for s in range(steps + 1):
            x = int(x0 + (x1 - x0) * s / steps)
            y = int(y0 + (y1 - y0) * s / steps)
            if 0 <= x < width and 0 <= y < height:
                px[y * width + x] = colour


def about_picture():
    width, height = 300, 150
    rng = random.Random(180)
    px = gradient(width, height, (8, 16, 48), (20, 60, 110))
    for y in range(20, height, 26):  # faint price grid
        for x in range(0, width, 3):
            px[y * width + x] = (40, 70, 120)
    points = candles(px, width, height, 30, 12, 288, 45, 11, rng)
    smooth = [(x, sum(p[1] for p in points[max(0, i - 4):i + 1]) / len(points[max(0, i - 4):i + 1]))
              for i, (x, _) in enumerate(points)]
    line(px, width, height, smooth, (255, 220, 90))
    return px, width, height


def feedback_picture():
    width, height = 140, 280
    rng = random.Random(184)
    px = gradient(width, height, (200, 225, 250), (60, 110, 170))
    candles(px, width, height, 9, 14, 126, 70, 16, rng)
    # A speech bubble: an ellipse outline with a small tail.
    cx, cy, rx, ry = 70, 70, 48, 30
    for a in range(720):
        t = a * math.pi / 360
        x, y = int(cx + rx * math.cos(t)), int(cy + ry * math.sin(t))
        rect(px, width, x, y, x + 2, y + 2, (255, 255, 255))
    for i in range(14):
        rect(px, width, 50 - i, 96 + i, 52 - i, 98 + i, (255, 255, 255))
    for i, y in enumerate((60, 70, 80)):
        rect(px, width, 44, y, 96 - 10 * (i == 2), y + 3, (255, 255, 255))
    return px, width, height


if __name__ == "__main__":
    for name, make in (("180.png", about_picture), ("184.png", feedback_picture)):
        px, w, h = make()
        write_png(name, px, w, h)
