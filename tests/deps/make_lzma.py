#!/usr/bin/python3
"""Writes an LZMA fixture with Python's own encoder: text.bin (the plain
bytes) and text.lzma (the same in the LZMA-alone format: five property
bytes, the size as eight bytes, then the stream)."""

import lzma
import os
import sys


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    text = b"".join(b"line %d of the fixture, repeated to give the coder matches\n" % i for i in range(200))
    packed = lzma.compress(text, format=lzma.FORMAT_ALONE, filters=[{"id": lzma.FILTER_LZMA1, "preset": 6}])
    with open(os.path.join(folder, "text.bin"), "wb") as out:
        out.write(text)
    with open(os.path.join(folder, "text.lzma"), "wb") as out:
        out.write(packed)


if __name__ == "__main__":
    main()
