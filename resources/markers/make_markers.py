#!/usr/bin/env python3
"""Draws the four trade-marker pictures of the chart as 16-colour PNG files.

226/227: buy B and sell S, 3 x 5 pixels, for slots narrower than 5 pixels.
228/229: the same letters, 5 x 10 pixels.
Red B and green S on black; the black pixels are part of the picture.

Run from this folder: python3 make_markers.py
"""
import struct
import zlib

# The standard 16-colour palette: 0 black, 9 red, 10 green.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
RED, GREEN = 9, 10

MARKERS = {
    226: (RED, ["XXX", "X.X", "XXX", "X.X", "XXX"]),
    227: (GREEN, ["XXX", "X..", ".X.", "..X", "XXX"]),
    228: (RED, ["XXXX.", "XX.XX", "XX.XX", "XX.XX", "XXXX.",
                "XX.XX", "XX.XX", "XX.XX", "XX.XX", "XXXXX"]),
    229: (GREEN, [".XXX.", "XX.XX", "XX.XX", "XX...", "XXXX.",
                  "..XXX", "...XX", "XX.XX", "XX.XX", ".XXX."]),
}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(rows, colour):
    width, height = len(rows[0]), len(rows)
    raw = b""
    for row in rows:
        indexes = [colour if c == "X" else 0 for c in row]
        if len(indexes) % 2:
            indexes.append(0)
        packed = bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, len(indexes), 2))
        raw += b"\x00" + packed  # filter type 0 per row
    header = struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0)  # 4-bit palette
    palette = b"".join(bytes(rgb) for rgb in PALETTE)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    for number, (colour, rows) in MARKERS.items():
        with open(f"{number}.png", "wb") as f:
            f.write(png(rows, colour))
