#!/usr/bin/python3
"""Turns an SVG picture into the 24-bit BMP the POST screen draws.

    svg_to_bmp.py picture.svg picture.bmp

rsvg-convert rasterises the SVG at its own size; whatever it leaves
transparent becomes black, the colour of the screen behind the logo.
"""

import argparse
import io
import subprocess
import sys

from PIL import Image

SCREEN_BEHIND = (0, 0, 0)


def rasterise(svg_path):
    png = subprocess.run(["rsvg-convert", "--format", "png", svg_path],
                         check=True, stdout=subprocess.PIPE).stdout
    picture = Image.open(io.BytesIO(png)).convert("RGBA")
    flat = Image.new("RGB", picture.size, SCREEN_BEHIND)
    flat.paste(picture, mask=picture.getchannel("A"))
    return flat


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("svg")
    parser.add_argument("bmp")
    args = parser.parse_args(argv)
    rasterise(args.svg).save(args.bmp, format="BMP")
    return 0


if __name__ == "__main__":
    sys.exit(main())
