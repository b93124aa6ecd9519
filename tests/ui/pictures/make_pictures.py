#!/usr/bin/python3
"""Writes the picture tests' fixtures into OUT_DIR from the engine's JPEG
fixtures and pictures drawn here with PIL.

    make_pictures.py ENGINE_DATA_DIR OUT_DIR
"""

import io
import os
import struct
import sys
import zlib

from PIL import Image


def segments(jpeg):
    """(marker, whole segment bytes) up to SOS, then the rest."""
    out, i = [], 2
    while True:
        marker = jpeg[i + 1]
        if marker == 0xDA:
            return out, jpeg[i:]
        length = struct.unpack(">H", jpeg[i + 2:i + 4])[0]
        out.append((marker, jpeg[i:i + 2 + length]))
        i += 2 + length


def join(parts, rest):
    return b"\xFF\xD8" + b"".join(parts) + rest


def exif_only(jpeg):
    parts, rest = segments(jpeg)
    exif = b"Exif\x00\x00" + b"\x00" * 8
    kept = [b"\xFF\xE1" + struct.pack(">H", len(exif) + 2) + exif]
    kept += [whole for marker, whole in parts if marker != 0xE0]
    return join(kept, rest)


def marker_in_comment(jpeg):
    # A comment whose bytes read like a frame of another size, a restart
    # interval and an end of image: only a walk by length passes them.
    parts, rest = segments(jpeg)
    body = b"\xFF\xC0\x00\x11\x08\x00\x02\x00\x02\x03\x01\x22\x00\xFF\xDD\x00\x04\x00\x01\xFF\xD9"
    comment = b"\xFF\xFE" + struct.pack(">H", len(body) + 2) + body
    return join([parts[0][1], comment] + [whole for _, whole in parts[1:]], rest)


def oversize(jpeg):
    parts, rest = segments(jpeg)
    patched = []
    for marker, whole in parts:
        if marker == 0xC0:
            whole = whole[:5] + struct.pack(">HH", 9000, 9000) + whole[9:]
        patched.append(whole)
    return join(patched, rest)


def alpha_png():
    picture = Image.new("RGBA", (6, 4), (0, 0, 0, 0))
    for x in range(6):
        picture.putpixel((x, 0), (255, 0, 0, 255))
        picture.putpixel((x, 1), (0, 0, 255, 128))
    out = io.BytesIO()
    picture.save(out, format="PNG")
    return out.getvalue()


def quadrants_png(width, height):
    picture = Image.new("RGB", (width, height))
    for y in range(height):
        for x in range(width):
            picture.putpixel((x, y), (255 if x < width // 2 else 0, 255 if y < height // 2 else 0, 64))
    out = io.BytesIO()
    picture.save(out, format="PNG")
    return out.getvalue()


def damaged_png(png):
    # One byte of the image data changed: its chunk's CRC no longer holds.
    at = png.index(b"IDAT") + 6
    return png[:at] + bytes([png[at] ^ 0x5A]) + png[at + 1:]


def main():
    data, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(data, "full_chroma_37x21.jpg"), "rb") as f:
        jpeg = f.read()
    files = {
        "exif_only.jpg": exif_only(jpeg),
        "marker_in_comment.jpg": marker_in_comment(jpeg),
        "oversize.jpg": oversize(jpeg),
        "alpha_6x4.png": alpha_png(),
        "quadrants_16x8.png": quadrants_png(16, 8),
        "damaged.png": damaged_png(quadrants_png(16, 8)),
    }
    for name, content in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
