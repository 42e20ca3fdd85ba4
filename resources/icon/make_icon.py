#!/usr/bin/env python3
"""Draws the program's icon, tarnwick.png (128 x 128, RGBA).

A deep red rounded square with three candles (red up, green down, red up)
and a gold rising line across them, as on a K-line chart.

Run from this folder: python3 make_icon.py
"""
import struct
import zlib

SIZE = 128


def blank():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def inside_rounded(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def fill_rect(img, left, top, right, bottom, colour):
    for y in range(max(0, top), min(SIZE, bottom)):
        for x in range(max(0, left), min(SIZE, right)):
            img[y][x] = colour


def background(img):
    for y in range(SIZE):
        for x in range(SIZE):
            # Supersampled edge, so the corners are smooth.
            hits = sum(inside_rounded(x + dx / 4, y + dy / 4, 4, 4, 124, 124, 22)
                       for dx in range(4) for dy in range(4))
            if hits:
                shade = y / SIZE
                colour = (int(150 - 80 * shade), int(18 - 10 * shade), int(26 - 12 * shade))
                img[y][x] = colour + (int(255 * hits / 16),)


def candle(img, centre, high, top, bottom, low, colour):
    fill_rect(img, centre - 2, high, centre + 2, low, colour)
    fill_rect(img, centre - 11, top, centre + 11, bottom, colour)


def line(img, points, colour, width):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 3) + 1
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for yy in range(int(y - width), int(y + width) + 1):
                for xx in range(int(x - width), int(x + width) + 1):
                    if 0 <= xx < SIZE and 0 <= yy < SIZE and (xx - x) ** 2 + (yy - y) ** 2 <= width ** 2:
                        img[yy][xx] = colour


def png(img, path):
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in img)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(data)


def main():
    img = blank()
    background(img)
    red, green, gold = (255, 96, 96, 255), (70, 220, 140, 255), (255, 210, 90, 255)
    candle(img, 34, 62, 70, 100, 108, red)
    candle(img, 64, 44, 54, 84, 94, green)
    candle(img, 94, 20, 30, 64, 76, red)
    line(img, [(16, 96), (40, 82), (64, 74), (88, 50), (112, 30)], gold, 3)
    png(img, "tarnwick.png")


if __name__ == "__main__":
    main()
