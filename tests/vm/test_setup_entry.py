"""F2 at POST enters the graphical setup, which takes the 1024 x 768 mode
the board lists first."""

import time

from vmtest import BOOT_TIMEOUT, MachineTest

ENTERED = "Foyer: graphical setup at "


class GraphicalSetupEntry(MachineTest):
    advanced_mode_first = True

    def test_f2_at_post_opens_the_graphical_setup_at_1024_by_768(self):
        self.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT)
        # The POST keys are polled twice a second while the prompt shows.
        deadline = time.monotonic() + 60
        while ENTERED not in self.vm.trace():
            self.assertLess(time.monotonic(), deadline, "no setup entry")
            self.vm.key("F2")
            time.sleep(0.3)
        self.assertEqual(self.vm.wait_for_trace(ENTERED), ENTERED + "1024x768")
