#!/usr/bin/env python3
"""Draws the eight pictures of the home list's dark scroll bars as PNG files.

187 up arrow 17 x 18, 188 down arrow 17 x 18, 189 vertical channel 17 x 1,
190 vertical thumb 16 x 40, 191 horizontal thumb 40 x 17, 192 left arrow
18 x 17, 193 right arrow 18 x 17, 194 horizontal channel 1 x 17.
Grey buttons with a light triangle, a dark channel with a faint groove,
and a raised thumb with three grip lines, to sit beside a black list.

Run from this folder: python3 make_scrollbar_bitmaps.py
"""
import struct
import zlib

BLACK = (0, 0, 0)
CHANNEL = (24, 24, 24)
GROOVE = (40, 40, 40)
FACE = (64, 64, 64)
LIGHT = (112, 112, 112)
SHADOW = (32, 32, 32)
ARROW = (200, 200, 200)
GRIP = (150, 150, 150)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def raised(width, height):
    """A button face with a light top-left and a dark bottom-right edge."""
    rows = [[FACE] * width for _ in range(height)]
    for x in range(width):
        rows[0][x] = LIGHT
        rows[height - 1][x] = SHADOW
    for y in range(height):
        rows[y][0] = LIGHT
        rows[y][width - 1] = SHADOW
    return rows


def arrow(width, height, direction):
    """A button with a filled triangle pointing up, down, left or right."""
    rows = raised(width, height)
    cx, cy = (width - 1) / 2, (height - 1) / 2
    for step in range(4):  # four rows of the triangle, tip first
        half = step
        for offset in range(-half, half + 1):
            if direction == "up":
                x, y = round(cx) + offset, round(cy) - 2 + step
            elif direction == "down":
                x, y = round(cx) + offset, round(cy) + 1 - step
            elif direction == "left":
                x, y = round(cx) - 2 + step, round(cy) + offset
            else:
                x, y = round(cx) + 1 - step, round(cy) + offset
            rows[y][x] = ARROW
    return rows


def channel(width, height, vertical):
    rows = [[CHANNEL] * width for _ in range(height)]
    if vertical:
        for y in range(height):
            rows[y][width // 2] = GROOVE
    else:
        for x in range(width):
            rows[height // 2][x] = GROOVE
    return rows


def thumb(width, height, vertical):
    rows = raised(width, height)
    if vertical:
        for y in (height // 2 - 3, height // 2, height // 2 + 3):
            for x in range(4, width - 4):
                rows[y][x] = GRIP
    else:
        for x in (width // 2 - 3, width // 2, width // 2 + 3):
            for y in range(4, height - 4):
                rows[y][x] = GRIP
    return rows


PICTURES = {
    187: arrow(17, 18, "up"),
    188: arrow(17, 18, "down"),
    189: channel(17, 1, True),
    190: thumb(16, 40, True),
    191: thumb(40, 17, False),
    192: arrow(18, 17, "left"),
    193: arrow(18, 17, "right"),
    194: channel(1, 17, False),
}

if __name__ == "__main__":
    for number, pixels in PICTURES.items():
        with open(f"{number}.png", "wb") as f:
            f.write(png(pixels))
