"""The board's system information in the virtual machine: the board's
information protocols load, entering setup scans the storage connectors,
the monitor panel shows readings that drift, and nothing of it faults or
hangs the machine."""

import time

from vmtest import BOOT_TIMEOUT, MachineTest

ENTERED = "Foyer: graphical setup at "
STORAGE = "Foyer: storage lines: "
# What the platform's exception handler writes before it halts.
FAULT = "Exception Type"


class SystemInformation(MachineTest):
    advanced_mode_first = True

    def test_information_protocols_load_and_the_monitor_panel_follows_them(self):
        self.assertIn(": EFI_SUCCESS", self.vm.wait_for_trace(
            "Board: hardware monitor installed: ", BOOT_TIMEOUT))
        # The virtual processor's own brand string names it.
        line = self.vm.wait_for_trace("Board: processor information for ")
        self.assertTrue(line.endswith(": EFI_SUCCESS"), line)
        self.assertNotIn("for : ", line)

        self.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT)
        deadline = time.monotonic() + 60
        # Stop pressing once setup is on its way: F2 in setup loads the
        # previous values.
        while "Foyer: entering setup" not in self.vm.trace():
            self.assertLess(time.monotonic(), deadline, "no setup entry")
            self.vm.key("F2")
            time.sleep(0.3)
        self.vm.wait_for_trace(ENTERED, 60)
        line = self.vm.wait_for_trace(STORAGE, 30)
        # The virtual machine's processor is none of the board's, so the
        # scan stops before it reads a register of the board's chipset.
        self.assertIn("no SATA controller of this processor", line)

        # The monitor panel on the right refreshes a reading every 200 ms:
        # the readings drift, so the panel changes while setup sits still.
        self.vm.wait_for_trace("Foyer: advanced mode shown", 30)
        time.sleep(5)
        first = self.screen("monitor-1")
        time.sleep(4)
        second = self.screen("monitor-2")
        self.assertEqual(first.size, (1024, 768))
        panel = (840, 140, 1024, 510)
        self.assertNotEqual(first.crop(panel).tobytes(),
                            second.crop(panel).tobytes())
        self.assertNotIn(FAULT, self.vm.trace())
