#!/usr/bin/env python3
"""Turns a firmware image linked as an x86-64 ELF position-independent
executable (see platform/crt/image.ld) into a PE32+ image that UEFI loads.

The ELF is linked at address 0, so ELF addresses are PE relative virtual
addresses. Each of .text, .rodata and .data (with .bss after it) becomes one
PE section; the dynamic R_X86_64_RELATIVE relocations become base
relocations, and an optional HII package list goes into a resource of type
"HII", which the firmware installs on the image handle.
"""

import argparse
import struct
import sys

SECTION_ALIGNMENT = 0x1000
FILE_ALIGNMENT = 0x200

SUBSYSTEMS = {"application": 10, "driver": 11}

# ELF constants.
ELF_MAGIC = b"\x7fELF"
ELFCLASS64 = 2
ELFDATA2LSB = 1
EM_X86_64 = 62
ET_EXEC = 2
ET_DYN = 3
SHT_DYNAMIC = 6
SHT_RELA = 4
SHT_NOBITS = 8
SHF_ALLOC = 0x2
R_X86_64_NONE = 0
R_X86_64_RELATIVE = 8

# PE constants.
IMAGE_FILE_MACHINE_AMD64 = 0x8664
IMAGE_FILE_EXECUTABLE_IMAGE = 0x0002
IMAGE_FILE_LINE_NUMS_STRIPPED = 0x0004
IMAGE_FILE_LOCAL_SYMS_STRIPPED = 0x0008
IMAGE_FILE_LARGE_ADDRESS_AWARE = 0x0020
IMAGE_FILE_DEBUG_STRIPPED = 0x0200
PE32_PLUS_MAGIC = 0x20B
IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA = 0x0020
IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE = 0x0040
IMAGE_DLLCHARACTERISTICS_NX_COMPAT = 0x0100
IMAGE_SCN_CNT_CODE = 0x00000020
IMAGE_SCN_CNT_INITIALIZED_DATA = 0x00000040
IMAGE_SCN_MEM_DISCARDABLE = 0x02000000
IMAGE_SCN_MEM_EXECUTE = 0x20000000
IMAGE_SCN_MEM_READ = 0x40000000
IMAGE_SCN_MEM_WRITE = 0x80000000
IMAGE_REL_BASED_ABSOLUTE = 0
IMAGE_REL_BASED_DIR64 = 10
DIRECTORY_RESOURCE = 2
DIRECTORY_BASE_RELOCATION = 5
NUMBER_OF_DIRECTORIES = 16
DOS_HEADER_SIZE = 0x40
COFF_HEADER_SIZE = 20
OPTIONAL_HEADER_SIZE = 112 + 8 * NUMBER_OF_DIRECTORIES
SECTION_HEADER_SIZE = 40

HII_RESOURCE_TYPE = "HII"
HII_RESOURCE_ID = 1
HII_RESOURCE_LANGUAGE = 0
RESOURCE_NAME_IS_STRING = 0x80000000
RESOURCE_DATA_IS_DIRECTORY = 0x80000000

CODE = IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE | IMAGE_SCN_MEM_READ
READ_ONLY = IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ
WRITABLE = IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ | IMAGE_SCN_MEM_WRITE

# ELF output sections of the linker script and the PE section each becomes.
# .bss joins .data: the loader zero-fills a section past its file data.
SECTION_MAP = [
    (".text", ".text", CODE),
    (".rodata", ".rdata", READ_ONLY),
    (".data", ".data", WRITABLE),
]


class ConversionError(Exception):
    pass


def align(value, alignment):
    return (value + alignment - 1) // alignment * alignment


class ElfSection:
    def __init__(self, name, kind, flags, address, offset, size, data):
        self.name = name
        self.kind = kind
        self.flags = flags
        self.address = address
        self.offset = offset
        self.size = size
        self.data = data


class Elf:
    """The little of an ELF64 file that the conversion needs."""

    def __init__(self, blob):
        if len(blob) < 64 or blob[:4] != ELF_MAGIC:
            raise ConversionError("not an ELF file")
        if blob[4] != ELFCLASS64 or blob[5] != ELFDATA2LSB:
            raise ConversionError("not a little-endian ELF64 file")
        (e_type, e_machine, _, self.entry, _, e_shoff, _, _, _, _, e_shentsize, e_shnum,
         e_shstrndx) = struct.unpack_from("<HHIQQQIHHHHHH", blob, 16)
        if e_machine != EM_X86_64:
            raise ConversionError("not an x86-64 ELF file")
        # ld marks a position-independent executable whose first segment is
        # not at address 0 as ET_EXEC; its dynamic section tells it apart.
        if e_type not in (ET_DYN, ET_EXEC):
            raise ConversionError("not an executable")
        headers = []
        for index in range(e_shnum):
            start = e_shoff + index * e_shentsize
            if start + 64 > len(blob):
                raise ConversionError("section headers run past the end of the file")
            headers.append(struct.unpack_from("<IIQQQQIIQQ", blob, start))
        names = headers[e_shstrndx]
        names_data = blob[names[4]:names[4] + names[5]]
        self.sections = []
        for (name_offset, kind, flags, address, offset, size, _, _, _, _) in headers:
            name = names_data[name_offset:names_data.index(b"\0", name_offset)].decode()
            data = b"" if kind == SHT_NOBITS else blob[offset:offset + size]
            if kind != SHT_NOBITS and len(data) != size:
                raise ConversionError(f"section {name} runs past the end of the file")
            self.sections.append(ElfSection(name, kind, flags, address, offset, size, data))
        if not any(section.kind == SHT_DYNAMIC for section in self.sections):
            raise ConversionError("not linked as a position-independent executable (link with -pie)")

    def section(self, name):
        for section in self.sections:
            if section.name == name:
                return section
        return None

    def dynamic_relocations(self):
        """(offset, type, addend) of every relocation the loader must apply."""
        relocations = []
        for section in self.sections:
            if section.kind != SHT_RELA or not section.flags & SHF_ALLOC:
                continue
            for start in range(0, len(section.data) - len(section.data) % 24, 24):
                offset, info, addend = struct.unpack_from("<QQq", section.data, start)
                relocations.append((offset, info & 0xFFFFFFFF, addend))
        return relocations


