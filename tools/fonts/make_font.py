#!/usr/bin/python3
"""Cuts the setup's font files out of the full faces.

    make_font.py setup   FACE.ttc STRINGS_DIR OUT.ttf
    make_font.py compact FACE.ttc OUT.ttf

"setup" keeps every character of the driver's strings in all languages and
the common characters of each script they are written in: Latin with its
accented letters, Greek, Cyrillic, the first level of GB 2312 and of Big5
(Chinese), kana and the first level of JIS X 0208 (Japanese), and the
Hangul syllables of KS X 1001 (Korean). Labels draw from one face with no
fallback per glyph, so whatever a page may show must be in it.

"compact" keeps Latin, Greek and Cyrillic only: a small face for the
monitor figures and other texts that never hold CJK characters.

Face 0 of the collection is taken; hinting is dropped to keep it small.
"""

import argparse
import glob
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

STRING_LINE = re.compile(r'^\s*\d+\s+\w+\s+"(.*)"\s*$')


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


def string_characters(folder):
    characters = set()
    for path in sorted(glob.glob(os.path.join(folder, "*.strings"))):
        with open(path, encoding="utf-8") as strings:
            for line in strings:
                match = STRING_LINE.match(line)
                if match:
                    characters.update(ord(c) for c in match.group(1))
    return characters


def cut(face_path, characters, out_path):
    collection = TTCollection(face_path)
    font = collection.fonts[0]
    options = subset.Options()
    options.hinting = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    subsetter = subset.Subsetter(options)
    present = set(font.getBestCmap())
    subsetter.populate(unicodes=sorted(characters & present))
    subsetter.subset(font)
    font.save(out_path)
    return characters - present


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kind", choices=["setup", "compact"])
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args(argv)
    if args.kind == "setup":
        if len(args.paths) != 3:
            parser.error("setup needs FACE STRINGS_DIR OUT")
        face, folder, out = args.paths
        wanted = string_characters(folder)
        missing = cut(face, wanted | latin_greek_cyrillic() | common_cjk(), out)
        # A character of our own strings that the face lacks would show as a box.
        lacking = sorted(c for c in missing & wanted if c > 0x20)
        if lacking:
            print("make_font: the face lacks " + " ".join("U+%04X" % c for c in lacking), file=sys.stderr)
            return 1
    else:
        if len(args.paths) != 2:
            parser.error("compact needs FACE OUT")
        face, out = args.paths
        cut(face, latin_greek_cyrillic(), out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
