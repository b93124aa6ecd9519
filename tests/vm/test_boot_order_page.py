"""The boot page reorders the boot options: with our test program as
Boot0005 and Boot0006 (in that order), the mouse puts the second on
"Boot Option #1" and the keys move the system disk's option above the
other; F10 and Ok restart the machine, "BootOrder" then holds the order
shown, and the new first option is the one that boots (our test program
reports BootCurrent 0006). Screenshots stay in out/vm/BootOrderOnTheBootPage/."""

import struct
import time
import unittest

import test_boot
from test_boot import (GLOBAL, HELLO_EFI, REPORT, SYSTEM_FILES, HELLO_PATH,
                       file_on, load_option, u16)
from vmtest import BOARD_EFI, BOOT_TIMEOUT, Vm, clear_easy_mode_at_entry, enter_setup, require, rest_and_click

SCREEN = (1024, 768)
ENTERED = "Foyer: advanced mode shown"
BOOT_FORM = 10017
FIRST, SECOND = 0x5, 0x6
NAMES = {FIRST: "Foyer program first", SECOND: "Foyer program second"}

# The frame's geometry (board/advanced_mode): tabs 124 pixels apart, rows
# of 32 from y 119. The Boot page's rows: the group priority, the "Boot
# Option Priorities" title, then one row per boot option.
TAB_LEFT, TAB_STEP, TAB_TOP, TAB_HEIGHT = 44, 124, 81, 29
HW_MONITOR_TAB = 5            # the last tab shown before the row scrolls
ROW_TOP, ROW_HEIGHT = 119, 32
OPTION_ROW = 2                # "Boot Option #1"
VALUE_LEFT, VALUE_RIGHT = 520, 800
# A one-of's list opens under its row, 24 pixels a choice, the first 10
# pixels below the row. The choices are the options by number (the system
# disk's Boot0001 first here), then "Disabled".
CHOICE_TOP, CHOICE_HEIGHT = 10, 24


def value_box(row):
    top = ROW_TOP + row * ROW_HEIGHT
    return (VALUE_LEFT, top + 4, VALUE_RIGHT, top + ROW_HEIGHT - 4)


def order_of(data):
    return list(struct.unpack(f"<{len(data) // 2}H", data))


class BootOrderOnTheBootPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (BOARD_EFI, HELLO_EFI):
            require(path)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI,
                    system_files=SYSTEM_FILES, usb_stick=False)
        disk = test_boot.BootNextThenBootOrder.system_disk_path.__func__(cls)
        # The first start made the system disk's own option; ours go first.
        cls.disk_option = order_of(cls.vm.variables()[("BootOrder", GLOBAL)][1])[0]
        for number in (FIRST, SECOND):
            cls.vm.set_variable(f"Boot{number:04X}", GLOBAL,
                                load_option(NAMES[number], file_on(disk, HELLO_PATH)))
        cls.vm.set_variable("BootOrder", GLOBAL,
                            u16(FIRST) + u16(SECOND) + u16(cls.disk_option))
        clear_easy_mode_at_entry(cls.vm)
        cls.vm.start()
        try:
            cls.reorder_and_save()
        finally:
            cls.vm.stop()
        cls.stored = cls.vm.variables()

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    @classmethod
    def screen(cls, label):
        image = cls.vm.screen()
        image.save(f"{cls.vm.folder}/{label}.png", "PNG")
        return image

    @classmethod
    def value(cls, label, row):
        return cls.screen(label).crop(value_box(row)).tobytes()

    @classmethod
    def until_changed(cls, label, row, before):
        deadline = time.monotonic() + 10
        while True:
            now = cls.value(label, row)
            if now != before:
                return now
            if time.monotonic() > deadline:
                raise TimeoutError(f"row {row} kept its value ({label})")
            time.sleep(0.3)

    @classmethod
    def click(cls, x, y):
        rest_and_click(cls.vm, x, y)

    @classmethod
    def reorder_and_save(cls):
        vm = cls.vm
        enter_setup(vm, ENTERED, settle=0, pause=0.4)
        # The Boot tab lies past the row's end: click the last tab shown,
        # then the arrows walk on to Boot.
        mark = len(vm.trace())
        cls.click(TAB_LEFT + HW_MONITOR_TAB * TAB_STEP + 60, TAB_TOP + TAB_HEIGHT // 2)
        vm.wait_for_trace("Foyer: form 10014 shown", 20, mark)
        for form in (10016, BOOT_FORM):
            mark = len(vm.trace())
            vm.key("right")
            vm.wait_for_trace(f"Foyer: form {form} shown", 20, mark)
        time.sleep(1.5)
        first_row = OPTION_ROW
        before = cls.value("boot-page", first_row)

        # Mouse: open Boot Option #1's list and pick our second program
        # (choices: the disk's option, ours in number order, Disabled).
        box = value_box(first_row)
        cls.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        time.sleep(1.0)
        cls.screen("first-list")
        choice_y = box[3] + 4 + CHOICE_TOP + 2 * CHOICE_HEIGHT
        cls.click(box[0] + 90, choice_y)
        cls.by_mouse = cls.until_changed("by-mouse", first_row, before)

        # Keys: Down to Boot Option #2, Enter opens its list on its value
        # (our first program), Up picks the disk's option, Enter takes it.
        second_row = first_row + 1
        before_second = cls.value("second-before", second_row)
        for key in ("down", "ret", "up", "ret"):
            vm.key(key)
            time.sleep(0.7)
        cls.until_changed("by-keys", second_row, before_second)

        mark = len(vm.trace())
        vm.key("f10")
        vm.wait_for_trace("Foyer: save summary lists", 10, mark)
        time.sleep(1)
        cls.screen("summary")
        cls.restart_at = len(vm.trace())
        vm.key("ret")
        vm.wait_for_trace(REPORT, BOOT_TIMEOUT, after=cls.restart_at)
        cls.first_report = [line for line in vm.trace()[cls.restart_at:].splitlines()
                            if line.startswith(REPORT)][0]

    def test_boot_order_holds_the_order_shown(self):
        order = order_of(self.stored[("BootOrder", GLOBAL)][1])
        self.assertEqual(order[:3], [SECOND, self.disk_option, FIRST])
        self.assertEqual(len(order), len(set(order)), "an option is doubled")

    def test_the_new_first_option_boots(self):
        self.assertEqual(self.first_report, REPORT + "BootCurrent 0006, BootNext absent")


if __name__ == "__main__":
    unittest.main()
