"""The setup-data compiler: the blob read back through a reader of its own,
the board's variable table, and the faults that stop a build."""

import os
import re
import struct
import sys
import tempfile
import unittest
import uuid
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "setupdata"))

import compile_setup_data  # noqa: E402

SECTION_GUID = uuid.UUID("FE612B72-203C-47B1-8560-A66D946EB371")
EFI_GLOBAL = uuid.UUID("8BE4DF61-93CA-11D2-AA0D-00E098032B8C")
BOARD_SETUP_FORMSET = uuid.UUID("7B59104A-C00D-4158-87FF-F04D6396A915")
VARSTORE_EFI_FLAG = 0x1000
DEFAULTS_LOADED_ID = 0xF017
PRIVATE_VALUE_FLAG = 0x4000
MENU_ACTIONS = uuid.UUID("9D3E5B8A-4C1F-4E27-B6A0-71C2D85E3F94")


class Blob:
    """Reads a setup-data section the way the engine does, checking every
    offset and size against the blob before it is used."""

    def __init__(self, section):
        self.guid = uuid.UUID(bytes_le=section[:16])
        self.data = section[16:]

    def u16(self, offset):
        self.need(offset, 2)
        return struct.unpack_from("<H", self.data, offset)[0]

    def u32(self, offset):
        self.need(offset, 4)
        return struct.unpack_from("<I", self.data, offset)[0]

    def guid_at(self, offset):
        self.need(offset, 16)
        return uuid.UUID(bytes_le=self.data[offset:offset + 16])

    def need(self, offset, size):
        if offset + size > len(self.data):
            raise AssertionError(f"{size} bytes at {offset} run past the blob of {len(self.data)}")

    def header_offset(self, field):
        return self.u32(field)

    def counted_list(self, field):
        """(table start, [offsets]) of a u32 count followed by u32 offsets."""
        start = self.header_offset(field)
        count = self.u32(start)
        return start, [self.u32(start + 4 + 4 * i) for i in range(count)]

    def pages(self):
        _, offsets = self.counted_list(44)
        pages = []
        for offset in offsets:
            self.need(offset, 40)
            handle, formset, form_id, _, title, index, parent, flags, _, count = struct.unpack_from(
                "<QHHHHHHIII", self.data, offset)
            controls = [self.u32(offset + 32 + 4 * i) for i in range(count)]
            pages.append(dict(handle=handle, formset=formset, form_id=form_id, title=title, index=index,
                              parent=parent, flags=flags, controls=controls))
        return pages

    def variables(self):
        start, offsets = self.counted_list(52)
        records = []
        for offset in offsets:
            at = start + offset
            self.need(at, 128)
            raw_name = self.data[at + 16:at + 96]
            chars = [raw_name[i:i + 2] for i in range(0, 80, 2)]
            self_terminated = b"\0\0" in chars
            name = b"".join(chars[:chars.index(b"\0\0")]).decode("utf-16-le") if self_terminated else None
            records.append(dict(
                offset=at, guid=self.guid_at(at), name=name, attributes=self.u32(at + 96),
                varstore_id=self.u32(at + 100), flags=self.u32(at + 104), handle=self.data[at + 112:at + 120],
                size=self.u16(at + 120)))
        return records

    def formsets(self):
        start, offsets = self.counted_list(64)
        return [(self.guid_at(start + o), self.u16(start + o + 16), self.u16(start + o + 18)) for o in offsets]


def build(text):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "board.toml"
        path.write_text(text, encoding="utf-8")
        return compile_setup_data.compile_description(path)


MINIMAL = """
[screen]
title_string = 3
version_string = 4

[[formset]]
guid = "7B59104A-C00D-4158-87FF-F04D6396A915"
class = 1

[[formset]]
guid = "11111111-2222-3333-4444-555555555555"
class = 2
subclass = 3
forms_package_length = 0x1234

[[page]]
controls = ["empty"]

[[page]]
formset = 1
form_id = 0x2712
title_string = 9
parent = 0
controls = ["empty", "empty", "empty"]

[guids]
vendor = "01234567-89AB-CDEF-0123-456789ABCDEF"

[[variable]]
index = 0
key = "First"
name = "First"
guid = "vendor"
size = 4
flags = ["efi", "no_write"]

[[variable]]
index = 1
name = "Second"
guid = "vendor"
"""


