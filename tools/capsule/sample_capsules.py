#!/usr/bin/python3
"""Writes the sample images of the USB stick into a folder:

  sample_capsules.py --driver board_flash_driver.efi -o out/capsules

BOARD.CAP      this board's image, the driver LZMA-compressed in a nested volume
STORED.CAP     the same with the driver in a stored compression section
STANDARD.CAP   the same with the driver in the UEFI standard compression
OTHER.CAP      an image of another board (its model differs)
CUT.CAP        BOARD.CAP without its last quarter
JUNK.CAP       bytes that are no image at all
CHANGED.CAP    BOARD.CAP made with one byte of its driver changed, in a header
               field no loader reads, and its digest right: a driver that
               still loads, which a download must not start

With --plain every driver is carried uncompressed, for a firmware without
a decompressor.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_capsule  # noqa: E402

MODEL = "STORMGATE IV ARCH"
OTHER_MODEL = "STORMGATE III"
VERSION = ("60", "02")
DATE = "03/14/2019"
JUNK_SIZE = 24 * 1024
# The DOS header's count of bytes on the last page, unread by PE32+ loaders.
UNREAD_DRIVER_BYTE = 2


def changed_driver(pe32):
    changed = bytearray(pe32)
    changed[UNREAD_DRIVER_BYTE] ^= 0x01
    return bytes(changed)


def samples(pe32, payload, plain=False):
    def carried(kind):
        return "plain" if plain else kind

    board = make_capsule.capsule(pe32, payload, MODEL, VERSION, DATE, carried("lzma"), nested=True)
    return {
        "BOARD.CAP": board,
        "STORED.CAP": make_capsule.capsule(pe32, payload, MODEL, VERSION, DATE, carried("stored")),
        "STANDARD.CAP": make_capsule.capsule(pe32, payload, MODEL, VERSION, DATE, carried("standard"), nested=True),
        "OTHER.CAP": make_capsule.capsule(pe32, payload, OTHER_MODEL, VERSION, DATE, carried("lzma"), nested=True),
        "CUT.CAP": board[:len(board) * 3 // 4],
        "JUNK.CAP": bytes((index * 131 + 17) & 0xFF for index in range(JUNK_SIZE)),
        "CHANGED.CAP": make_capsule.capsule(changed_driver(pe32), payload, MODEL, VERSION, DATE, carried("lzma"),
                                            nested=True),
    }


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--driver", required=True)
    parser.add_argument("--plain", action="store_true", help="carry every driver uncompressed")
    parser.add_argument("-o", "--output", required=True, help="the folder")
    arguments = parser.parse_args(argv)
    with open(arguments.driver, "rb") as file:
        pe32 = file.read()
    payload = bytes((index * 7 + 3) & 0xFF for index in range(16 * 1024))
    os.makedirs(arguments.output, exist_ok=True)
    for name, data in samples(pe32, payload, arguments.plain).items():
        with open(os.path.join(arguments.output, name), "wb") as file:
            file.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
