"""Driver Health in the setup: the board's storage driver reports its one
controller as needing a repair. Advanced > Driver Health lists the driver;
choosing it lists its controller, which reads "Repair Required"; choosing
the controller repairs it once, and the page then reads "Healthy".
Screenshots stay in out/vm/DriverHealthPages/."""

import time

from vmtest import BOOT_TIMEOUT, MachineTest, enter_setup, rest_and_click

SCREEN = (1024, 768)
SHOWN = "Foyer: advanced mode shown"
TAB_LEFT, TAB_WIDTH, TAB_STEP, TAB_TOP, TAB_HEIGHT = 44, 120, 124, 81, 29
ROW_LEFT, ROW_TOP, ROW_HEIGHT = 8, 119, 32
ADVANCED_TAB = 3
ADVANCED_FORM = 10009
DRIVER_HEALTH_FORM = 10600
DEVICES_FORM = 10601
# The Driver Health link is the Advanced form's last row, after its own
# links, the stock firmware's formsets and its settings.
MOST_ROWS = 40
REPAIR = "Board: driver health repair"
SETTLE = 10.0


def ink(screen, box):
    """Pixels of the box much lighter than any panel colour."""
    return sum(1 for value in screen.crop(box).convert("L").getdata()
               if value > 140)


def row_box(index):
    top = ROW_TOP + index * ROW_HEIGHT
    return (ROW_LEFT, top, ROW_LEFT + 800, top + ROW_HEIGHT)


class DriverHealthPages(MachineTest):
    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.vm.wait_for_trace("Board: driver health ready", BOOT_TIMEOUT)
        enter_setup(cls.vm, SHOWN, settle=0, pause=0.4)

    def settled(self, label):
        """The screen once two looks in a row agree."""
        deadline = time.monotonic() + SETTLE
        earlier = None
        while True:
            screen = self.screen(label)
            still = screen.tobytes()
            if still == earlier or time.monotonic() > deadline:
                return screen
            earlier = still
            time.sleep(0.4)

    def shown(self, form, after):
        return self.vm.wait_for_trace(f"Foyer: form {form} shown", 20, after)

    def test_the_controller_is_repaired_once_and_then_reads_healthy(self):
        mark = len(self.vm.trace())
        left = TAB_LEFT + ADVANCED_TAB * TAB_STEP
        rest_and_click(self.vm, left + TAB_WIDTH // 2, TAB_TOP + TAB_HEIGHT // 2)
        self.shown(ADVANCED_FORM, mark)
        time.sleep(1.0)
        # The tab keeps the focus; the first Down enters the page, and Down
        # changes nothing once the focus is on the last row.
        earlier = None
        for _ in range(MOST_ROWS):
            self.vm.key("down")
            screen = self.settled("advanced-last-row").tobytes()
            if screen == earlier:
                break
            earlier = screen
        mark = len(self.vm.trace())
        self.vm.key("ret")
        self.shown(DRIVER_HEALTH_FORM, mark)

        # The link back heads the page; the driver's row follows it.
        self.settled("drivers")
        self.vm.key("down")
        time.sleep(0.5)
        mark = len(self.vm.trace())
        self.vm.key("ret")
        listed = self.vm.wait_for_trace("Foyer: driver health driver 0 lists", 20, mark)
        self.assertIn("lists 1 controllers", listed)
        self.shown(DEVICES_FORM, mark)
        self.vm.wait_for_trace("Foyer: driver health controller reads status 1", 20, mark)
        before = self.settled("repair-required")
        self.assertNotIn(REPAIR, self.vm.trace())

        self.vm.key("down")
        time.sleep(0.5)
        mark = len(self.vm.trace())
        self.vm.key("ret")
        chosen = self.vm.wait_for_trace("Foyer: driver health controller 0 chosen", 20, mark)
        self.assertIn("status 1", chosen)
        self.vm.wait_for_trace(f"{REPAIR} 1", 20, mark)
        self.vm.wait_for_trace("Foyer: driver health controller reads status 0", 20, mark)
        self.shown(DEVICES_FORM, mark)
        after = self.settled("healthy")
        self.assertNotIn(f"{REPAIR} 2", self.vm.trace())
        # "Healthy" is a much shorter text than "Repair Required".
        self.assertGreater(ink(before, row_box(1)), ink(after, row_box(1)) + 100)


if __name__ == "__main__":
    import unittest
    unittest.main()