class PeSection:
    def __init__(self, name, characteristics, address, data, virtual_size):
        self.name = name
        self.characteristics = characteristics
        self.address = address
        self.data = bytearray(data)
        self.virtual_size = virtual_size


def image_sections(elf):
    """The PE sections with their contents, in address order."""
    sections = []
    bss = elf.section(".bss")
    for elf_name, pe_name, characteristics in SECTION_MAP:
        section = elf.section(elf_name)
        size = section.size if section is not None else 0
        end = section.address + size if size else 0
        if elf_name == ".data" and bss is not None and bss.size:
            if not size:
                section = bss
            end = bss.address + bss.size
        if section is None or end == 0:
            continue
        if section.address % SECTION_ALIGNMENT:
            raise ConversionError(f"{elf_name} does not start on a page")
        sections.append(PeSection(pe_name, characteristics, section.address, section.data, end - section.address))
    if not sections:
        raise ConversionError("the ELF file has no code or data")
    check_nothing_left_out(elf, sections)
    return sections


def check_nothing_left_out(elf, sections):
    """An allocated section the map doesn't know would silently vanish from
    the image: stop instead (the linker script names every input)."""
    mapped = {name for name, _, _ in SECTION_MAP} | {".bss"}
    image_end = max(s.address + align(s.virtual_size, SECTION_ALIGNMENT) for s in sections)
    for section in elf.sections:
        if not section.flags & SHF_ALLOC or section.size == 0 or section.name in mapped:
            continue
        if section.address < image_end:
            raise ConversionError(f"section {section.name} lies inside the image but has no PE section")


def apply_relocations(elf, sections):
    """Writes each relocated value and returns the relative addresses the
    base relocation table must list."""
    places = []
    for offset, kind, addend in elf.dynamic_relocations():
        if kind == R_X86_64_NONE:
            continue
        if kind != R_X86_64_RELATIVE:
            raise ConversionError(
                f"dynamic relocation of type {kind} at {offset:#x}: only R_X86_64_RELATIVE can be converted "
                "(is something not hidden, or a symbol undefined?)")
        target = next((s for s in sections if s.address <= offset and offset + 8 <= s.address + len(s.data)), None)
        if target is None:
            raise ConversionError(f"relocation at {offset:#x} is outside the image's initialised data")
        struct.pack_into("<Q", target.data, offset - target.address, addend)
        places.append(offset)
    return sorted(places)


def base_relocation_table(places):
    """One block per 4 KiB page; each block is padded to 4 bytes."""
    table = bytearray()
    pages = {}
    for place in places:
        pages.setdefault(place & ~0xFFF, []).append(place & 0xFFF)
    for page in sorted(pages):
        entries = [(IMAGE_REL_BASED_DIR64 << 12) | offset for offset in pages[page]]
        if len(entries) % 2:
            entries.append(IMAGE_REL_BASED_ABSOLUTE << 12)
        table += struct.pack("<II", page, 8 + 2 * len(entries))
        table += struct.pack(f"<{len(entries)}H", *entries)
    return bytes(table)


def resource_table(section_address, package_list):
    """A resource tree of one entry: type "HII" -> id 1 -> language 0 -> the
    package list. Offsets inside the tree are relative to the section; the
    data entry holds a relative virtual address."""

    def directory(named, ids):
        return struct.pack("<IIHHHH", 0, 0, 0, 0, named, ids)

    type_directory = 0
    name_directory = type_directory + 16 + 8
    language_directory = name_directory + 16 + 8
    data_entry = language_directory + 16 + 8
    type_name = data_entry + 16
    encoded_name = HII_RESOURCE_TYPE.encode("utf-16-le")
    data = align(type_name + 2 + len(encoded_name), 8)

    tree = bytearray()
    tree += directory(1, 0)
    tree += struct.pack("<II", RESOURCE_NAME_IS_STRING | type_name, RESOURCE_DATA_IS_DIRECTORY | name_directory)
    tree += directory(0, 1)
    tree += struct.pack("<II", HII_RESOURCE_ID, RESOURCE_DATA_IS_DIRECTORY | language_directory)
    tree += directory(0, 1)
    tree += struct.pack("<II", HII_RESOURCE_LANGUAGE, data_entry)
    tree += struct.pack("<IIII", section_address + data, len(package_list), 0, 0)
    tree += struct.pack("<H", len(HII_RESOURCE_TYPE)) + encoded_name
    tree += bytes(data - len(tree))
    tree += package_list
    return bytes(tree)


