#!/usr/bin/python3
"""Builds a firmware image file of the board: the capsule header that the
board's flash driver checks, then a firmware volume carrying that flash
driver and the volumes to be written.

  make_capsule.py --driver board_flash_driver.efi --payload board.fv \\
      --version 60 02 --date 03/14/2019 --section lzma --nested -o BOARD.CAP

--section says how the driver's PE32 section is carried: plain, or inside
a compression section that is stored, in the UEFI standard compression, or
LZMA-compressed. --nested puts the driver's file into a volume of its own,
carried as a firmware-volume image file of the outer volume.
"""

import argparse
import hashlib
import lzma
import os
import struct
import sys
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fv"))

import make_ffs  # noqa: E402
import make_fv  # noqa: E402

CAPSULE_GUID = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"
FLASH_DRIVER_FILE_GUID = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"
# The file that carries the volumes to be written, and the inner volume's file.
PAYLOAD_FILE_GUID = "5C0E7B3A-94D1-4F62-8B1E-2A6C93D07F15"
INNER_VOLUME_FILE_GUID = "C4F1A2D9-37B8-4E05-9D6A-81E2B45C0A73"

SIGNATURE = 0x474D4946  # "FIMG"
LAYOUT = 1
HEADER_SIZE = 160
# GUID, header size, flags, image size, image offset, reserved, signature,
# layout, model, version parts, date, reserved, digest, reserved.
HEADER_FORMAT = "<16sIIIHHII48s8s8s12sI32sQ"
assert struct.calcsize(HEADER_FORMAT) == HEADER_SIZE

SECTION_COMPRESSION = 0x01
SECTION_FIRMWARE_VOLUME_IMAGE = 0x17
FILE_TYPE_FIRMWARE_VOLUME_IMAGE = 0x0B

COMPRESSION_STORED = 0
COMPRESSION_STANDARD = 1
COMPRESSION_LZMA = 2

LZMA_HEADER_SIZE = 13
LZMA_SIZE_OFFSET = 5


class CapsuleError(Exception):
    pass


class BitWriter:
    """Bits, most significant first, as the standard decompressor reads them."""

    def __init__(self):
        self.bytes = bytearray()
        self.value = 0
        self.count = 0

    def put(self, value, bits):
        for shift in range(bits - 1, -1, -1):
            self.value = (self.value << 1) | ((value >> shift) & 1)
            self.count += 1
            if self.count == 8:
                self.bytes.append(self.value)
                self.value = 0
                self.count = 0

    def finish(self):
        if self.count:
            self.bytes.append(self.value << (8 - self.count))
            self.value = 0
            self.count = 0
        return bytes(self.bytes)


# The standard compression's code-set widths (EFI variant).
STANDARD_TBIT = 5
STANDARD_CBIT = 9
STANDARD_PBIT = 4
STANDARD_BLOCK = 0xFFFF
LITERALS = 256
# In the extra set, symbol n + 2 stands for a code length of n.
LENGTH_8_SYMBOL = 8 + 2


def standard_compress(data):
    """Data in the UEFI standard compression format, every byte a literal:
    each block gives all 256 literals a code length of 8, so a literal's
    code is its own byte. The result is valid for any decompressor of the
    format, if not small."""
    bits = BitWriter()
    for start in range(0, len(data), STANDARD_BLOCK):
        block = data[start:start + STANDARD_BLOCK]
        bits.put(len(block), 16)
        # Extra set: one symbol only, the one that says "length 8".
        bits.put(0, STANDARD_TBIT)
        bits.put(LENGTH_8_SYMBOL, STANDARD_TBIT)
        # Character set: the 256 literals, each of length 8, coded in no bits.
        bits.put(LITERALS, STANDARD_CBIT)
        # Position set: unused, one symbol.
        bits.put(0, STANDARD_PBIT)
        bits.put(0, STANDARD_PBIT)
        for byte in block:
            bits.put(byte, 8)
    stream = bits.finish()
    return struct.pack("<II", len(stream), len(data)) + stream


