"""F8 at POST shows the boot menu; the second row chosen boots exactly the
second entry of the boot order: our test program as Boot0006 reports
BootCurrent 0006."""

import re
import time
import unittest

import test_boot
from test_boot import (GLOBAL, HELLO_EFI, HELLO_PATH, REPORT, SYSTEM_FILES,
                       file_on, load_option, u16)
from vmtest import BOARD_EFI, BOOT_TIMEOUT, Vm, require

MENU_ENTERED = "Foyer: entering setup for the boot menu"
CHOSEN = "Foyer: boot menu chose entry "
FIRST, SECOND = 0x5, 0x6


class BootMenuAtPost(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (BOARD_EFI, HELLO_EFI):
            require(path)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI,
                    system_files=SYSTEM_FILES, usb_stick=False)
        # The system disk's path, found as the boot test finds it.
        disk = test_boot.BootNextThenBootOrder.system_disk_path.__func__(cls)
        for number, name in ((FIRST, "Foyer program first"),
                             (SECOND, "Foyer program second")):
            cls.vm.set_variable(f"Boot{number:04X}", GLOBAL,
                                load_option(name, file_on(disk, HELLO_PATH)))
        cls.vm.set_variable("BootOrder", GLOBAL, u16(FIRST) + u16(SECOND))
        cls.vm.fresh_vars = False
        cls.vm.start()

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def test_the_row_chosen_is_the_entry_that_boots(self):
        vm = self.vm
        vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT)
        deadline = time.monotonic() + 60
        while MENU_ENTERED not in vm.trace():
            self.assertLess(time.monotonic(), deadline, "no boot menu")
            vm.key("F8")
            time.sleep(0.3)
        time.sleep(3)  # the menu draws
        vm.screen().save(f"{vm.folder}/boot-menu.png", "PNG")
        chosen_at = len(vm.trace())
        vm.key("Down")
        time.sleep(0.5)
        vm.key("Enter")
        line = vm.wait_for_trace(CHOSEN, 30, after=chosen_at)
        self.assertEqual(re.search(r"entry (\d+)", line).group(1), "1")
        vm.wait_for_trace(REPORT, BOOT_TIMEOUT, after=chosen_at)
        reports = [entry for entry in vm.trace()[chosen_at:].splitlines()
                   if entry.startswith(REPORT)]
        self.assertEqual(reports[0], REPORT + "BootCurrent 0006, BootNext absent")
