"""F11 opens the tuning wizard over the advanced mode. Through its four
steps the usage and the cooler are chosen and an estimate is shown; Yes on
the notice has the platform apply the tuning once for those answers, the
answers are stored in "Setup", and the machine restarts.

The RAID driver's own form restarts into the wizard's RAID part, which
builds an Easy Backup volume on the first two SATA disks it listed and
restarts again."""

import time
import unittest

from vmtest import BOOT_TIMEOUT, SETUP_GUID, STORE_SETTLED, MachineTest, enter_setup

ENTERED = "Foyer: advanced mode shown"
TUNING_RECORD_GUID = "5b1e0a62-3f4c-4d7a-9e21-6c8b0d4f7a13"
RAID_VARIABLES_GUID = "c4d2b0e1-5a37-4f8c-9b61-2e7d3a9f0c45"
BOARD_GUID = "4034591c-48ea-4cdc-864f-e7cb61cfd0f2"
RAID1_LEVEL = 2
FIRST_TWO_DISKS = 0b11
SCENARIO_OFFSET, COOLER_OFFSET = 610, 611
GAMING = 2
WATER_COOLER = 2

# Places on the 1024 x 768 screen of the wizard: the choices in a column,
# "Next" at the same place on every step.
GAMING_BUTTON = (472, 280)
WATER_COOLER_BUTTON = (472, 320)
NEXT = (800, 704)
SATA_MODE_BUTTON = (472, 280)
EASY_BACKUP_BUTTON = (472, 240)
RAID1_BUTTON = (472, 240)
POPUP_YES = (632, 664)
VOLUME_INFO_BUTTON = (412, 704)
INFO_OK = (752, 664)

# The Advanced tab, and the row of the RAID driver's link on its page.
ADVANCED_TAB = (476, 95)
STORAGE_RAID_ROW = 15


class WizardMachine(MachineTest):
    """The wizard's steps by the pointer, each waited for by its trace."""

    advanced_mode_first = True

    @classmethod
    def step(cls, action, traced, label):
        """Does action, waits for the trace line and keeps a picture of the
        screen once the step is drawn."""
        at = len(cls.vm.trace())
        action()
        line = cls.vm.wait_for_trace(traced, 10, after=at)
        time.sleep(1)
        cls.screen(label)
        return line

    @classmethod
    def click(cls, place):
        def press():
            # The pointer rests on the button before the press, as a
            # hand's does: the setup samples the buttons once a turn.
            cls.vm.mouse_move(*place)
            time.sleep(0.5)
            cls.vm.click(*place)
        return press


class TuningWizard(WizardMachine):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            enter_setup(cls.vm, ENTERED, 0)
            cls.step(lambda: cls.vm.key("F11"), "tuning wizard step 1", "step1_system")
            cls.step(lambda: cls.vm.key("ret"), "tuning wizard step 2", "step2_usage")
            cls.step(cls.click(GAMING_BUTTON), "answers scenario 2, cooler 0", "step2_gaming")
            cls.step(cls.click(NEXT), "tuning wizard step 3", "step3_cooler")
            cls.step(cls.click(WATER_COOLER_BUTTON), "answers scenario 2, cooler 2", "step3_water")
            at = len(cls.vm.trace())
            cls.step(cls.click(NEXT), "tuning wizard step 4", "step4_estimate")
            cls.estimate = cls.vm.wait_for_trace("Foyer: tuning estimate", 10, after=at)
            cls.step(cls.click(NEXT), "tuning wizard asks before it applies", "notice")
            restart_at = len(cls.vm.trace())
            cls.vm.key("ret")
            cls.applied = cls.vm.wait_for_trace("Board: tuning applied", 10, after=restart_at)
            cls.vm.wait_for_trace(STORE_SETTLED, BOOT_TIMEOUT, after=restart_at)
            cls.after_restart = cls.vm.trace()[restart_at:]
        finally:
            cls.vm.stop()
        cls.variables = cls.vm.variables()

    def test_the_estimate_is_the_platforms_figure(self):
        self.assertIn("tuning estimate 1:", self.estimate)

    def test_the_tuning_is_applied_once_for_the_answers(self):
        self.assertIn("scenario 2, cooler 2: EFI_SUCCESS", self.applied)
        self.assertEqual(self.after_restart.count("Board: tuning applied"), 1)
        _, record = self.variables[("TuningApplied", TUNING_RECORD_GUID)]
        self.assertEqual(list(record), [GAMING, WATER_COOLER])

    def test_the_answers_are_stored(self):
        _, setup = self.variables[("Setup", SETUP_GUID)]
        self.assertEqual(setup[SCENARIO_OFFSET], GAMING)
        self.assertEqual(setup[COOLER_OFFSET], WATER_COOLER)

    def test_the_machine_restarts(self):
        # The reset starts the board's code again from its loader.
        self.assertIn("Foyer: console complete", self.after_restart.split("Board: tuning applied", 1)[1])