def lzma_compress(data):
    """The 13-byte header (properties, dictionary size, the real size) and
    the stream."""
    packed = bytearray(lzma.compress(data, format=lzma.FORMAT_ALONE))
    struct.pack_into("<Q", packed, LZMA_SIZE_OFFSET, len(data))
    return bytes(packed)


def compression_section(kind, sections):
    if kind == COMPRESSION_STORED:
        body = sections
    elif kind == COMPRESSION_STANDARD:
        body = standard_compress(sections)
    else:
        body = lzma_compress(sections)
    return make_ffs.section(SECTION_COMPRESSION, struct.pack("<IB", len(sections), kind) + body)


def driver_file(pe32, carriage):
    sections = make_ffs.pe32_section(pe32)
    if carriage != "plain":
        kind = {"stored": COMPRESSION_STORED, "standard": COMPRESSION_STANDARD, "lzma": COMPRESSION_LZMA}[carriage]
        sections = compression_section(kind, sections)
    return make_ffs.firmware_file(FLASH_DRIVER_FILE_GUID, make_ffs.FILE_TYPES["driver"], [sections])


def volumes(pe32, payload, carriage, nested):
    driver = driver_file(pe32, carriage)
    if nested:
        inner = make_fv.firmware_volume([("flash driver", driver)])
        driver = make_ffs.firmware_file(INNER_VOLUME_FILE_GUID, FILE_TYPE_FIRMWARE_VOLUME_IMAGE,
                                        [make_ffs.section(SECTION_FIRMWARE_VOLUME_IMAGE, inner)])
    payload_file = make_ffs.firmware_file(PAYLOAD_FILE_GUID, make_ffs.FILE_TYPES["raw"], [payload])
    return make_fv.firmware_volume([("flash driver", driver), ("payload", payload_file)])


def text_field(text, size, what):
    data = text.encode("ascii")
    if len(data) >= size:
        raise CapsuleError(f"the {what} has at most {size - 1} characters")
    return data


def capsule(pe32, payload, model, version, date, carriage="plain", nested=False):
    body = volumes(pe32, payload, carriage, nested)
    total = HEADER_SIZE + len(body)
    header = struct.pack(HEADER_FORMAT, uuid.UUID(CAPSULE_GUID).bytes_le, HEADER_SIZE, 0, total, HEADER_SIZE, 0,
                         SIGNATURE, LAYOUT, text_field(model, 48, "model"), text_field(version[0], 8, "version"),
                         text_field(version[1], 8, "version"), text_field(date, 12, "date"), 0,
                         hashlib.sha256(body).digest(), 0)
    return header + body


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--driver", required=True, help="the flash driver's PE32 image")
    parser.add_argument("--payload", help="the volumes to be written (default: 16 KiB of a pattern)")
    parser.add_argument("--model", default="STORMGATE IV ARCH")
    parser.add_argument("--version", nargs=2, default=["60", "02"], metavar=("PART1", "PART2"))
    parser.add_argument("--date", default="03/14/2019")
    parser.add_argument("--section", choices=["plain", "stored", "standard", "lzma"], default="plain")
    parser.add_argument("--nested", action="store_true")
    parser.add_argument("-o", "--output", required=True)
    arguments = parser.parse_args(argv)
    with open(arguments.driver, "rb") as file:
        pe32 = file.read()
    if arguments.payload:
        with open(arguments.payload, "rb") as file:
            payload = file.read()
    else:
        payload = bytes((index * 7 + 3) & 0xFF for index in range(16 * 1024))
    try:
        data = capsule(pe32, payload, arguments.model, arguments.version, arguments.date, arguments.section,
                       arguments.nested)
    except (CapsuleError, make_ffs.FfsError, make_fv.FvError) as error:
        print(f"make_capsule.py: {error}", file=sys.stderr)
        return 1
    with open(arguments.output, "wb") as file:
        file.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
