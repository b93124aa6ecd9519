#!/usr/bin/env python3
"""Builds a firmware file (PI firmware file system, FFS2) from sections:

  make_ffs.py --guid <file GUID> --type driver --pe32 foyer.efi --ui Foyer \\
      --freeform FE612B72-203C-47B1-8560-A66D946EB371:setup_data.bin -o foyer.ffs

Sections are written in the order the options are given.
"""

import argparse
import struct
import sys
import uuid

FILE_TYPES = {"raw": 0x01, "freeform": 0x02, "driver": 0x07, "application": 0x09}

SECTION_PE32 = 0x10
SECTION_DXE_DEPEX = 0x13
SECTION_USER_INTERFACE = 0x15
SECTION_FREEFORM_SUBTYPE_GUID = 0x18
SECTION_RAW = 0x19

DEPEX_TRUE = 0x06
DEPEX_END = 0x08

FILE_HEADER_SIZE = 24
SECTION_HEADER_SIZE = 4
MAX_SIZE = 0xFFFFFF  # a 24-bit size field; larger files need the extended headers

FFS_ATTRIB_CHECKSUM = 0x40
FFS_FIXED_CHECKSUM = 0xAA

# File states, set by clearing bits of an erased (all ones) header.
EFI_FILE_HEADER_CONSTRUCTION = 0x01
EFI_FILE_HEADER_VALID = 0x02
EFI_FILE_DATA_VALID = 0x04
ERASE_POLARITY_STATE = 0xFF

SECTION_ALIGNMENT = 4
FILE_ALIGNMENT = 8


class FfsError(Exception):
    pass


def guid_bytes(text):
    return uuid.UUID(text).bytes_le


def checksum8(data):
    """The byte that makes the 8-bit sum of data and itself zero."""
    return (-sum(data)) & 0xFF


def section(kind, body):
    size = SECTION_HEADER_SIZE + len(body)
    if size > MAX_SIZE:
        raise FfsError(f"section of type {kind:#x} is too large ({size} bytes)")
    return size.to_bytes(3, "little") + bytes([kind]) + body


def pe32_section(image):
    return section(SECTION_PE32, image)


def user_interface_section(name):
    return section(SECTION_USER_INTERFACE, name.encode("utf-16-le") + b"\0\0")


def freeform_section(subtype_guid, body):
    return section(SECTION_FREEFORM_SUBTYPE_GUID, guid_bytes(subtype_guid) + body)


def freeform_content_section(content):
    """content already opens with its 16-byte sub-type GUID."""
    if len(content) < len(uuid.UUID(int=0).bytes):
        raise FfsError("a freeform section's content opens with its sub-type GUID")
    return section(SECTION_FREEFORM_SUBTYPE_GUID, content)


def raw_section(body):
    return section(SECTION_RAW, body)


def depex_true_section():
    return section(SECTION_DXE_DEPEX, bytes([DEPEX_TRUE, DEPEX_END]))


def file_state():
    """A complete, valid file in a volume whose erased bytes are ones."""
    return ERASE_POLARITY_STATE & ~(EFI_FILE_HEADER_CONSTRUCTION | EFI_FILE_HEADER_VALID | EFI_FILE_DATA_VALID)


def firmware_file(name_guid, file_type, sections, data_checksum=True):
    """The file header followed by the sections, each starting 4-byte
    aligned from the start of the file."""
    body = bytearray()
    for item in sections:
        body += bytes(-len(body) % SECTION_ALIGNMENT)
        body += item
    size = FILE_HEADER_SIZE + len(body)
    if size > MAX_SIZE:
        raise FfsError(f"file is too large ({size} bytes)")
    attributes = FFS_ATTRIB_CHECKSUM if data_checksum else 0
    # The header checksum covers the header with the state and the data
    # checksum taken as zero.
    header = bytearray(guid_bytes(name_guid) + bytes([0, 0, file_type, attributes]) + size.to_bytes(3, "little") +
                       bytes([0]))
    header[16] = checksum8(header)
    header[17] = checksum8(body) if data_checksum else FFS_FIXED_CHECKSUM
    header[23] = file_state()
    return bytes(header + body)


class SectionAction(argparse.Action):
    """Collects the section options in the order they appear."""

    def __call__(self, parser, namespace, values, option_string=None):
        items = getattr(namespace, "sections", None) or []
        items.append((self.dest, values))
        namespace.sections = items


def read(path):
    with open(path, "rb") as file:
        return file.read()


def build_section(kind, value):
    if kind == "pe32":
        return pe32_section(read(value))
    if kind == "ui":
        return user_interface_section(value)
    if kind == "freeform":
        subtype, separator, path = value.partition(":")
        if not separator:
            raise FfsError("--freeform takes <sub-type GUID>:<file>")
        return freeform_section(subtype, read(path))
    if kind == "freeform_content":
        return freeform_content_section(read(value))
    if kind == "raw":
        return raw_section(read(value))
    if kind == "depex_true":
        return depex_true_section()
    raise FfsError(f"unknown section {kind}")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--guid", required=True, help="the file's name GUID")
    parser.add_argument("--type", choices=sorted(FILE_TYPES), required=True)
    parser.add_argument("--pe32", action=SectionAction, help="a PE32 section holding this image")
    parser.add_argument("--ui", action=SectionAction, help="a user-interface section with this name")
    parser.add_argument("--freeform", action=SectionAction, help="<sub-type GUID>:<file>")
    parser.add_argument("--freeform-content", action=SectionAction,
                        help="a freeform section whose file already opens with the sub-type GUID")
    parser.add_argument("--raw", action=SectionAction, help="a raw section holding this file")
    parser.add_argument("--depex-true", action=SectionAction, nargs=0, help="a dependency expression of TRUE")
    parser.add_argument("--no-data-checksum", action="store_true")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args(argv)
    try:
        sections = [build_section(kind, value) for kind, value in getattr(args, "sections", None) or []]
        data = firmware_file(args.guid, FILE_TYPES[args.type], sections, not args.no_data_checksum)
    except (FfsError, OSError, ValueError) as error:
        print(f"make_ffs: {args.output}: {error}", file=sys.stderr)
        return 1
    with open(args.output, "wb") as file:
        file.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
