"""F10 in the advanced mode lists the setting changed by mouse as
"prompt [old]->[new]"; its Ok saves, records the list with a time stamp
in "BiosEventLog" and restarts the machine. After the restart the value
is kept, and the frame's "Last Modified" button lists the stamp and the
change. F1 shows the keys; F5 and F2 load the defaults and the previous
values; leaving without saving (Esc, then the front page's Leave) leaves
every variable as it was."""

import re
import time
import unittest

from vmtest import (BOARD_EFI, BOOT_TIMEOUT, SETUP_GUID, MachineTest, Vm, clear_easy_mode_at_entry, enter_setup,
                    require, settle_store)

ENTERED = "Foyer: advanced mode shown"
BOARD_GUID = "4034591c-48ea-4cdc-864f-e7cb61cfd0f2"
ADVANCED_FORM = 10009
SR_IOV_OFFSET = 56  # "SR-IOV Support" in "Setup"
CHANGE = "SR-IOV Support [Disabled]->[Enabled]"
STAMP = re.compile(r"^\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\]$")

# Places on the 1024 x 768 screen of the advanced mode.
ADVANCED_TAB = (467, 94)
ONBOARD_DEVICES_LINK = (95, 194)
SR_IOV_VALUE = (650, 388)
ENABLED_OPTION = (550, 441)
LAST_MODIFIED = (610, 719)
# The front page's second button, "Leave", in the table's order.
FRONT_PAGE_LEAVE = (348, 320)


def click(vm, place, pause=1.0):
    vm.click(*place)
    time.sleep(pause)


def enable_sr_iov(vm):
    """The Advanced tab, its onboard devices, and "Enabled" in the
    drop-down of SR-IOV Support."""
    click(vm, ADVANCED_TAB)
    click(vm, ONBOARD_DEVICES_LINK, 2.0)
    click(vm, SR_IOV_VALUE)
    click(vm, ENABLED_OPTION)


class SaveSummaryAndChangeLog(MachineTest):
    advanced_mode_first = True

    @classmethod
    def click(cls, place, pause=1.0):
        click(cls.vm, place, pause)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            enter_setup(cls.vm, ENTERED, 0)
            enable_sr_iov(cls.vm)
            cls.vm.key("F10")
            cls.summary_line = cls.vm.wait_for_trace("Foyer: save summary lists", 10)
            time.sleep(1)
            cls.screen("summary")
            # "Ok" has the focus.
            restart_at = len(cls.vm.trace())
            cls.vm.key("ret")
            cls.written_line = cls.vm.wait_for_trace("Foyer: change log written:", 10)
            enter_setup(cls.vm, ENTERED, restart_at)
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


class KeysDefaultsAndDiscard(unittest.TestCase):
    @classmethod
    def confirm(cls, key, traced, label):
        """Presses the key, waits for its pop-up, keeps a picture of it in
        out/vm/<class>/<label>.png and answers "Ok"."""
        at = len(cls.vm.trace())
        cls.vm.key(key)
        cls.asked.append(cls.vm.wait_for_trace(traced, 10, after=at))
        time.sleep(1)
        cls.vm.screen().save(f"{cls.vm.folder}/{label}.png", "PNG")
        cls.vm.key("ret")
        cls.done.append(cls.vm.wait_for_trace("confirmed", 10, after=at))
        time.sleep(1)

    @classmethod
    def setUpClass(cls):
        require(BOARD_EFI)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI)
        cls.asked, cls.done = [], []
        # The store as a start leaves it, before setup is entered.
        settle_store(cls.vm)
        clear_easy_mode_at_entry(cls.vm)
        cls.before = cls.vm.variables()
        cls.vm.start()
        try:
            enter_setup(cls.vm, ENTERED, 0)
            cls.confirm("F1", "Foyer: general help shown", "general_help")
            enable_sr_iov(cls.vm)
            cls.confirm("F5", "asked to confirm action", "load_defaults")
            cls.confirm("F2", "asked to confirm action", "load_previous")
            enable_sr_iov(cls.vm)
            # Esc goes back from the onboard devices to their tab, and there
            # asks to leave without saving.
            back_at = len(cls.vm.trace())
            cls.vm.key("esc")
            cls.vm.wait_for_trace(f"Foyer: form {ADVANCED_FORM} shown", 10, after=back_at)
            time.sleep(1)
            left_at = len(cls.vm.trace())
            cls.confirm("esc", "asked to confirm action", "leave")
            # Its Ok comes back to the front page with the values as they
            # were; the front page's Leave ends the run. With nothing on
            # the disk to boot, the boot flow comes back to setup.
            cls.vm.wait_for_trace("Foyer: front page shown", 10, after=left_at)
            time.sleep(1)
            cls.vm.screen().save(f"{cls.vm.folder}/front_page.png", "PNG")
            cls.vm.click(*FRONT_PAGE_LEAVE)
            cls.vm.wait_for_trace("Foyer: entering setup", BOOT_TIMEOUT, after=left_at)
        finally:
            cls.vm.stop()
        cls.after = cls.vm.variables()

    def test_f1_f5_f2_and_esc_ask_and_carry_out_their_actions(self):
        self.assertIn("general help shown", self.asked[0])
        self.assertEqual([line.split("action ")[-1] for line in self.asked[1:]],
                         ["5", "4", "16"])
        self.assertEqual([line.split("action ")[-1] for line in self.done],
                         ["20 confirmed", "5 confirmed", "4 confirmed", "16 confirmed"])

    def test_leaving_without_saving_keeps_every_variable(self):
        for key in ((name, guid) for name, guid in self.before if guid in (SETUP_GUID, BOARD_GUID)):
            self.assertEqual(self.after.get(key), self.before[key], key)
        self.assertNotIn(("BiosEventLog", BOARD_GUID), self.after)


if __name__ == "__main__":
    unittest.main()
