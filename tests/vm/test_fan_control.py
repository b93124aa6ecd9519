"""F6 opens the fan control page from the advanced mode. A chassis fan
switched to Turbo and to DC is applied at once and programmed; Apply All
shares Turbo with a checked chassis fan; a manual point dragged up is
undone, dragged again and applied; F10 saves "Zephy", and after the
restart the page shows the fans and the curve as they were left."""

import re
import time
import unittest

from vmtest import SETUP_GUID, MachineTest, drag, enter_setup

ENTERED = "Foyer: advanced mode shown"
FAN_RECORD = 24  # bytes of each fan in "Zephy"
CONTROL, MODE = 0, 1
DC_CONTROL = 2
TURBO = 2
MANUAL = 3
POINT_2_DC_PERCENT = 16
CURVE = re.compile(r"curve of mode (\d+), point 2 at (\d+),(\d+)")

# Places on the 1024 x 768 screen of the fan page and its pop-up.
CHA1_BUTTON = (76, 241)
DC_HALF = (343, 131)
TURBO_BUTTON = (560, 529)
APPLY_ALL = (424, 589)
EXIT = (943, 589)
CHA3_BUTTON = (76, 313)
MANUAL_BUTTON = (800, 529)
UNDO = (304, 589)
APPLY = (544, 589)
# The middle handle of the default manual curve, and 40 pixels above it.
POINT_2 = (560, 262)
POINT_2_RAISED = (560, 222)
CHASSIS_3_CHECK = (370, 396)  # the "On" half of an unchecked check
POPUP_OK = (492, 504)


class FanControlPage(MachineTest):
    advanced_mode_first = True

    @classmethod
    def click(cls, place, pause=1.5):
        cls.vm.click(*place)
        time.sleep(pause)

    @classmethod
    def curve(cls, after):
        """The last curve the page drew since after: mode and point 2."""
        found = CURVE.findall(cls.vm.trace()[after:])
        return tuple(int(value) for value in found[-1]) if found else None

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
            enter_setup(cls.vm, ENTERED, 0)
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
            time.sleep(1)
            cls.click(CHA3_BUTTON)
            cls.click(MANUAL_BUTTON)
            at = len(cls.vm.trace())
            cls.drafted = cls.curve(0)
            drag(cls.vm, POINT_2, POINT_2_RAISED)
            cls.dragged = cls.curve(at)
            cls.screen("dragged")
            at = len(cls.vm.trace())
            cls.click(UNDO)
            cls.undone = cls.curve(at)
            drag(cls.vm, POINT_2, POINT_2_RAISED)
            at = len(cls.vm.trace())
            cls.click(APPLY)
            cls.applied = cls.vm.wait_for_trace("Foyer: fan 17 applied", 10, after=at)
            cls.applied_curve = cls.curve(at)
            cls.screen("applied")
            cls.click(EXIT)
            cls.vm.key("F10")
            cls.vm.wait_for_trace("Foyer: save summary lists", 10)
            time.sleep(1)
            restart_at = len(cls.vm.trace())
            cls.vm.key("ret")
            enter_setup(cls.vm, ENTERED, restart_at)
            at = len(cls.vm.trace())
            cls.open_page(at)
            cls.click(CHA1_BUTTON)
            cls.restored = cls.vm.wait_for_trace("Foyer: fan 15 curve", 10, after=at)
            at = len(cls.vm.trace())
            cls.click(CHA3_BUTTON)
            cls.vm.wait_for_trace("Foyer: fan 17 curve", 10, after=at)
            cls.restored_curve = cls.curve(at)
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
        self.assertEqual(cha3[MODE], MANUAL)
        self.assertIn("curve of mode 2", self.restored)

    def test_a_dragged_point_is_undone_then_applied(self):
        self.assertEqual(self.drafted[0], MANUAL)
        self.assertLess(self.dragged[2], self.drafted[2] - 20, "the handle went up")
        self.assertEqual(self.undone, self.drafted)
        self.assertIn("mode 3, DC", self.applied)
        self.assertEqual(self.applied_curve[1:], self.dragged[1:])

    def test_the_applied_curve_comes_back_after_the_restart(self):
        _, data = self.variables[("Zephy", SETUP_GUID)]
        self.assertGreaterEqual(data[3 * FAN_RECORD + POINT_2_DC_PERCENT], 85)
        self.assertEqual(self.restored_curve[0], MANUAL)
        # Stored in whole degrees and percent: within a pixel of the drop.
        self.assertLessEqual(abs(self.restored_curve[2] - self.applied_curve[2]), 2)
        self.assertLessEqual(abs(self.restored_curve[1] - self.applied_curve[1]), 3)


if __name__ == "__main__":
    unittest.main()
