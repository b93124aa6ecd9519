"""F6 opens the fan control page from the advanced mode. A chassis fan
switched to Turbo and to DC is applied at once and programmed; Apply All
shares Turbo with a checked chassis fan; F10 saves "Zephy", and after the
restart the page shows the fans as they were left."""

import time
import unittest

from vmtest import BOOT_TIMEOUT, MachineTest

ENTERED = "Foyer: advanced mode shown"
SETUP_GUID = "ec87d643-eba4-4bb5-a1e5-3f3e36b20da9"
FAN_RECORD = 24  # bytes of each fan in "Zephy"
CONTROL, MODE = 0, 1
DC_CONTROL = 2
TURBO = 2

# Places on the 1024 x 768 screen of the fan page and its pop-up.
CHA1_BUTTON = (76, 241)
DC_HALF = (343, 131)
TURBO_BUTTON = (560, 529)
APPLY_ALL = (424, 589)
EXIT = (943, 589)
CHASSIS_3_CHECK = (370, 396)  # the "On" half of an unchecked check
POPUP_OK = (492, 504)


def enter_setup(vm, after):
    vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT, after=after)
    deadline = time.monotonic() + 60
    while ENTERED not in vm.trace()[after:]:
        if time.monotonic() > deadline:
            raise AssertionError("setup was not entered")
        vm.key("delete")
        time.sleep(0.3)
    time.sleep(2)


class FanControlPage(MachineTest):
    @classmethod
    def click(cls, place, pause=1.5):
        cls.vm.click(*place)
        time.sleep(pause)

    @classmethod
    def open_page(cls, after):
        cls.vm.key("F6")
        shown = cls.vm.wait_for_trace("Foyer: fan control page shows", 10, after=after)
        time.sleep(2)
        return shown

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            enter_setup(cls.vm, 0)
            cls.opened = cls.open_page(0)
            cls.screen("opened")
            cls.click(CHA1_BUTTON)
            at = len(cls.vm.trace())
            cls.click(TURBO_BUTTON)
            cls.turbo = cls.vm.wait_for_trace("Foyer: fan 15 applied", 10, after=at)
            at = len(cls.vm.trace())
            cls.click(DC_HALF)
            cls.dc = cls.vm.wait_for_trace("Foyer: fan 15 applied", 10, after=at)
            cls.screen("cha1_turbo_dc")
            cls.click(APPLY_ALL)
            cls.screen("chassis_group")
            cls.click(CHASSIS_3_CHECK)
            at = len(cls.vm.trace())
            cls.click(POPUP_OK, 2.0)
            cls.shared = cls.vm.wait_for_trace("Foyer: fan 17 applied", 10, after=at)
            cls.reopened = cls.vm.wait_for_trace("Foyer: fan control page shows", 10, after=at)
            cls.click(EXIT)
            cls.vm.key("F10")
            cls.vm.wait_for_trace("Foyer: save summary lists", 10)
            time.sleep(1)
            restart_at = len(cls.vm.trace())
            cls.vm.key("ret")
            enter_setup(cls.vm, restart_at)
            at = len(cls.vm.trace())
            cls.open_page(at)
            cls.click(CHA1_BUTTON)
            cls.restored = cls.vm.wait_for_trace("Foyer: fan 15 curve", 10, after=at)
            cls.screen("after_restart")
        finally:
            cls.vm.stop()
        cls.variables = cls.vm.variables()

    def test_the_page_lists_the_five_fans(self):
        self.assertIn("shows 5 fans", self.opened)

    def test_a_mode_and_an_output_kind_apply_at_once(self):
        self.assertIn("mode 2, PWM", self.turbo)
        self.assertIn("mode 2, DC", self.dc)

    def test_apply_all_shares_the_mode_with_the_checked_chassis_fan(self):
        self.assertIn("mode 2", self.shared)

    def test_zephy_keeps_the_fans_after_the_restart(self):
        _, data = self.variables[("Zephy", SETUP_GUID)]
        cha1, cha3 = data[FAN_RECORD:2 * FAN_RECORD], data[3 * FAN_RECORD:4 * FAN_RECORD]
        self.assertEqual((cha1[CONTROL], cha1[MODE]), (DC_CONTROL, TURBO))
        self.assertEqual(cha3[MODE], TURBO)
        self.assertIn("curve of mode 2", self.restored)


if __name__ == "__main__":
    unittest.main()
