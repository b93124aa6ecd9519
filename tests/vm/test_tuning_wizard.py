"""F11 opens the tuning wizard over the advanced mode. Through its four
steps the usage and the cooler are chosen and an estimate is shown; Yes on
the notice has the platform apply the tuning once for those answers, the
answers are stored in "Setup", and the machine restarts."""

import time
import unittest

from vmtest import BOOT_TIMEOUT, STORE_SETTLED, MachineTest

ENTERED = "Foyer: advanced mode shown"
SETUP_GUID = "ec87d643-eba4-4bb5-a1e5-3f3e36b20da9"
TUNING_RECORD_GUID = "5b1e0a62-3f4c-4d7a-9e21-6c8b0d4f7a13"
SCENARIO_OFFSET, COOLER_OFFSET = 610, 611
GAMING = 2
WATER_COOLER = 2

# Places on the 1024 x 768 screen of the wizard: the choices in a column,
# "Next" at the same place on every step.
GAMING_BUTTON = (472, 280)
WATER_COOLER_BUTTON = (472, 320)
NEXT = (800, 704)


def enter_setup(vm, after):
    vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT, after=after)
    deadline = time.monotonic() + 60
    while ENTERED not in vm.trace()[after:]:
        if time.monotonic() > deadline:
            raise AssertionError("setup was not entered")
        vm.key("delete")
        time.sleep(0.3)
    # The frame takes keys once its first page is drawn.
    time.sleep(2)


class TuningWizard(MachineTest):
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

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            enter_setup(cls.vm, 0)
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


if __name__ == "__main__":
    unittest.main()