class BlobLayout(unittest.TestCase):
    def test_minimal_description_reads_back(self):
        section, header = build(MINIMAL)
        blob = Blob(section)
        self.assertEqual(blob.guid, SECTION_GUID)
        self.assertEqual(blob.u32(16), len(blob.data))
        self.assertEqual(blob.guid_at(20), BOARD_SETUP_FORMSET)
        for field in range(40, 68, 4):
            self.assertLess(blob.header_offset(field), len(blob.data), f"header field {field}")

        screen = blob.header_offset(40)
        self.assertEqual((blob.u16(screen + 8), blob.u16(screen + 10)), (3, 4))
        self.assertEqual(blob.formsets(), [(BOARD_SETUP_FORMSET, 1, 0),
                                           (uuid.UUID("11111111-2222-3333-4444-555555555555"), 2, 3)])
        # Record k's forms-package length is the first u32 of pair k - 1.
        self.assertEqual(blob.u32(blob.header_offset(56)), 0x1234)
        self.assertEqual(blob.header_offset(60) - blob.header_offset(56), 16)
        self.assertEqual(blob.u32(blob.header_offset(60)), 0)

        root, second = blob.pages()
        self.assertEqual((root["index"], root["parent"], root["formset"], root["controls"]), (0, 0, 0, [0]))
        self.assertEqual((second["index"], second["parent"], second["formset"], second["form_id"],
                          second["title"], second["controls"]), (1, 0, 1, 0x2712, 9, [0, 0, 0]))
        page_offsets = blob.counted_list(44)[1]
        self.assertGreaterEqual(page_offsets[1] - page_offsets[0], 40)
        self.assertEqual([o % 8 for o in page_offsets], [0, 0])

        first, second = blob.variables()
        self.assertEqual((first["name"], first["size"], first["flags"]), ("First", 4, 0x1002))
        self.assertEqual(first["guid"], uuid.UUID("01234567-89AB-CDEF-0123-456789ABCDEF"))
        self.assertEqual((second["name"], second["size"], second["flags"]), ("Second", 0, 0))
        self.assertEqual(second["offset"] - first["offset"], 128)
        self.assertIn("First = 0,", header)
        self.assertNotIn("Second", header)

    def test_build_stops_on_faulty_descriptions(self):
        def variable(index, name, extra=""):
            return f'\n[[variable]]\nindex = {index}\nname = "{name}"\nguid = "vendor"\n{extra}'

        base = MINIMAL.split("\n[[variable]]")[0]
        cases = [
            ("gap in the indices", base + variable(0, "A") + variable(2, "B"), "gaps at [1]"),
            ("index twice", base + variable(0, "A") + variable(0, "B"), "index listed twice"),
            ("name twice", base + variable(0, "A") + variable(1, "A"), "already index 0"),
            ("key twice", base + variable(0, "A", 'key = "K"') + variable(1, "B", 'key = "K"'), "key K"),
            ("key not CamelCase", base + variable(0, "A", 'key = "not_camel"'), "CamelCase"),
            ("name too long", base + variable(0, "N" * 40), "longer than 39"),
            ("unknown flag", base + variable(0, "A", 'flags = ["fast"]'), "unknown flag"),
            ("size too large", base + variable(0, "A", "size = 70000"), "16-bit"),
            ("bad GUID", base + '\n[[variable]]\nindex = 0\nname = "A"\nguid = "nonsense"\n', "neither a GUID"),
            ("no variables", base, "empty"),
            ("missing formset", MINIMAL.replace("formset = 1", "formset = 5"), "formset 5 does not exist"),
            ("missing parent", MINIMAL.replace("parent = 0", "parent = 7"), "parent page 7"),
            ("unknown control", MINIMAL.replace('"empty", "empty", "empty"', '"button"'), "control 'button'"),
            ("unknown field", MINIMAL.replace("class = 1", "klass = 1"), "unknown field"),
            ("not TOML", "[[variable", "board.toml"),
            ("unknown special kind", MINIMAL + '\n[[special]]\nvariable = "vendor"\nkind = "colours"\n', "unknown kind"),
            ("action without its flag",
             MINIMAL + '\n[[special]]\nvariable = "vendor"\nkind = "menu_entries"\naction = "menu_action"\n',
             "needs the"),
            ("paths without their flag",
             MINIMAL + '\n[[special]]\nvariable = "vendor"\nkind = "boot_entries"\npaths = ["a.efi"]\n',
             "paths go with"),
        ]
        for label, text, message in cases:
            with self.subTest(label):
                with self.assertRaises(compile_setup_data.SetupDataError) as caught:
                    build(text)
                self.assertIn(message, str(caught.exception))


