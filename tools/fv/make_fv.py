#!/usr/bin/env python3
"""Builds a firmware volume (PI FFS2 file system, erase polarity 1) from
firmware files made by make_ffs.py:

  make_fv.py -o board.fv foyer.ffs status_code.ffs ...
"""

import argparse
import struct
import sys
import uuid

FFS2_FILE_SYSTEM_GUID = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"
SIGNATURE = b"_FVH"
REVISION = 2
BLOCK_SIZE = 0x1000
FILE_ALIGNMENT = 8
ERASED_BYTE = 0xFF

EFI_FVB2_READ_DISABLED_CAP = 0x00000001
EFI_FVB2_READ_ENABLED_CAP = 0x00000002
EFI_FVB2_READ_STATUS = 0x00000004
EFI_FVB2_LOCK_CAP = 0x00000040
EFI_FVB2_LOCK_STATUS = 0x00000080
EFI_FVB2_STICKY_WRITE = 0x00000200
EFI_FVB2_MEMORY_MAPPED = 0x00000400
EFI_FVB2_ERASE_POLARITY = 0x00000800
EFI_FVB2_READ_LOCK_CAP = 0x00001000
EFI_FVB2_READ_LOCK_STATUS = 0x00002000
EFI_FVB2_WRITE_LOCK_CAP = 0x00004000
EFI_FVB2_WRITE_LOCK_STATUS = 0x00008000
EFI_FVB2_ALIGNMENT_16 = 0x00040000

# A readable, memory-mapped volume whose writes are locked: it is only ever
# read from a buffer.
ATTRIBUTES = (EFI_FVB2_READ_DISABLED_CAP | EFI_FVB2_READ_ENABLED_CAP | EFI_FVB2_READ_STATUS | EFI_FVB2_LOCK_CAP |
              EFI_FVB2_LOCK_STATUS | EFI_FVB2_STICKY_WRITE | EFI_FVB2_MEMORY_MAPPED | EFI_FVB2_ERASE_POLARITY |
              EFI_FVB2_READ_LOCK_CAP | EFI_FVB2_READ_LOCK_STATUS | EFI_FVB2_WRITE_LOCK_CAP |
              EFI_FVB2_WRITE_LOCK_STATUS | EFI_FVB2_ALIGNMENT_16)

# ZeroVector, FileSystemGuid, FvLength, Signature, Attributes, HeaderLength,
# Checksum, ExtHeaderOffset, Reserved, Revision; then the block map.
HEADER_FORMAT = "<16s16sQ4sIHHHBB"
CHECKSUM_OFFSET = 50
BLOCK_MAP_ENTRY = "<II"
FILE_HEADER_SIZE = 24


class FvError(Exception):
    pass


def checksum16(data):
    """The 16-bit word that makes the sum of data's words and itself zero."""
    words = struct.unpack(f"<{len(data) // 2}H", data)
    return (-sum(words)) & 0xFFFF


def check_file(data, name):
    if len(data) < FILE_HEADER_SIZE:
        raise FvError(f"{name} is too short to be a firmware file")
    size = int.from_bytes(data[20:23], "little")
    if size != len(data):
        raise FvError(f"{name}: the header says {size} bytes, the file has {len(data)}")
    if sum(data[:FILE_HEADER_SIZE]) - data[17] - data[23] & 0xFF:
        raise FvError(f"{name}: bad header checksum")


def header(length, header_length):
    fields = [bytes(16), uuid.UUID(FFS2_FILE_SYSTEM_GUID).bytes_le, length, SIGNATURE, ATTRIBUTES, header_length, 0,
              0, 0, REVISION]
    block_map = struct.pack(BLOCK_MAP_ENTRY, length // BLOCK_SIZE, BLOCK_SIZE) + struct.pack(BLOCK_MAP_ENTRY, 0, 0)
    data = bytearray(struct.pack(HEADER_FORMAT, *fields) + block_map)
    struct.pack_into("<H", data, CHECKSUM_OFFSET, checksum16(data))
    return bytes(data)


def firmware_volume(files):
    """files: (name, bytes) pairs. Each file starts 8-byte aligned; the rest
    of the last block is free space."""
    header_length = struct.calcsize(HEADER_FORMAT) + 2 * struct.calcsize(BLOCK_MAP_ENTRY)
    body = bytearray()
    offset = header_length
    for name, data in files:
        check_file(data, name)
        padding = -offset % FILE_ALIGNMENT
        body += bytes([ERASED_BYTE]) * padding
        body += data
        offset += padding + len(data)
    length = (offset + BLOCK_SIZE - 1) // BLOCK_SIZE * BLOCK_SIZE
    body += bytes([ERASED_BYTE]) * (length - offset)
    return header(length, header_length) + bytes(body)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="*", help="firmware files, in volume order")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args(argv)
    try:
        files = []
        for path in args.files:
            with open(path, "rb") as file:
                files.append((path, file.read()))
        volume = firmware_volume(files)
    except (FvError, OSError) as error:
        print(f"make_fv: {args.output}: {error}", file=sys.stderr)
        return 1
    with open(args.output, "wb") as file:
        file.write(volume)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
