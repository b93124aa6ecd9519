#!/usr/bin/python3
"""Cuts the setup's font files out of the full faces.

    make_font.py setup   FACE.ttc OUT.ttf --strings DIR... [--package FILE...] [--latin-quotes FACE.ttf]
    make_font.py compact FACE.ttc OUT.ttf [--latin-quotes FACE.ttf]

"setup" keeps every character of the driver's strings in all languages and
the common characters of each script they are written in: Latin with its
accented letters, Greek, Cyrillic, the first level of GB 2312 and of Big5
(Chinese), kana and the first level of JIS X 0208 (Japanese), and the
Hangul syllables of KS X 1001 (Korean). Labels draw from one face with no
fallback per glyph, so whatever a page may show must be in it. Its
strings come from the `*.strings` files of each --strings folder (the
engine's `<id> <NAME> "<text>"` lines and the board's `"<English>"
"<translation>"` lines) and from the string packages of each --package
list (the board's forms, whose English texts live in their description).
After the cut, every character of every one of those strings is looked up
in the new face's character map: one it lacks fails the build, naming the
file and the string.

"compact" keeps Latin, Greek and Cyrillic only: a small face for the
monitor figures and other texts that never hold CJK characters.

Face 0 of the collection is taken; hinting is dropped to keep it small.

A CJK face draws the single quotation marks full width, which in a Latin
word ("fan’s") leaves a gap as wide as an ideograph. With
--latin-quotes the cut face takes the outlines and advances of those marks
from the given Latin face, which must have the same units per em. The
double marks stay as the face has them: Chinese texts use them.
"""

import argparse
import glob
import os
import re
import struct
import sys
from dataclasses import dataclass

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ENGINE_LINE = re.compile(r'^\s*(\d+)\s+(\w+)\s+"((?:[^"\\]|\\.)*)"\s*$')
BOARD_LINE = re.compile(r'^\s*"((?:[^"\\]|\\.)*)"\s+"((?:[^"\\]|\\.)*)"\s*$')
ESCAPES = re.compile(r'\\(u[0-9A-Fa-f]{4}|.)')
SIMPLE_ESCAPES = {'"': '"', "\\": "\\", "n": "\n", "r": "\r", "t": "\t"}

PACKAGE_LIST_HEADER = 20
PACKAGE_TYPE_STRINGS = 0x04
PACKAGE_TYPE_END = 0xDF
STRING_PACKAGE_LANGUAGE = 46
SIBT_END = 0x00
SIBT_STRING_UCS2 = 0x14
SIBT_SKIP2 = 0x21
SIBT_SKIP1 = 0x22
# Below the space every character is a control that is never drawn.
FIRST_DRAWN = 0x20


# The single quotation marks, apostrophes in Latin texts.
LATIN_QUOTES = (0x2018, 0x2019, 0x201A, 0x201B)


class FontError(Exception):
    """A string of the driver that the face cannot draw, or unreadable input."""


@dataclass
class SourceString:
    where: str   # file and line, or package file and language
    name: str    # id and name, or the English text
    text: str


def ranges(*pairs):
    characters = set()
    for first, last in pairs:
        characters.update(range(first, last + 1))
    return characters


def latin_greek_cyrillic():
    return ranges((0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC),
                  (0x2122, 0x2122), (0x2190, 0x2193), (0x2212, 0x2212), (0x25B2, 0x25BC), (0x0391, 0x03C9),
                  (0x0400, 0x045F))


def double_byte(codec, lead_first, lead_last, trail_first, trail_last):
    """The characters that a double-byte code page maps in these ranges."""
    characters = set()
    for lead in range(lead_first, lead_last + 1):
        for trail in range(trail_first, trail_last + 1):
            try:
                text = bytes([lead, trail]).decode(codec)
            except UnicodeDecodeError:
                continue
            characters.update(ord(c) for c in text)
    return characters


def common_cjk():
    characters = set()
    characters |= double_byte("gb2312", 0xB0, 0xD7, 0xA1, 0xFE)   # GB 2312 level 1 hanzi
    characters |= double_byte("big5", 0xA4, 0xC6, 0x40, 0xFE)     # Big5 common hanzi
    characters |= double_byte("euc_jp", 0xB0, 0xCF, 0xA1, 0xFE)   # JIS X 0208 level 1 kanji
    characters |= double_byte("euc_kr", 0xB0, 0xC8, 0xA1, 0xFE)   # KS X 1001 Hangul
    characters |= ranges((0x3000, 0x303F), (0x3041, 0x3096), (0x309B, 0x30FF), (0xFF01, 0xFF5E),
                         (0x3131, 0x318E))
    return characters


def unescape(raw):
    def one(match):
        e = match.group(1)
        return chr(int(e[1:], 16)) if e[0] == "u" and len(e) == 5 else SIMPLE_ESCAPES.get(e, e)
    return ESCAPES.sub(one, raw)


def folder_strings(folder):
    """The texts of the strings files of folder, each with its line."""
    found = []
    for path in sorted(glob.glob(os.path.join(folder, "*.strings"))):
        with open(path, encoding="utf-8") as strings:
            for number, line in enumerate(strings, start=1):
                where = f"{path}:{number}"
                engine = ENGINE_LINE.match(line)
                board = BOARD_LINE.match(line)
                if engine:
                    found.append(SourceString(where, f"id {engine.group(1)} {engine.group(2)}", unescape(engine.group(3))))
                elif board:
                    english = unescape(board.group(1))
                    found.append(SourceString(where, f'"{english}"', english))
                    found.append(SourceString(where, f'"{english}"', unescape(board.group(2))))
    return found


