#!/usr/bin/python3
"""Writes the PNG fixtures of the drawing tests, built with zlib alone.

  quadrants.png  16x16 RGB: four 8x8 quadrants of the colours below, rows
                 alternately unfiltered and Sub-filtered
  truncated.png  the same file cut off inside its image data
  bad_crc.png    the same file with one bit of the image data's CRC flipped
"""

import os
import struct
import sys
import zlib

SIZE = 16
TOP_LEFT = (220, 20, 60)
TOP_RIGHT = (34, 139, 34)
BOTTOM_LEFT = (30, 144, 255)
BOTTOM_RIGHT = (255, 215, 0)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pixel(x, y):
    half = SIZE // 2
    if y < half:
        return TOP_LEFT if x < half else TOP_RIGHT
    return BOTTOM_LEFT if x < half else BOTTOM_RIGHT


def scanlines():
    raw = bytearray()
    for y in range(SIZE):
        row = bytes(channel for x in range(SIZE) for channel in pixel(x, y))
        if y % 2 == 0:
            raw += b"\x00" + row
        else:
            # Sub filter: each byte minus the byte one pixel to the left.
            raw += b"\x01" + bytes((row[i] - (row[i - 3] if i >= 3 else 0)) & 0xFF for i in range(len(row)))
    return bytes(raw)


def png():
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(scanlines(), 9)) +
            chunk(b"IEND", b""))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    good = png()
    idat = good.index(b"IDAT")
    idat_length = struct.unpack(">I", good[idat - 4:idat])[0]
    crc_offset = idat + 4 + idat_length
    bad_crc = bytearray(good)
    bad_crc[crc_offset] ^= 0x01
    files = {
        "quadrants.png": good,
        "truncated.png": good[:idat + 4 + idat_length // 2],
        "bad_crc.png": bytes(bad_crc),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