class BoardSetupData(unittest.TestCase):
    """The board's description, checked against the indices and variables
    that the engine relies on."""

    @classmethod
    def setUpClass(cls):
        forms = os.environ.get("FOYER_BOARD_FORMS")
        if forms is None:
            raise unittest.SkipTest("FOYER_BOARD_FORMS names the board's built package list")
        section, cls.header = compile_setup_data.compile_description(
            ROOT / "resources" / "setup_data" / "foundation.toml", forms)
        cls.blob = Blob(section)
        cls.variables = cls.blob.variables()
        cls.named = [r for r in cls.variables if not r["flags"] & PRIVATE_VALUE_FLAG]

    def test_fixed_indices(self):
        # (index, name, GUID, size, needs the UEFI-variable flag)
        expected = [
            (0, "Setup", uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"), 621, True),
            (1, "PlatformLang", EFI_GLOBAL, None, False),
            (2, "Timeout", EFI_GLOBAL, 2, False),
            (5, "QorQvtSetup", uuid.UUID("C811FA38-42C8-4579-A9BB-60E94EDDFB34"), 81, False),
            (7, "BootOrder", EFI_GLOBAL, None, False),
            (8, "LegacyDevOrder", uuid.UUID("A56074DB-65FE-45F7-BD21-2D2BDD8E9652"), None, False),
            (11, "BootManager", uuid.UUID("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"), 2, False),
            (12, "BootNowCount", uuid.UUID("052E6EB0-F240-42C5-8309-45874545C6B4"), 2, False),
            (18, "DynamicPageCount", uuid.UUID("B63BF800-F267-4F55-9217-E97FB3B69846"), 8, True),
            (22, "DriverManager", uuid.UUID("C0B4FB05-15E5-4588-9FE9-B3D39C067715"), 2, False),
            (23, "DriverOrder", EFI_GLOBAL, None, False),
            (55, "Zephy", uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"), 120, False),
            (56, "ZephyConfig", uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"), 110, False),
            (57, "VARSTORE_OCMR_SETTINGS_NAME", uuid.UUID("C05FBA7D-7A92-49E0-BCEE-233B14DCA803"), 64, False),
            (4, "MenuActions", MENU_ACTIONS, None, False),
            (58, "PlatformLangCodes", EFI_GLOBAL, None, True),
        ]
        self.assertEqual(len(self.named), 60)
        self.assertEqual(self.named, self.variables[:60], "questions' private values follow the listed records")
        for index, name, guid, size, efi_flag in expected:
            with self.subTest(index=index):
                record = self.variables[index]
                self.assertEqual((record["name"], record["guid"]), (name, guid))
                if size is not None:
                    self.assertEqual(record["size"], size)
                if efi_flag:
                    self.assertTrue(record["flags"] & VARSTORE_EFI_FLAG)

    def test_records_are_well_formed_and_unique(self):
        offsets = [r["offset"] for r in self.variables]
        self.assertEqual(len(set(offsets)), len(self.variables))
        self.assertTrue(all(b - a >= 128 for a, b in zip(offsets, offsets[1:])))
        self.assertTrue(all(r["name"] for r in self.named), "every name is NUL-terminated and non-empty")
        identities = {(r["name"], r["guid"]) for r in self.named}
        self.assertEqual(len(identities), 60)
        self.assertTrue(all(r["handle"] == bytes(8) for r in self.variables))
        marked = [r for r in self.variables if r["varstore_id"] == DEFAULTS_LOADED_ID]
        self.assertEqual([r["size"] for r in marked], [2])

    def test_root_page_and_formset(self):
        self.assertEqual(self.blob.formsets(), [(BOARD_SETUP_FORMSET, 1, 0)] * 2)
        pages = self.blob.pages()
        self.assertGreater(len(pages), 1)
        self.assertEqual((pages[0]["index"], pages[0]["controls"][0], len(pages[0]["controls"])), (0, 0, 2))
        self.assertEqual((pages[1]["form_id"], pages[1]["formset"]), (10001, 1))
        screen = self.blob.header_offset(40)
        self.assertEqual((self.blob.u16(screen + 8), self.blob.u16(screen + 10)), (3, 4))

    def test_special_records_name_the_variables_the_templates_test(self):
        start, offsets = self.blob.counted_list(60)
        records = {}
        for offset in offsets:
            at = start + offset
            kind, flags, action, paths = struct.unpack_from("<HHHH", self.blob.data, at + 16)
            records[self.blob.guid_at(at)] = (kind, flags, action, paths)
        # (variable GUID): (kind, flags, action, path bytes)
        self.assertEqual(records, {
            uuid.UUID("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"): (1, 0, 0, 0),      # boot priorities
            uuid.UUID("052E6EB0-F240-42C5-8309-45874545C6B4"): (1, 1, 1, 0),      # boot one entry now
            EFI_GLOBAL: (5, 0, 0, 0),                                             # languages
            uuid.UUID("A56074DB-65FE-45F7-BD21-2D2BDD8E9652"): (7, 0, 0, 0),      # legacy groups
            MENU_ACTIONS: (3, 1, 2, 0),                                           # menu actions
            uuid.UUID("B63BF800-F267-4F55-9217-E97FB3B69846"): (14, 0, 0, 0),     # other drivers' pages
            uuid.UUID("C0B4FB05-15E5-4588-9FE9-B3D39C067715"): (18, 0, 0, 0),     # driver priorities
            uuid.UUID("6E1F0A47-2C9B-4D83-A5F2-9B7C3E41D806"): (16, 1, 16, 0),    # Driver Health drivers
            uuid.UUID("58279C2D-FB19-466E-B42E-CD437016DC25"): (17, 1, 17, 0),    # their controllers
        })
        # Every variable a record names is in the table.
        guids = {r["guid"] for r in self.named}
        self.assertLessEqual(set(records), guids)

    def test_header_names_the_same_indices(self):
        named = dict(re.findall(r"^  (\w+) = (\d+),$", self.header, re.MULTILINE))
        self.assertEqual(named["Setup"], "0")
        self.assertEqual(named["EngineSetup"], "5")
        self.assertEqual(named["DriverOrder"], "23")
        self.assertEqual(named["BoardOverclock"], "57")
        self.assertIn(f"kSetupVariableCount = {len(self.variables)};", self.header)


if __name__ == "__main__":
    unittest.main()
