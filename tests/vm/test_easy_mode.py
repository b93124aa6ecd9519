"""The easy mode: the board's setup opens in it, with the processor, the
memory and the drives listed, the CPU temperature graphed as it changes
and the fans turning; F7 goes to the advanced mode, whose tabs the arrows
walk, and back. Dragging the second boot entry above
the first and stepping the performance mode with its right arrow, then F10
and Ok, restart the machine with "BootOrder" and byte 607 of "Setup"
changed to match. Screenshots stay in out/vm/EasyMode/."""

import time
import unittest

from vmtest import BOOT_TIMEOUT, SETUP_GUID, STORE_SETTLED, MachineTest, drag, enter_setup, rest_and_click

SHOWN = "Foyer: easy mode shown"
LEFT = "Foyer: easy mode left"
GLOBAL_GUID = "8be4df61-93ca-11d2-aa0d-00e098032b8c"
PERFORMANCE_MODE = 607  # in "Setup": 0 Power Saving, 1 Normal, 2 KELM Optimal
EASY_MODE_AT_ENTRY = 606

# Places on the easy mode's 1024 x 768 page (board/easy_mode).
PROCESSOR_LINE = (32, 134, 330, 152)
MEMORY_LINE = (32, 178, 330, 196)
DIMM_LINES = (32, 524, 330, 610)
SATA_LINES = (368, 112, 660, 306)
GRAPH = (32, 280, 320, 392)
FAN_ICONS = (368, 384, 388, 488)  # the four turning fans
FIRST_ENTRY = (848, 400)
SECOND_ENTRY = (848, 448)
NEXT_MODE = (964, 252)


def glyphs(screen, box):
    """Pixels of the box much lighter than any card colour."""
    return sum(1 for value in screen.crop(box).convert("L").getdata()
               if value > 140)


def differs(a, b, box):
    return list(a.crop(box).getdata()) != list(b.crop(box).getdata())


class EasyMode(MachineTest):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The store as a start leaves it, then the same store again.
        try:
            cls.vm.wait_for_trace(STORE_SETTLED, BOOT_TIMEOUT)
        finally:
            cls.vm.stop()
        cls.before = cls.vm.variables()
        cls.vm.fresh_vars = False
        cls.vm.start()
        try:
            enter_setup(cls.vm, SHOWN, pause=0.4)
            cls.shown = cls.vm.wait_for_trace(SHOWN, 20)
            time.sleep(1)
            cls.first = cls.screen("easy_mode")
            time.sleep(7)
            cls.later = cls.screen("easy_mode_later")
            at = len(cls.vm.trace())
            cls.vm.key("F7")
            cls.left = cls.vm.wait_for_trace(LEFT, 20, after=at)
            time.sleep(2)
            cls.screen("advanced_again")
            # The arrows walk the tabs from the one the setup came back to.
            cls.tabs = []
            for _ in range(2):
                at = len(cls.vm.trace())
                cls.vm.key("right")
                try:
                    cls.tabs.append(cls.vm.wait_for_trace("Foyer: form ", 10, after=at))
                except TimeoutError:
                    break
                time.sleep(1.5)
            at = len(cls.vm.trace())
            cls.vm.key("F7")
            cls.vm.wait_for_trace(SHOWN, 20, after=at)
            time.sleep(2)
            drag(cls.vm, SECOND_ENTRY, FIRST_ENTRY)
            rest_and_click(cls.vm, *NEXT_MODE)
            time.sleep(1.5)
            cls.screen("dragged_and_stepped")
            cls.vm.key("F10")
            cls.vm.wait_for_trace("Foyer: save summary lists", 10)
            time.sleep(1)
            cls.screen("summary")
            restart_at = len(cls.vm.trace())
            cls.vm.key("ret")
            cls.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT, after=restart_at)
        finally:
            cls.vm.stop()
        cls.after = cls.vm.variables()

    def test_setup_opens_in_the_easy_mode_and_f7_leaves_it(self):
        _, setup = self.before[("Setup", SETUP_GUID)]
        self.assertEqual(setup[EASY_MODE_AT_ENTRY], 1)
        self.assertIn(SHOWN, self.shown)
        self.assertIn(LEFT, self.left)

    def test_the_arrows_walk_the_advanced_modes_tabs_after_f7(self):
        self.assertEqual([line.split(" shown ")[-1] for line in self.tabs],
                         ["(OC Tweaker)", "(Advanced)"])

    def test_the_processor_memory_and_drives_are_listed(self):
        for name, box in (("processor", PROCESSOR_LINE), ("memory", MEMORY_LINE),
                          ("memory slots", DIMM_LINES), ("drives", SATA_LINES)):
            self.assertGreater(glyphs(self.first, box), 40, name)

    def test_the_temperature_graph_moves_and_the_fans_turn(self):
        self.assertTrue(differs(self.first, self.later, GRAPH), "the graph stood still")
        self.assertTrue(differs(self.first, self.later, FAN_ICONS), "the fans stood still")

    def test_the_dragged_order_is_saved(self):
        _, before = self.before[("BootOrder", GLOBAL_GUID)]
        _, after = self.after[("BootOrder", GLOBAL_GUID)]
        # The two entries swapped; the boot code may add options behind them.
        self.assertEqual(after[:4], before[2:4] + before[0:2])

    def test_no_boot_entry_is_lost_or_doubled(self):
        _, before = self.before[("BootOrder", GLOBAL_GUID)]
        _, after = self.after[("BootOrder", GLOBAL_GUID)]
        entries = [after[i:i + 2] for i in range(0, len(after), 2)]
        self.assertEqual(len(entries), len(set(entries)), "an entry is doubled")
        for i in range(0, len(before), 2):
            self.assertIn(before[i:i + 2], entries, "an entry is lost")

    def test_the_stepped_mode_is_saved(self):
        _, setup_before = self.before[("Setup", SETUP_GUID)]
        _, setup_after = self.after[("Setup", SETUP_GUID)]
        self.assertEqual(setup_before[PERFORMANCE_MODE], 1)
        self.assertEqual(setup_after[PERFORMANCE_MODE], 2)


if __name__ == "__main__":
    unittest.main()
