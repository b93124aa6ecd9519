"""The board's system information in the virtual machine: the board's
information protocols load, and entering setup, which reads them and
scans the storage connectors, neither faults nor hangs the machine."""

import time

from vmtest import BOOT_TIMEOUT, MachineTest

ENTERED = "Foyer: graphical setup at "
# What the platform's exception handler writes before it halts.
FAULT = "Exception Type"


class SystemInformation(MachineTest):
    def test_information_protocols_load_and_the_machine_keeps_running(self):
        self.assertIn(": EFI_SUCCESS", self.vm.wait_for_trace(
            "Board: hardware monitor installed: ", BOOT_TIMEOUT))
        # The virtual processor's own brand string names it.
        line = self.vm.wait_for_trace("Board: processor information for ")
        self.assertTrue(line.endswith(": EFI_SUCCESS"), line)
        self.assertNotIn("for : ", line)

        self.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT)
        deadline = time.monotonic() + 60
        while ENTERED not in self.vm.trace():
            self.assertLess(time.monotonic(), deadline, "no setup entry")
            self.vm.key("F2")
            time.sleep(0.3)
        time.sleep(3)
        self.vm.key("Right")
        time.sleep(2)
        self.assertEqual(self.screen("in-setup").size, (1024, 768))
        self.assertNotIn(FAULT, self.vm.trace())
