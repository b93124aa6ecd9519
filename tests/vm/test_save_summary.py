"""F10 in the advanced mode lists the setting changed by mouse as
"prompt [old]->[new]"; its Ok saves, records the list with a time stamp
in "BiosEventLog" and restarts the machine. After the restart the value
is kept, and the frame's "Last Modified" button lists the stamp and the
change."""

import re
import time
import unittest

from vmtest import BOOT_TIMEOUT, MachineTest

ENTERED = "Foyer: advanced mode shown"
SETUP_GUID = "ec87d643-eba4-4bb5-a1e5-3f3e36b20da9"
BOARD_GUID = "4034591c-48ea-4cdc-864f-e7cb61cfd0f2"
SR_IOV_OFFSET = 56  # "SR-IOV Support" in "Setup"
CHANGE = "SR-IOV Support [Disabled]->[Enabled]"
STAMP = re.compile(r"^\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\]$")

# Places on the 1024 x 768 screen of the advanced mode.
ADVANCED_TAB = (467, 94)
ONBOARD_DEVICES_LINK = (95, 194)
SR_IOV_VALUE = (650, 388)
ENABLED_OPTION = (550, 441)
LAST_MODIFIED = (610, 719)


class SaveSummaryAndChangeLog(MachineTest):
    @classmethod
    def enter_setup(cls, after):
        """Delete at POST until the advanced mode is shown (again)."""
        cls.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT, after=after)
        deadline = time.monotonic() + 60
        while ENTERED not in cls.vm.trace()[after:]:
            if time.monotonic() > deadline:
                raise AssertionError("setup was not entered")
            cls.vm.key("delete")
            time.sleep(0.3)
        time.sleep(2)

    @classmethod
    def click(cls, place, pause=1.0):
        cls.vm.click(*place)
        time.sleep(pause)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.enter_setup(0)
            cls.click(ADVANCED_TAB)
            cls.vm.wait_for_trace("Foyer: form ", 10)
            cls.click(ONBOARD_DEVICES_LINK, 2.0)
            cls.click(SR_IOV_VALUE)
            cls.click(ENABLED_OPTION)
            cls.vm.key("F10")
            cls.summary_line = cls.vm.wait_for_trace("Foyer: save summary lists", 10)
            time.sleep(1)
            cls.screen("summary")
            # "Ok" has the focus.
            restart_at = len(cls.vm.trace())
            cls.vm.key("ret")
            cls.written_line = cls.vm.wait_for_trace("Foyer: change log written:", 10)
            cls.enter_setup(restart_at)
            cls.click(LAST_MODIFIED, 2.0)
            cls.log_line = cls.vm.wait_for_trace("Foyer: change log lists", 10, after=restart_at)
            cls.screen("last_modified")
        finally:
            cls.vm.stop()
        cls.variables = cls.vm.variables()

    def test_f10_lists_the_one_change(self):
        self.assertIn("save summary lists 1 changes", self.summary_line)

    def test_ok_records_the_stamp_and_the_change(self):
        self.assertIn("EFI_SUCCESS", self.written_line)
        attributes, data = self.variables[("BiosEventLog", BOARD_GUID)]
        self.assertEqual(attributes, 7)
        lines = data.decode("utf-16-le").split("\0")
        self.assertEqual(lines[-1], "", "every string ends with its NUL")
        self.assertRegex(lines[0], STAMP)
        self.assertEqual(lines[1:-1], [CHANGE])

    def test_the_value_is_kept_after_the_restart(self):
        _, data = self.variables[("Setup", SETUP_GUID)]
        self.assertEqual(data[SR_IOV_OFFSET], 1)

    def test_last_modified_lists_the_stamp_and_the_change(self):
        self.assertIn("change log lists 2 lines", self.log_line)


if __name__ == "__main__":
    unittest.main()