def package_strings(path):
    """The texts of the string packages of an HII package list."""
    with open(path, "rb") as package_file:
        data = package_file.read()
    found = []
    at = PACKAGE_LIST_HEADER
    while at + 4 <= len(data):
        header = struct.unpack_from("<I", data, at)[0]
        length, kind = header & 0xFFFFFF, header >> 24
        if kind == PACKAGE_TYPE_END:
            break
        if length < 4 or at + length > len(data):
            raise FontError(f"{path}: package at offset {at} runs past the list")
        if kind == PACKAGE_TYPE_STRINGS:
            found += string_package(path, data[at:at + length])
        at += length
    return found


def string_package(path, package):
    info_offset = struct.unpack_from("<I", package, 8)[0]
    language = package[STRING_PACKAGE_LANGUAGE:package.index(b"\0", STRING_PACKAGE_LANGUAGE)].decode("ascii")
    found = []
    string_id = 1
    at = info_offset
    while at < len(package) and package[at] != SIBT_END:
        block = package[at]
        if block == SIBT_STRING_UCS2:
            end = at + 1
            while package[end:end + 2] != b"\0\0":
                end += 2
                if end + 2 > len(package):
                    raise FontError(f"{path}: {language} string {string_id} runs past its package")
            found.append(SourceString(f"{path} ({language})", f"string {string_id}",
                                      package[at + 1:end].decode("utf-16-le")))
            string_id += 1
            at = end + 2
        elif block == SIBT_SKIP1:
            string_id += package[at + 1]
            at += 2
        elif block == SIBT_SKIP2:
            string_id += struct.unpack_from("<H", package, at + 1)[0]
            at += 3
        else:
            raise FontError(f"{path}: {language} string block 0x{block:02X} is not one the driver writes")
    return found


def check_glyphs(strings, font_path):
    """Fails on the first string with a character the face does not map."""
    cmap = set(TTFont(font_path).getBestCmap())
    for source in strings:
        lacking = sorted({ord(c) for c in source.text if ord(c) >= FIRST_DRAWN and ord(c) not in cmap})
        if lacking:
            raise FontError(f"{source.where}: {source.name}: the font lacks "
                            + " ".join("U+%04X" % c for c in lacking))


def open_face(face_path):
    """Face 0 of a collection, or the face of a single font file."""
    with open(face_path, "rb") as face:
        tag = face.read(4)
    return TTCollection(face_path).fonts[0] if tag == b"ttcf" else TTFont(face_path)


def cut(face_path, characters, out_path, latin_quotes=None):
    """Saves the face cut to the characters it has; with latin_quotes, its
    single quotation marks are that Latin face's. Returns the characters
    it lacks."""
    font = open_face(face_path)
    options = subset.Options()
    options.hinting = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    subsetter = subset.Subsetter(options)
    present = set(font.getBestCmap())
    subsetter.populate(unicodes=sorted(characters & present))
    subsetter.subset(font)
    if latin_quotes:
        take_latin_quotes(font, latin_quotes)
    font.save(out_path)
    return characters - present


def take_latin_quotes(font, latin_path):
    """Gives the face's single quotation marks the Latin face's glyphs."""
    latin = TTFont(latin_path)
    if font["head"].unitsPerEm != latin["head"].unitsPerEm:
        raise FontError(f"{latin_path}: {latin['head'].unitsPerEm} units per em, the face has "
                        f"{font['head'].unitsPerEm}")
    cmap, latin_cmap = font.getBestCmap(), latin.getBestCmap()
    for code in LATIN_QUOTES:
        name, latin_name = cmap.get(code), latin_cmap.get(code)
        if name is None or latin_name is None:
            continue
        glyph = latin["glyf"][latin_name]
        if glyph.isComposite():
            raise FontError(f"{latin_path}: U+{code:04X} is a composite glyph")
        font["glyf"][name] = glyph
        font["hmtx"][name] = latin["hmtx"][latin_name]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kind", choices=["setup", "compact"])
    parser.add_argument("face")
    parser.add_argument("out")
    parser.add_argument("--strings", action="append", default=[], help="folder of strings files (setup)")
    parser.add_argument("--package", action="append", default=[], help="HII package list (setup)")
    parser.add_argument("--latin-quotes", help="Latin face whose single quotation marks the cut face takes")
    args = parser.parse_args(argv)
    if args.kind == "setup" and not args.strings and not args.package:
        parser.error("setup needs --strings or --package")
    try:
        if args.kind == "compact":
            cut(args.face, latin_greek_cyrillic(), args.out, args.latin_quotes)
            return 0
        strings = [s for folder in args.strings for s in folder_strings(folder)]
        strings += [s for package in args.package for s in package_strings(package)]
        wanted = {ord(c) for source in strings for c in source.text}
        cut(args.face, wanted | latin_greek_cyrillic() | common_cjk(), args.out, args.latin_quotes)
        # A character that the cut face lacks would show as a box.
        check_glyphs(strings, args.out)
    except FontError as error:
        # No face is left behind for a later build step to pick up.
        if os.path.exists(args.out):
            os.remove(args.out)
        print(f"error: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
