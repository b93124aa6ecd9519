#!/usr/bin/env python3
"""The image tools checked against independent readers: binutils for the
PE32+ conversion, UEFIExtract for firmware files and volumes.

  test_image_tools.py <source dir>
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import uuid

SOURCE_DIR = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
PYTHON = sys.executable
ELF2PE = os.path.join(SOURCE_DIR, "tools/pe/elf2pe.py")
MAKE_FFS = os.path.join(SOURCE_DIR, "tools/fv/make_ffs.py")
MAKE_FV = os.path.join(SOURCE_DIR, "tools/fv/make_fv.py")
LINKER_SCRIPT = os.path.join(SOURCE_DIR, "platform/crt/image.ld")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_volume  # noqa: E402

FREESTANDING = ["-O2", "-ffreestanding", "-fpie", "-fvisibility=hidden", "-mno-red-zone", "-fno-stack-protector",
                "-fno-exceptions", "-fno-rtti", "-ffunction-sections", "-fdata-sections", "-nostdlib", "-pie",
                "-Wl,--no-dynamic-linker", "-Wl,--gc-sections", f"-Wl,-T,{LINKER_SCRIPT}", "-Wl,-z,norelro"]

FIXTURE = r"""
static const char kText[] = "text";
static const char *const kTable[] = {kText, kText + 1, kText + 2};
const char *const *volatile gTable = kTable;
static char gZero[10000];
char *volatile gZeroPointer = gZero;
extern "C" unsigned long _ModuleEntryPoint() { return gTable[2][0] + gZeroPointer[0]; }
"""

# A function chosen at load time: its relocation needs the loader to call
# into the image, which a PE loader never does.
IMPORTING_FIXTURE = r"""
extern "C" int Implementation() { return 1; }
extern "C" void *Resolve() { return reinterpret_cast<void *>(Implementation); }
extern "C" int Chosen() __attribute__((ifunc("Resolve")));
int (*volatile gPointer)() = Chosen;
extern "C" unsigned long _ModuleEntryPoint() { return gPointer(); }
"""

DRIVER_GUID = "0187151E-BBE5-4CD7-A054-5E4552FA8C96"
OTHER_GUID = "38B07C86-E526-4DD3-9715-BF650789A415"
SUBTYPE_GUID = "FE612B72-203C-47B1-8560-A66D946EB371"


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False)


class Work(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.addCleanup(self.directory.cleanup)

    def path(self, name):
        return os.path.join(self.directory.name, name)

    def write(self, name, data):
        with open(self.path(name), "wb" if isinstance(data, bytes) else "w") as file:
            file.write(data)
        return self.path(name)

    def link(self, source, *options):
        cpp = self.write("image.cpp", source)
        result = run("g++", "-std=c++20", *FREESTANDING, *options, cpp, "-o", self.path("image.elf"))
        self.assertEqual(result.returncode, 0, result.stderr)
        return self.path("image.elf")


class PeConversion(Work):
    def convert(self, subsystem="driver", hii=None):
        elf = self.link(FIXTURE)
        command = [PYTHON, ELF2PE, "--subsystem", subsystem, elf, self.path("image.efi")]
        if hii:
            command += ["--hii", hii]
        result = run(*command)
        self.assertEqual(result.returncode, 0, result.stderr)
        return elf, self.path("image.efi")

    def test_headers_and_sections(self):
        _, efi = self.convert(hii=self.write("list.hpk", bytes(range(24))))
        private = run("objdump", "-p", efi).stdout
        self.assertIn("pei-x86-64", private)
        self.assertRegex(private, r"Magic\s+020b")
        self.assertRegex(private, r"Subsystem\s+0000000b\s+\(EFI boot service driver\)")
        self.assertRegex(private, r"SectionAlignment\s+00001000")
        headers = run("objdump", "-h", efi).stdout
        flags = dict(re.findall(r"^\s*\d+ (\.\w+) .*\n\s+(.*)$", headers, re.M))
        self.assertEqual(sorted(flags), [".data", ".rdata", ".reloc", ".rsrc", ".text"])
        self.assertIn("CODE", flags[".text"])
        for name, section_flags in flags.items():
            if "CODE" in section_flags:
                self.assertIn("READONLY", section_flags, name)

    def test_relative_relocations_become_base_relocations(self):
        elf, efi = self.convert()
        expected = {int(offset, 16) for offset in
                    re.findall(r"^([0-9a-f]+)\s+\S+\s+R_X86_64_RELATIVE", run("readelf", "-rW", elf).stdout, re.M)}
        self.assertGreaterEqual(len(expected), 4)
        listed = {int(address, 16) for address in re.findall(r"\[([0-9a-f]+)\] DIR64", run("objdump", "-p", efi).stdout)}
        self.assertEqual(listed, expected)

    def test_bss_is_inside_the_image(self):
        elf, efi = self.convert()
        bss = re.search(r"\.bss\s+NOBITS\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", run("readelf", "-SW", elf).stdout)
        bss_end = int(bss.group(1), 16) + int(bss.group(2), 16)
        with open(efi, "rb") as file:
            pe = file.read()
        coff = struct.unpack_from("<I", pe, 0x3C)[0] + 4
        count, optional_size = struct.unpack_from("<2xH12xH", pe, coff)
        sections = {}
        for index in range(count):
            name, virtual_size, address = struct.unpack_from("<8sII", pe, coff + 20 + optional_size + 40 * index)
            sections[name.rstrip(b"\0").decode()] = (address, virtual_size)
        address, virtual_size = sections[".data"]
        self.assertGreaterEqual(address + virtual_size, bss_end)
        self.assertLess(address, int(bss.group(1), 16))

    def test_hii_resource(self):
        package_list = bytes(range(40))
        _, efi = self.convert(hii=self.write("list.hpk", package_list))
        private = run("objdump", "-p", efi).stdout
        self.assertRegex(private, r"Entry: name: \[val: [0-9a-f]+ len 3\]: HII")
        self.assertRegex(private, r"Entry: ID: 0x000001")
        leaf = re.search(r"Leaf: Addr: 0x([0-9a-f]+), Size: 0x([0-9a-f]+)", private)
        self.assertEqual(int(leaf.group(2), 16), len(package_list))
        contents = run("objdump", "-s", "-j", ".rsrc", efi).stdout
        self.assertIn(package_list[:16].hex()[:8], contents.replace(" ", ""))

    def test_application_subsystem(self):
        _, efi = self.convert(subsystem="application")
        self.assertRegex(run("objdump", "-p", efi).stdout, r"Subsystem\s+0000000a\s+\(EFI application\)")

    def test_refuses_relocations_other_than_relative(self):
        elf = self.link(IMPORTING_FIXTURE)
        result = run(PYTHON, ELF2PE, "--subsystem", "driver", elf, self.path("image.efi"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("only R_X86_64_RELATIVE", result.stderr)
        self.assertFalse(os.path.exists(self.path("image.efi")))


class FirmwareVolume(Work):
    def firmware_file(self, name, guid, ui, *sections):
        result = run(PYTHON, MAKE_FFS, "--guid", guid, "--type", "driver", "--ui", ui, *sections, "-o", self.path(name))
        self.assertEqual(result.returncode, 0, result.stderr)
        return self.path(name)

    def volume(self):
        elf = self.link(FIXTURE)
        image = self.path("image.efi")
        self.assertEqual(run(PYTHON, ELF2PE, "--subsystem", "driver", elf, image).returncode, 0)
        blob = self.write("blob.bin", b"setup data")
        files = [self.firmware_file("a.ffs", DRIVER_GUID, "Foyer", "--pe32", image, "--freeform",
                                    f"{SUBTYPE_GUID}:{blob}"),
                 self.firmware_file("b.ffs", OTHER_GUID, "Odd", "--raw", self.write("odd.bin", b"123"), "--depex-true",
                                    "--freeform-content", self.write("content.bin", uuid.UUID(OTHER_GUID).bytes_le + b"x"))]
        result = run(PYTHON, MAKE_FV, "-o", self.path("test.fv"), *files)
        self.assertEqual(result.returncode, 0, result.stderr)
        return self.path("test.fv")

    def test_parses_without_complaint(self):
        complaints, report = check_volume.complaints_and_report(self.volume())
        self.assertEqual(complaints, [])
        self.assertRegex(report, rf"DXE driver .*{DRIVER_GUID} \| Foyer")
        self.assertRegex(report, rf"DXE driver .*{OTHER_GUID} \| Odd")
        self.assertRegex(report, rf"Freeform subtype GUID .*{SUBTYPE_GUID}")
        self.assertRegex(report, rf"Freeform subtype GUID .*{OTHER_GUID}")
        self.assertIn("DXE dependency", report)
        self.assertIn("Volume free space", report)

    def test_checksums_are_checked(self):
        fv = self.volume()
        with open(fv, "rb") as file:
            data = bytearray(file.read())
        cases = {"file data": data.index(b"setup data"), "file header": data.index(b"\x07", 0x48 + 16)}
        for what, offset in cases.items():
            with self.subTest(what):
                corrupt = bytearray(data)
                corrupt[offset] ^= 0x01
                complaints, _ = check_volume.complaints_and_report(self.write("corrupt.fv", bytes(corrupt)))
                self.assertTrue(any("checksum" in line.lower() for line in complaints), complaints)


if __name__ == "__main__":
    unittest.main(verbosity=2)