def next_address(sections):
    last = sections[-1]
    return align(last.address + max(last.virtual_size, len(last.data)), SECTION_ALIGNMENT)


def build_pe(elf, subsystem, package_list):
    sections = image_sections(elf)
    places = apply_relocations(elf, sections)
    directories = [(0, 0)] * NUMBER_OF_DIRECTORIES

    if package_list is not None:
        address = next_address(sections)
        table = resource_table(address, package_list)
        sections.append(PeSection(".rsrc", READ_ONLY, address, table, len(table)))
        directories[DIRECTORY_RESOURCE] = (address, len(table))

    # A table with no entries still tells the loader the image can move.
    relocations = base_relocation_table(places)
    address = next_address(sections)
    sections.append(PeSection(".reloc", READ_ONLY | IMAGE_SCN_MEM_DISCARDABLE, address, relocations,
                              len(relocations)))
    directories[DIRECTORY_BASE_RELOCATION] = (address, len(relocations))

    headers_size = align(DOS_HEADER_SIZE + 4 + COFF_HEADER_SIZE + OPTIONAL_HEADER_SIZE +
                         SECTION_HEADER_SIZE * len(sections), FILE_ALIGNMENT)
    if headers_size > sections[0].address:
        raise ConversionError("the PE headers do not fit before the first section")
    image_size = next_address(sections)

    file_offset = headers_size
    for section in sections:
        section.file_offset = file_offset
        section.raw_size = align(len(section.data), FILE_ALIGNMENT)
        file_offset += section.raw_size

    def total(characteristic):
        return sum(s.raw_size for s in sections if s.characteristics & characteristic)

    code = next(s for s in sections if s.characteristics & IMAGE_SCN_CNT_CODE)
    uninitialised = sum(max(0, s.virtual_size - s.raw_size) for s in sections)

    out = bytearray()
    out += b"MZ" + bytes(DOS_HEADER_SIZE - 6) + struct.pack("<I", DOS_HEADER_SIZE)
    out += b"PE\0\0"
    out += struct.pack("<HHIIIHH", IMAGE_FILE_MACHINE_AMD64, len(sections), 0, 0, 0, OPTIONAL_HEADER_SIZE,
                       IMAGE_FILE_EXECUTABLE_IMAGE | IMAGE_FILE_LINE_NUMS_STRIPPED |
                       IMAGE_FILE_LOCAL_SYMS_STRIPPED | IMAGE_FILE_LARGE_ADDRESS_AWARE | IMAGE_FILE_DEBUG_STRIPPED)
    out += struct.pack("<HBBIIIII", PE32_PLUS_MAGIC, 0, 0, total(IMAGE_SCN_CNT_CODE),
                       total(IMAGE_SCN_CNT_INITIALIZED_DATA), uninitialised, elf.entry, code.address)
    out += struct.pack("<QIIHHHHHHIIIIHHQQQQII", 0, SECTION_ALIGNMENT, FILE_ALIGNMENT, 0, 0, 0, 0, 0, 0, 0,
                       image_size, headers_size, 0, subsystem,
                       IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA | IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE |
                       IMAGE_DLLCHARACTERISTICS_NX_COMPAT, 0, 0, 0, 0, 0, NUMBER_OF_DIRECTORIES)
    for address, size in directories:
        out += struct.pack("<II", address, size)
    for section in sections:
        out += struct.pack("<8sIIIIIIHHI", section.name.encode(), section.virtual_size, section.address,
                           section.raw_size, section.file_offset, 0, 0, 0, 0, section.characteristics)
    out += bytes(headers_size - len(out))
    for section in sections:
        out += section.data + bytes(section.raw_size - len(section.data))
    return bytes(out)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("elf", help="the linked image")
    parser.add_argument("output", help="the PE32+ file to write")
    parser.add_argument("--subsystem", choices=sorted(SUBSYSTEMS), required=True)
    parser.add_argument("--hii", help="an HII package list to carry as the image's resource")
    args = parser.parse_args(argv)
    try:
        with open(args.elf, "rb") as file:
            elf = Elf(file.read())
        package_list = None
        if args.hii:
            with open(args.hii, "rb") as file:
                package_list = file.read()
        image = build_pe(elf, SUBSYSTEMS[args.subsystem], package_list)
    except (ConversionError, OSError) as error:
        print(f"elf2pe: {args.elf}: {error}", file=sys.stderr)
        return 1
    with open(args.output, "wb") as file:
        file.write(image)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
