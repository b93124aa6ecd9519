"""The board's setup driver registers its formset with the firmware's HII
database, the engine starts with the board's pages prebuilt in its setup
data (the root page and one page for each form of the formset), and F2
loads the formset from the database with a page for each form and every
question of the package."""

import os
import re
import struct
import unittest

from vmtest import BOOT_TIMEOUT, ROOT, MachineTest, enter_setup, require

BOARD_FORMS = os.path.join(ROOT, "build", "uefi", "resources", "board_forms.hpk")
FORMS_PACKAGE = 0x02
FORM = 0x01
QUESTIONS = {0x05, 0x06, 0x07, 0x08, 0x0C, 0x0D, 0x0F, 0x1A, 0x1B, 0x1C, 0x23}
BOARD_FORMSET = "7B59104A-C00D-4158-87FF-F04D6396A915"
# "Setup" (the setup data's variable 0), "Zephy", "ZephyConfig" and the
# overclocking settings.
SETUP_STORE = 1
BOARD_STORES = {SETUP_STORE, 2, 3, 4}
LISTED_VARIABLES = 59  # the records of resources/setup_data, up to the board's stores


def count_opcodes(path, kinds, varstores=None):
    """Opcodes of the given kinds in the package list's forms package,
    walked by length; only questions stored in one of varstores when
    those are given (VarStoreId at byte 8 of a question)."""
    with open(path, "rb") as source:
        data = source.read()
    at = 20
    while at + 4 <= len(data):
        header = struct.unpack_from("<I", data, at)[0]
        length, kind = header & 0xFFFFFF, header >> 24
        if kind == FORMS_PACKAGE:
            found = 0
            op = at + 4
            while op < at + length:
                if data[op] in kinds and (varstores is None or
                                          struct.unpack_from("<H", data, op + 8)[0] in varstores):
                    found += 1
                op += data[op + 1] & 0x7F
            return found
        at += length
    raise AssertionError("the board's package list holds no forms package")


class BoardForms(MachineTest):
    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The POST keys are polled twice a second while the prompt shows.
        enter_setup(cls.vm, "Foyer: forms loaded:", settle=0, key="F2")
        cls.vm.wait_for_trace("Foyer: forms loaded:")
        cls.trace = cls.vm.trace()

    def test_the_formset_is_registered(self):
        line = self.vm.wait_for_trace("Board: setup forms registered: ", BOOT_TIMEOUT)
        self.assertEqual(line, "Board: setup forms registered: EFI_SUCCESS")

    def test_the_setup_data_holds_the_boards_pages(self):
        require(BOARD_FORMS)
        loaded = re.search(r"Foyer: setup data loaded: (\d+) pages, (\d+) variables", self.trace)
        self.assertIsNotNone(loaded)
        self.assertEqual(int(loaded.group(1)), 1 + count_opcodes(BOARD_FORMS, {FORM}))
        self.assertGreaterEqual(int(loaded.group(2)), LISTED_VARIABLES)

    def test_setup_entry_loads_the_boards_forms(self):
        require(BOARD_FORMS)
        line = re.search(rf"Foyer: formset {BOARD_FORMSET} class 1: (\d+) pages, (\d+) questions, "
                         r"(\d+) stored, (\d+) with values", self.trace, re.IGNORECASE)
        self.assertIsNotNone(line, "the board's formset is not among the loaded ones")
        pages, questions, stored, valued = map(int, line.groups())
        self.assertEqual(pages, count_opcodes(BOARD_FORMS, {FORM}))
        self.assertEqual(questions, count_opcodes(BOARD_FORMS, QUESTIONS))
        # Every question of "Setup" and of the board's buffer stores, which
        # its Config Access serves, is stored and has its current value.
        self.assertGreater(count_opcodes(BOARD_FORMS, QUESTIONS, {SETUP_STORE}), 20)
        self.assertGreaterEqual(stored, count_opcodes(BOARD_FORMS, QUESTIONS, BOARD_STORES))
        self.assertGreaterEqual(valued, count_opcodes(BOARD_FORMS, QUESTIONS, BOARD_STORES))
        self.assertLessEqual(valued, stored)


if __name__ == "__main__":
    unittest.main()
