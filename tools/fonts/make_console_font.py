#!/usr/bin/python3
"""Draws the console glyphs of the engine's strings into an HII simple font
package.

    make_console_font.py FACE STRINGS_DIR OUT.bin

The platform's text console draws with the system font, which holds the
printable ASCII characters only; messages of the engine in French, Russian
or the CJK languages would show gaps. The package carries a glyph for
every character above ASCII of the engine's strings, cut from face 0 of
FACE: an 8 x 19 narrow glyph, or a 16 x 19 wide one for the characters
that East Asian text sets in two cells. The engine's package list carries
it, so that the console finds the glyphs once the engine's strings are
registered. A character the face lacks stops the build, naming the string.
"""

import argparse
import struct
import sys
import unicodedata
from pathlib import Path

from fontTools.ttLib import TTCollection, TTFont
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "strings"))

import compile_strings  # noqa: E402

PACKAGE_TYPE_SIMPLE_FONTS = 0x07
GLYPH_HEIGHT = 19
NARROW_WIDTH = 8
WIDE_WIDTH = 16
GLYPH_WIDE = 0x02
NARROW_GLYPH = struct.Struct("<HB19s")
WIDE_GLYPH = struct.Struct("<HB19s19s3x")
PACKAGE_HEADER = struct.Struct("<IHH")
MAX_PACKAGE_LENGTH = 0xFFFFFF
# Rows of the cell above the baseline; the rest hold descenders.
BASELINE = 15
NARROW_SIZE = 14
WIDE_SIZE = 16
# Coverage from which a pixel is drawn.
INK = 112
FIRST_OUTSIDE_SYSTEM_FONT = 0x80


class ConsoleFontError(Exception):
    """A character of the engine's strings that the face cannot give."""


def is_wide(character):
    return unicodedata.east_asian_width(character) in ("W", "F")


def wanted_characters(folder):
    """{character: where it first appears} for every character past ASCII."""
    wanted = {}
    for language in compile_strings.read_languages(Path(folder)):
        for string_id, entry in sorted(language.entries.items()):
            for character in entry.text:
                if ord(character) >= FIRST_OUTSIDE_SYSTEM_FONT and character not in wanted:
                    wanted[character] = f"{language.path}:{entry.line}: id {string_id} {entry.name}"
    return wanted


def face_cmap(face_path):
    with open(face_path, "rb") as face:
        tag = face.read(4)
    font = TTCollection(face_path).fonts[0] if tag == b"ttcf" else TTFont(face_path)
    return set(font.getBestCmap())


def draw(font, character, width):
    """The glyph as rows of `width` bits, leftmost pixel in the top bit."""
    image = Image.new("L", (width, GLYPH_HEIGHT), 0)
    painter = ImageDraw.Draw(image)
    advance = painter.textlength(character, font=font)
    painter.text(((width - advance) / 2, BASELINE), character, fill=255, font=font, anchor="ls")
    rows = []
    for y in range(GLYPH_HEIGHT):
        bits = 0
        for x in range(width):
            if image.getpixel((x, y)) >= INK:
                bits |= 1 << (width - 1 - x)
        rows.append(bits)
    return rows


def package(face_path, wanted):
    present = face_cmap(face_path)
    for character, where in wanted.items():
        if ord(character) not in present:
            raise ConsoleFontError(f"{where}: the face lacks U+{ord(character):04X}")
    narrow_font = ImageFont.truetype(str(face_path), NARROW_SIZE, index=0)
    wide_font = ImageFont.truetype(str(face_path), WIDE_SIZE, index=0)
    narrow, wide = [], []
    for character in sorted(wanted):
        code = ord(character)
        if is_wide(character):
            rows = draw(wide_font, character, WIDE_WIDTH)
            left = bytes(row >> NARROW_WIDTH for row in rows)
            right = bytes(row & 0xFF for row in rows)
            wide.append(WIDE_GLYPH.pack(code, GLYPH_WIDE, left, right))
        else:
            narrow.append(NARROW_GLYPH.pack(code, 0, bytes(draw(narrow_font, character, NARROW_WIDTH))))
    body = b"".join(narrow) + b"".join(wide)
    length = PACKAGE_HEADER.size + len(body)
    if length > MAX_PACKAGE_LENGTH:
        raise ConsoleFontError(f"the console font of {length} bytes is too long for one package")
    return PACKAGE_HEADER.pack(length | (PACKAGE_TYPE_SIMPLE_FONTS << 24), len(narrow), len(wide)) + body


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("face")
    parser.add_argument("strings", help="the engine's strings folder")
    parser.add_argument("out")
    args = parser.parse_args(argv)
    try:
        data = package(args.face, wanted_characters(args.strings))
    except (ConsoleFontError, compile_strings.StringsError) as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    compile_strings.write_if_changed(args.out, data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
