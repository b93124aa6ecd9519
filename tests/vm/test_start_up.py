"""The driver is dispatched from the board's volume and starts up."""

import re

from vmtest import BOOT_TIMEOUT, MachineTest

START_UP = [
    "Foyer: driver entry",
    "Foyer: engine strings registered: ",
    "Foyer: setup data loaded: ",
    "Foyer: console complete",
    "Foyer: start-up finished: ",
]


def settled_boot(lines):
    """The trace up to the driver's second entry (another test resets)."""
    entries = [i for i, line in enumerate(lines) if line == START_UP[0]]
    return lines[:entries[1]] if len(entries) > 1 else lines


class DriverStartUp(MachineTest):
    def test_start_up_is_traced_in_order_and_succeeds(self):
        self.vm.wait_for_trace(START_UP[-1], BOOT_TIMEOUT)
        lines = settled_boot(self.vm.trace().splitlines())
        positions = []
        for text in START_UP:
            found = [i for i, line in enumerate(lines) if line.startswith(text)]
            self.assertEqual(len(found), 1, f"{text!r} traced {len(found)} "
                             "times")
            positions.append(found[0])
        self.assertEqual(positions, sorted(positions), "out of order")

        def line(text):
            return lines[positions[START_UP.index(text)]]

        self.assertEqual(line("Foyer: engine strings registered: "),
                         "Foyer: engine strings registered: EFI_SUCCESS")
        self.assertEqual(line("Foyer: start-up finished: "),
                         "Foyer: start-up finished: EFI_SUCCESS")
        loaded = re.fullmatch(r"Foyer: setup data loaded: (\d+) pages, "
                              r"(\d+) variables",
                              line("Foyer: setup data loaded: "))
        self.assertIsNotNone(loaded, "setup data line malformed")

    def test_a_reset_starts_the_driver_again(self):
        self.vm.wait_for_trace(START_UP[-1], BOOT_TIMEOUT)
        before = len(self.vm.trace())
        self.vm.restart()
        for text in START_UP:
            self.vm.wait_for_trace(text, BOOT_TIMEOUT, after=before)
        self.assertEqual(self.vm.wait_for_trace(START_UP[-1], after=before),
                         "Foyer: start-up finished: EFI_SUCCESS")
