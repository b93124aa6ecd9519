"""The board's setup driver registers its formset with the firmware's HII
database, and the engine starts with the board's pages prebuilt in its
setup data: the root page and one page for each form of the formset."""

import os
import re
import struct
import unittest

from vmtest import BOOT_TIMEOUT, MachineTest, ROOT, require

BOARD_FORMS = os.path.join(ROOT, "build", "uefi", "resources", "board_forms.hpk")
FORMS_PACKAGE = 0x02
FORM = 0x01
LISTED_VARIABLES = 59  # the records of resources/setup_data, up to the board's stores


def count_forms(path):
    """FORM opcodes of the package list's forms package, walked by length."""
    with open(path, "rb") as source:
        data = source.read()
    at = 20
    while at + 4 <= len(data):
        header = struct.unpack_from("<I", data, at)[0]
        length, kind = header & 0xFFFFFF, header >> 24
        if kind == FORMS_PACKAGE:
            forms = 0
            op = at + 4
            while op < at + length:
                forms += data[op] == FORM
                op += data[op + 1] & 0x7F
            return forms
        at += length
    raise AssertionError("the board's package list holds no forms package")


class BoardForms(MachineTest):
    def test_the_formset_is_registered(self):
        line = self.vm.wait_for_trace("Board: setup forms registered: ", BOOT_TIMEOUT)
        self.assertEqual(line, "Board: setup forms registered: EFI_SUCCESS")

    def test_the_setup_data_holds_the_boards_pages(self):
        require(BOARD_FORMS)
        line = self.vm.wait_for_trace("Foyer: setup data loaded: ", BOOT_TIMEOUT)
        loaded = re.fullmatch(r"Foyer: setup data loaded: (\d+) pages, (\d+) variables", line)
        self.assertIsNotNone(loaded, line)
        self.assertEqual(int(loaded.group(1)), 1 + count_forms(BOARD_FORMS))
        self.assertGreaterEqual(int(loaded.group(2)), LISTED_VARIABLES)
        self.vm.wait_for_trace("Foyer: start-up finished: EFI_SUCCESS", BOOT_TIMEOUT)


if __name__ == "__main__":
    unittest.main()