class RaidWizardFromTheDriversForm(WizardMachine):
    @classmethod
    def wait_for_raid_part(cls, after):
        """The setup opens the wizard's RAID part as it starts, and takes
        input once its frame is drawn."""
        cls.vm.wait_for_trace("RAID wizard step 1", BOOT_TIMEOUT, after=after)
        cls.vm.wait_for_trace(ENTERED, 30, after=after)
        time.sleep(2)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            enter_setup(cls.vm, ENTERED, 0)
            # A click that comes while the frame is still taking its first
            # turns can go unseen: click again until the page answers.
            at = len(cls.vm.trace())
            deadline = time.monotonic() + 30
            while "Foyer: form 10009 shown" not in cls.vm.trace()[at:]:
                if time.monotonic() > deadline:
                    raise TimeoutError("the Advanced tab did not open:\n" + cls.vm.trace()[-2000:])
                cls.click(ADVANCED_TAB)()
                time.sleep(3)
            for _ in range(1 + STORAGE_RAID_ROW):
                cls.vm.key("down")
                time.sleep(0.25)
            cls.step(lambda: cls.vm.key("ret"), "shown (Storage RAID)", "raid_driver_form")
            # The page opens on its link back; the action is the next row.
            cls.vm.key("down")
            time.sleep(0.5)
            restart_at = len(cls.vm.trace())
            cls.asked = cls.step(lambda: cls.vm.key("ret"), "Board: RAID wizard asked for", "raid_asked")
            cls.wait_for_raid_part(restart_at)
            cls.step(cls.click(SATA_MODE_BUTTON), "chose ports 1", "raid_ports")
            cls.disks = cls.step(cls.click(NEXT), "RAID wizard step 2", "raid_disks")
            cls.step(cls.click(NEXT), "RAID wizard step 3", "raid_function")
            cls.step(cls.click(EASY_BACKUP_BUTTON), "function 0", "raid_easy_backup")
            cls.step(cls.click(NEXT), "RAID wizard step 4", "raid_type")
            cls.step(cls.click(RAID1_BUTTON), "type 1", "raid_raid1")
            at = len(cls.vm.trace())
            cls.step(cls.click(NEXT), "RAID confirmation 1 shown", "raid_confirm_1")
            cls.step(cls.click(POPUP_YES), "RAID confirmation 2 shown", "raid_confirm_2")
            cls.click(POPUP_YES)()
            cls.created = cls.vm.wait_for_trace("RAID wizard create of type", 10, after=at)
            cls.confirmed = [cls.vm.wait_for_trace(f"RAID confirmation {n} on", 1, after=at) for n in (1, 2)]
            time.sleep(1)
            cls.screen("raid_result")
            done_at = len(cls.vm.trace())
            cls.click(POPUP_YES)()
            time.sleep(1)
            cls.vm.key("ret")
            cls.vm.wait_for_trace(STORE_SETTLED, BOOT_TIMEOUT, after=done_at)
        finally:
            cls.vm.stop()
        cls.variables = cls.vm.variables()
        # Back in the wizard, the disks step offers the new volume's
        # information.
        cls.vm.set_variable("WizardRaidFlag", BOARD_GUID, bytes([1]))
        cls.vm.fresh_vars = False
        cls.vm.start()
        try:
            cls.wait_for_raid_part(0)
            cls.step(cls.click(SATA_MODE_BUTTON), "chose ports 1", "raid_ports_again")
            cls.disks_after = cls.step(cls.click(NEXT), "RAID wizard step 2", "raid_disks_after")
            cls.info = cls.step(cls.click(VOLUME_INFO_BUTTON), "RAID volume information lists", "raid_volume_info")
            cls.click(INFO_OK)()
        finally:
            cls.vm.stop()

    def test_the_drivers_action_restarts_into_the_raid_part(self):
        self.assertIn("EFI_SUCCESS", self.asked)
        self.assertIn("4 matching disks", self.disks)
        _, flag = self.variables[("WizardRaidFlag", BOARD_GUID)]
        self.assertEqual(list(flag), [0])

    def test_both_confirmations_list_the_first_two_sata_disks(self):
        for line in self.confirmed:
            self.assertIn("on disks 0x3", line)

    def test_the_driver_built_raid1_on_exactly_those_disks(self):
        self.assertIn("type 1: 0", self.created)
        _, kept = self.variables[("RaidVolumes", RAID_VARIABLES_GUID)]
        self.assertEqual(list(kept[:2]), [RAID1_LEVEL, FIRST_TWO_DISKS])
        self.assertEqual(set(kept[3:]), {0})

    def test_the_volume_information_lists_the_new_volume(self):
        self.assertIn("lists volumes 0x1", self.info)


if __name__ == "__main__":
    unittest.main()
