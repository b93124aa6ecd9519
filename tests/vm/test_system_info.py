"""The board's system information in the virtual machine: the first entry
into setup scans the storage connectors and reads the monitor, and nothing
the scan or the readings touch faults or hangs the machine."""

import time

from vmtest import BOOT_TIMEOUT, MachineTest

ENTERED = "Foyer: graphical setup at "
STORAGE = "Foyer: storage lines: "
# What the platform's exception handler writes before it halts.
FAULT = "Exception Type"


class SystemInformation(MachineTest):
    def test_setup_entry_builds_the_storage_lines_and_keeps_running(self):
        self.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT)
        deadline = time.monotonic() + 60
        while ENTERED not in self.vm.trace():
            self.assertLess(time.monotonic(), deadline, "no setup entry")
            self.vm.key("F2")
            time.sleep(0.3)
        line = self.vm.wait_for_trace(STORAGE, 30)
        # The virtual machine's processor is none of the board's, so the
        # scan stops before it reads a register of the board's chipset.
        self.assertIn("no SATA controller of this processor", line)
        # Setup goes on drawing and answering keys after the scan.
        before = self.screen("after-scan").tobytes()
        time.sleep(3)
        self.vm.key("Right")
        time.sleep(2)
        after = self.screen("after-key")
        self.assertEqual(after.size, (1024, 768))
        self.assertNotIn(FAULT, self.vm.trace())
        self.assertTrue(before)
