#!/usr/bin/python3
"""Writes the unpacker's test images into a folder, made with the capsule
tool and the firmware-file tools:

  make_test_images.py <folder>

driver.bin is the stand-in driver every image carries (driver.sha256 its
digest, changed.bin the same with one byte changed); the images differ in how
they carry it.
"""

import hashlib
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "capsule"))
sys.path.insert(0, os.path.join(TOOLS, "fv"))

import make_capsule  # noqa: E402
import make_ffs  # noqa: E402
import make_fv  # noqa: E402

MODEL = "STORMGATE IV ARCH"
VERSION = ("60", "02")
DATE = "03/14/2019"
# The GUID-defined section format of the tests' own extraction protocol.
TEST_EXTRACTION_GUID = "6E1B2C4A-8D3F-4A57-B9E0-2F7C1D5A9B36"
SECTION_GUID_DEFINED = 0x02
GUID_DEFINED_HEADER = 4 + 16 + 2 + 2
EXTENDED_SIZE = 0xFFFFFF
NESTED_VOLUME_FILE_GUID = "0B7D43E2-5C19-4F8A-A6D1-93E48C2F7B05"


def driver_bytes():
    return b"MZ" + bytes((index * 37 + 11) & 0xFF for index in range(3000))


def with_header(body):
    """A capsule header like the tool's, in front of any volumes."""
    image = make_capsule.capsule(driver_bytes(), b"payload", MODEL, VERSION, DATE)
    header = bytearray(image[:make_capsule.HEADER_SIZE])
    struct.pack_into("<I", header, 24, make_capsule.HEADER_SIZE + len(body))
    return bytes(header) + body


def driver_file_with(sections):
    return make_ffs.firmware_file(make_capsule.FLASH_DRIVER_FILE_GUID, make_ffs.FILE_TYPES["driver"], sections)


def guid_defined(guid, inner):
    body = make_ffs.guid_bytes(guid) + struct.pack("<HH", GUID_DEFINED_HEADER, 1) + inner
    return make_ffs.section(SECTION_GUID_DEFINED, body)


def extended_pe32(image):
    size = 8 + len(image)
    return EXTENDED_SIZE.to_bytes(3, "little") + bytes([make_ffs.SECTION_PE32]) + struct.pack("<I", size) + image


def nested(file, depth):
    """file inside depth volumes, each a firmware-volume image file of the next."""
    volume = make_fv.firmware_volume([("driver", file)])
    for _ in range(depth):
        carrier = make_ffs.firmware_file(NESTED_VOLUME_FILE_GUID, make_capsule.FILE_TYPE_FIRMWARE_VOLUME_IMAGE,
                                         [make_ffs.section(make_capsule.SECTION_FIRMWARE_VOLUME_IMAGE, volume)])
        volume = make_fv.firmware_volume([("volume", carrier)])
    return volume


def images():
    driver = driver_bytes()
    changed = bytearray(driver)
    changed[len(changed) // 2] ^= 0x01
    capsule = make_capsule.capsule
    pe32 = make_ffs.pe32_section(driver)
    return {
        "driver.bin": driver,
        "driver.sha256": hashlib.sha256(driver).digest(),
        "changed.bin": bytes(changed),
        "plain.cap": capsule(driver, b"payload", MODEL, VERSION, DATE, "plain"),
        "stored.cap": capsule(driver, b"payload", MODEL, VERSION, DATE, "stored"),
        "standard.cap": capsule(driver, b"payload", MODEL, VERSION, DATE, "standard", nested=True),
        "lzma.cap": capsule(driver, b"payload", MODEL, VERSION, DATE, "lzma", nested=True),
        "changed.cap": capsule(bytes(changed), b"payload", MODEL, VERSION, DATE, "lzma", nested=True),
        "extended.cap": with_header(make_fv.firmware_volume([("driver", driver_file_with([extended_pe32(driver)]))])),
        "guided.cap": with_header(make_fv.firmware_volume([("driver", driver_file_with(
            [guid_defined(TEST_EXTRACTION_GUID, pe32)]))])),
        "nested3.cap": with_header(nested(driver_file_with([pe32]), 3)),
        "nested12.cap": with_header(nested(driver_file_with([pe32]), 12)),
        # Data of five property bytes and an eight-byte size only.
        "short_lzma.sec": make_ffs.section(make_capsule.SECTION_COMPRESSION,
                                           struct.pack("<IB", 64, make_capsule.COMPRESSION_LZMA) + bytes(13)),
    }


def main(argv):
    folder = argv[0]
    os.makedirs(folder, exist_ok=True)
    for name, data in images().items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
