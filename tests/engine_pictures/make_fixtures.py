#!/usr/bin/python3
"""Writes the picture fixtures of the decoder tests into data/.

Each picture comes with a .ppm file of the pixels the imaging library reads
from it; the tests compare the decoders against those. The library writes
the JPEG files and the 1-, 8-, 24- and 32-bit BMP files; the 4-bit BMP and
the one with a larger information header are put together here, since the
library does not write those forms, and are read back by the library.

Run again only to change the fixtures: python3 make_fixtures.py
"""

import math
import os
import struct
import sys

from PIL import Image

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


def scene(width, height):
    """A picture with gradients, a disc and sharp stripes."""
    image = Image.new("RGB", (width, height))
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            r = int(255 * x / max(1, width - 1))
            g = int(255 * y / max(1, height - 1))
            b = int(127 + 100 * math.sin((x + 2 * y) / 15.0))
            dx, dy = x - width * 0.6, y - height * 0.4
            if dx * dx + dy * dy < (min(width, height) * 0.3) ** 2:
                r, g, b = 250, 240, 30
            if (x // 4) % 5 == 0 and y > height * 0.7:
                r, g, b = 20, 20, 120
            pixels[x, y] = (r, g, b)
    return image


def smooth_chroma_scene(width, height):
    """Colour that changes slowly, with a disc and stripes that change only
    the brightness: chroma kept at a quarter of the samples then loses
    little, whichever way a decoder spreads it out again."""
    image = Image.new("RGB", (width, height))
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            r = 40 + 120 * x / max(1, width - 1)
            g = 40 + 120 * y / max(1, height - 1)
            b = 100 + 60 * math.sin((x + 2 * y) / 15.0)
            dx, dy = x - width * 0.6, y - height * 0.4
            grey = 0
            if dx * dx + dy * dy < (min(width, height) * 0.3) ** 2:
                grey = 60
            if (x // 4) % 5 == 0 and y > height * 0.7:
                grey = -35
            pixels[x, y] = (int(r + grey), int(g + grey), int(b + grey))
    return image


def indexed(width, height, colours):
    """Palette indices in diagonal bands, with a different colour at the corner pixel."""
    return [[((x + y) // 2 + (1 if (x, y) == (width - 1, 0) else 0)) % colours for x in range(width)]
            for y in range(height)]


def palette(colours):
    return [((37 * i) % 256, (91 * i + 50) % 256, (173 * i + 20) % 256) for i in range(colours)]


def write_ppm(name, image):
    rgb = image.convert("RGB")
    with open(os.path.join(DATA, name + ".ppm"), "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % rgb.size)
        out.write(rgb.tobytes())


def expect(name):
    """The expected pixels are what the library reads back from the file."""
    with Image.open(os.path.join(DATA, name)) as image:
        image.load()
        write_ppm(os.path.splitext(name)[0], image)


def save(image, name, refused=False, **options):
    image.save(os.path.join(DATA, name), **options)
    if not refused:
        expect(name)


def palette_bmp(name, width, height, bits, header_size, gap=0):
    """An uncompressed palette BMP with an information header of header_size
    bytes (40, or 108/124 with the colour-space fields zero), then `gap`
    spare bytes before the pixel data."""
    colours = 1 << bits
    rows = indexed(width, height, colours)
    stride = (width * bits + 31) // 32 * 4
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        bits_of_row = 0
        for index in row:
            bits_of_row = (bits_of_row << bits) | index
        bits_of_row <<= stride * 8 - width * bits
        data += bits_of_row.to_bytes(stride, "big")
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette(colours))
    offset = 14 + header_size + len(table) + gap
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, 0, len(data), 2835, 2835,
                       colours, 0)
    info += bytes(header_size - len(info))
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    with open(os.path.join(DATA, name), "wb") as out:
        out.write(header + info + table + bytes(gap) + data)
    expect(name)


def main():
    os.makedirs(DATA, exist_ok=True)
    # BMP files of every depth; odd widths need row padding.
    save(scene(9, 6).convert("1"), "mono_9x6.bmp")
    palette_bmp("nibbles_11x7.bmp", 11, 7, 4, 40)
    save(scene(13, 9).quantize(200), "indexed_13x9.bmp")
    save(scene(7, 5), "rgb_7x5.bmp")
    rgba = scene(5, 4).convert("RGBA")
    rgba.putalpha(128)
    save(rgba, "rgba_5x4.bmp")
    palette_bmp("indexed_v5_header_10x3.bmp", 10, 3, 8, 124, gap=6)

    # JPEG files: baseline 4:4:4 and 4:2:0, widths not a multiple of 16.
    save(scene(37, 21), "full_chroma_37x21.jpg", quality=92, subsampling=0)
    save(smooth_chroma_scene(100, 75), "quarter_chroma_100x75.jpg", quality=92, subsampling=2)
    save(smooth_chroma_scene(64, 50), "quarter_chroma_64x50.jpg", quality=92, subsampling=2)
    # Files the decoder refuses.
    save(scene(32, 16), "half_chroma_32x16.jpg", refused=True, quality=92, subsampling=1)
    save(scene(32, 32), "progressive_32x32.jpg", refused=True, quality=92, progressive=True)
    save(scene(16, 16).convert("L"), "grey_16x16.jpg", refused=True, quality=92)
    return 0


if __name__ == "__main__":
    sys.exit(main())
