#!/usr/bin/python3
"""Builds the board's image package: the pictures its image provider
serves, as PNG files behind a table of image ids.

    make_image_package.py LIST PICTURES_DIR ICONS_DIR OUT

LIST is resources/pictures/image_package.txt. Package layout (all numbers
little-endian): the magic "FIMG", a u32 count, then count entries of
u16 image id, u16 zero, u32 offset, u32 size (offsets from the package's
start, ids ascending), then the PNG bytes.
"""

import argparse
import struct
import subprocess
import sys

MAGIC = b"FIMG"
HEADER = struct.Struct("<4sI")
ENTRY = struct.Struct("<HHII")
ICON_SIZE = 32
DEFAULT_ICON_COLOUR = "F2F5F8"


def rasterise(svg_bytes, size=None):
    command = ["rsvg-convert", "--format", "png"]
    if size:
        command += ["--width", str(size), "--height", str(size)]
    return subprocess.run(command, input=svg_bytes, check=True, stdout=subprocess.PIPE).stdout


def icon(icons, name, colour, size=ICON_SIZE):
    with open("%s/%s.svg" % (icons, name), "rb") as f:
        svg = f.read()
    return rasterise(svg.replace(b"currentColor", b"#" + colour.encode()), size)


def pictures(list_path, folder, icons):
    out = {}
    sets = []
    icon_names = []
    with open(list_path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "set":
                sets.append((int(words[1]), words[2]))
            elif words[0] == "icon":
                icon_names.append(words[1])
            elif words[1].startswith("icon:"):
                colour = words[2] if len(words) > 2 else DEFAULT_ICON_COLOUR
                size = int(words[3]) if len(words) > 3 else ICON_SIZE
                out[int(words[0])] = icon(icons, words[1][len("icon:"):], colour, size)
            else:
                with open("%s/%s" % (folder, words[1]), "rb") as svg:
                    out[int(words[0])] = rasterise(svg.read())
    for first, colour in sets:
        for index, name in enumerate(icon_names):
            out[first + index] = icon(icons, name, colour)
    return out


def package(images):
    ids = sorted(images)
    offset = HEADER.size + ENTRY.size * len(ids)
    table, data = [], []
    for image_id in ids:
        table.append(ENTRY.pack(image_id, 0, offset, len(images[image_id])))
        data.append(images[image_id])
        offset += len(images[image_id])
    return HEADER.pack(MAGIC, len(ids)) + b"".join(table) + b"".join(data)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("list")
    parser.add_argument("pictures")
    parser.add_argument("icons")
    parser.add_argument("out")
    args = parser.parse_args(argv)
    with open(args.out, "wb") as f:
        f.write(package(pictures(args.list, args.pictures, args.icons)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
