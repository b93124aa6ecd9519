"""F2 at POST loads every formset of the HII database before the setup
shows: none is skipped as malformed, each one of the setup class has
pages, and every question that keeps its value in a driver's store or in
a UEFI variable that exists has its current value cached. The per-formset
lines of the trace add up to its totals."""

import re

from vmtest import MachineTest, enter_setup

LOADED = re.compile(r"Foyer: forms loaded: (\d+) formsets, (\d+) pages, "
                    r"(\d+) questions")
FORMSET = re.compile(r"Foyer: formset ([0-9A-Fa-f-]{36}) class (\d+): "
                     r"(\d+) pages, (\d+) questions, (\d+) stored, "
                     r"(\d+) with values")
PASSED_OVER = re.compile(r"Foyer: formset ([0-9A-Fa-f-]{36}) passed over")
SKIPPED = "Foyer: malformed forms package skipped"


class FormsLoadOnSetupEntry(MachineTest):
    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The POST keys are polled twice a second while the prompt shows.
        enter_setup(cls.vm, "Foyer: forms loaded:", settle=0, key="F2")
        cls.totals = LOADED.search(
            cls.vm.wait_for_trace("Foyer: forms loaded:"))
        # The setup's pages load the forms again once it shows; the lines
        # that add up to the first totals are the ones before them.
        trace = cls.vm.trace()
        first = LOADED.search(trace)
        cls.trace = trace[:first.end()] if first else trace

    def test_every_setup_formset_loads_with_pages_and_questions(self):
        self.assertIsNotNone(self.totals)
        formsets, pages, questions = map(int, self.totals.groups())
        self.assertNotIn(SKIPPED, self.trace)
        self.assertNotIn("Unrecoverable", self.trace)
        lines = FORMSET.findall(self.trace)
        passed_over = PASSED_OVER.findall(self.trace)
        self.assertGreaterEqual(len(lines), 1)
        self.assertEqual(len(lines) + len(passed_over), formsets)
        for guid, _, own_pages, own_questions, stored, _ in lines:
            with self.subTest(guid):
                self.assertGreaterEqual(int(own_pages), 1)
                self.assertLessEqual(int(stored), int(own_questions))
        self.assertEqual(sum(int(line[2]) for line in lines), pages)
        self.assertEqual(sum(int(line[3]) for line in lines), questions)
        self.assertGreater(questions, 0)

    def test_every_stored_question_has_its_current_value(self):
        lines = FORMSET.findall(self.trace)
        self.assertGreater(sum(int(line[4]) for line in lines), 0)
        for guid, _, _, _, stored, valued in lines:
            with self.subTest(guid):
                self.assertEqual(int(valued), int(stored))

    def test_the_setup_opens_after_the_load(self):
        self.vm.wait_for_trace("Foyer: graphical setup at ", 30)
        loaded = self.vm.trace().index("Foyer: forms loaded:")
        self.assertLess(loaded, self.vm.trace().index(
            "Foyer: graphical setup at "))
        self.assertTrue(self.vm.running())
