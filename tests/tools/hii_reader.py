"""An independent reader of HII package lists, for checking built packages.

It follows the UEFI package formats directly and shares no code with the
compilers, so a fault in one is not mirrored in the other.
"""

import struct
import uuid

SIBT_END = 0x00
SIBT_STRING_UCS2 = 0x14
SIBT_SKIP2 = 0x21
SIBT_SKIP1 = 0x22


class StringPackage:
    def __init__(self, language, language_name_id, strings):
        self.language = language
        self.language_name_id = language_name_id
        self.strings = strings  # id -> text


def read_ucs2(data, offset):
    end = offset
    while data[end:end + 2] != b"\0\0":
        end += 2
        if end + 2 > len(data):
            raise ValueError("string runs past the package")
    return data[offset:end].decode("utf-16-le"), end + 2


def read_string_package(package):
    length_and_type, header_size, info_offset = struct.unpack_from("<III", package, 0)
    language_name_id = struct.unpack_from("<H", package, 44)[0]
    code_end = package.index(b"\0", 46)
    language = package[46:code_end].decode("ascii")
    if header_size != code_end + 1:
        raise ValueError(f"header size {header_size} does not end after the language code")
    strings = {}
    string_id = 1
    offset = info_offset
    while True:
        block = package[offset]
        if block == SIBT_END:
            offset += 1
            break
        if block == SIBT_STRING_UCS2:
            strings[string_id], offset = read_ucs2(package, offset + 1)
            string_id += 1
        elif block == SIBT_SKIP1:
            string_id += package[offset + 1]
            offset += 2
        elif block == SIBT_SKIP2:
            string_id += struct.unpack_from("<H", package, offset + 1)[0]
            offset += 3
        else:
            raise ValueError(f"unexpected string block 0x{block:02X}")
    if offset != len(package):
        raise ValueError("bytes after the end block")
    return StringPackage(language, language_name_id, strings)


def read_package_list(data):
    """Returns (GUID, [(type, package bytes)]) and checks every length."""
    guid = uuid.UUID(bytes_le=bytes(data[:16]))
    total = struct.unpack_from("<I", data, 16)[0]
    if total != len(data):
        raise ValueError(f"package list says {total} bytes, file has {len(data)}")
    packages = []
    offset = 20
    while offset < total:
        header = struct.unpack_from("<I", data, offset)[0]
        length, kind = header & 0xFFFFFF, header >> 24
        if length < 4 or offset + length > total:
            raise ValueError(f"package at {offset} has a bad length {length}")
        packages.append((kind, bytes(data[offset:offset + length])))
        offset += length
        if kind == 0xDF:
            break
    if offset != total:
        raise ValueError("bytes after the end package")
    return guid, packages
