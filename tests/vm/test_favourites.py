"""The favourites tab: on a machine whose store has no favourites yet, the
board's default favourites are the rows of the "My Favorite" tab, each the
real setting with its value beside it. And the favourites page: F3, Enter
on a setting of the tree adds it; after a save and a restart the tab lists
it, and a change made there is a change of the setting itself, saved as
such. Delete removes one favourite, "Delete All" the rest. Screenshots stay
in out/vm/Favourites/ and out/vm/FavouritesPage/."""

import re
import time

from vmtest import BOOT_TIMEOUT, SCREEN, SETUP_GUID, STORE_SETTLED, MachineTest, enter_setup, rest_and_click

SHOWN = "Foyer: advanced mode shown"
FAVOURITES_FORM = 10002
TAB_LEFT, TAB_WIDTH, TAB_TOP, TAB_HEIGHT = 44, 120, 81, 29
ROW_LEFT, ROW_TOP, ROW_HEIGHT = 8, 119, 32
# The prompt and the value halves of a row.
PROMPT_RIGHT, VALUE_LEFT, VALUE_RIGHT = 500, 520, 800


def glyphs(screen, box):
    """Pixels of the box much lighter than any panel colour."""
    return sum(1 for value in screen.crop(box).convert("L").getdata()
               if value > 140)


class Favourites(MachineTest):
    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        enter_setup(cls.vm, SHOWN, settle=0, pause=0.4)

    def test_the_tab_lists_the_default_favourites_with_their_values(self):
        after = len(self.vm.trace())
        x, y = TAB_LEFT + TAB_WIDTH // 2, TAB_TOP + TAB_HEIGHT // 2
        rest_and_click(self.vm, x, y)
        self.vm.wait_for_trace(f"Foyer: form {FAVOURITES_FORM} shown", 20,
                               after)
        # The pointer goes out of the rows' way.
        self.vm.mouse_move(900, 740, SCREEN)
        time.sleep(1.0)
        screen = self.screen("favourites")
        # The first rows each hold a prompt and a value.
        for row in range(2):
            top = ROW_TOP + row * ROW_HEIGHT
            self.assertGreater(
                glyphs(screen, (ROW_LEFT + 10, top, PROMPT_RIGHT,
                                top + ROW_HEIGHT)), 30, row)
            self.assertGreater(
                glyphs(screen, (VALUE_LEFT, top, VALUE_RIGHT,
                                top + ROW_HEIGHT)), 10, row)


BOARD_GUID = "4034591c-48ea-4cdc-864f-e7cb61cfd0f2"
PERFORMANCE_MODE = 607  # "Performance Mode" in "Setup", Normal (1) at first
OC_TWEAKER_FORM = 10008
# On the favourites page: the form tabs down the left, the favourites on
# the right, the bottom buttons under them.
PAGE_OC_TWEAKER_TAB = (60, 127)
FIRST_FAVOURITE = (700, 95)
DELETE_ALL = (710, 664)
ADDED = re.compile(r"Foyer: favourite added, form (\d+) question (\d+), (\d+) favourites")


def click(vm, x, y, pause=1.0):
    rest_and_click(vm, x, y)
    time.sleep(pause)


class FavouritesPage(MachineTest):
    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        vm = cls.vm
        try:
            enter_setup(vm, SHOWN, 0, pause=0.4)
            mark = len(vm.trace())
            vm.key("f3")
            vm.wait_for_trace("Foyer: favourites page shown", 20, mark)
            time.sleep(1.0)
            # The OC Tweaker's tree; its first setting, Performance Mode,
            # has the focus.
            click(vm, *PAGE_OC_TWEAKER_TAB)
            mark = len(vm.trace())
            vm.key("ret")
            cls.added = vm.wait_for_trace("Foyer: favourite added", 20, mark)
            cls.screen("added")
            vm.key("esc")
            time.sleep(1.0)

            restart = len(vm.trace())
            vm.key("f10")
            vm.wait_for_trace("Foyer: save summary lists", 10, restart)
            time.sleep(1.0)
            vm.key("ret")
            enter_setup(vm, SHOWN, restart, pause=0.4)

            # The tab lists the favourite after the others; its value box
            # opens the list of choices, Down and Enter take the next one.
            found = ADDED.search(cls.added)
            cls.rows = int(found.group(3)) if found else 0
            mark = len(vm.trace())
            click(vm, TAB_LEFT + TAB_WIDTH // 2, TAB_TOP + TAB_HEIGHT // 2)
            vm.wait_for_trace(f"Foyer: form {FAVOURITES_FORM} shown", 20, mark)
            cls.screen("tab")
            row_y = ROW_TOP + (cls.rows - 1) * ROW_HEIGHT + ROW_HEIGHT // 2
            click(vm, 650, row_y)
            vm.key("down")
            time.sleep(0.5)
            vm.key("ret")
            time.sleep(1.0)
            cls.screen("edited")

            # Delete on a favourite, then Delete All.
            mark = len(vm.trace())
            vm.key("f3")
            vm.wait_for_trace("Foyer: favourites page shown", 20, mark)
            time.sleep(1.0)
            click(vm, *FIRST_FAVOURITE)
            mark = len(vm.trace())
            vm.key("delete")
            cls.removed = vm.wait_for_trace("Foyer: favourite removed", 20, mark)
            mark = len(vm.trace())
            click(vm, *DELETE_ALL)
            cls.deleted = vm.wait_for_trace("Foyer: favourites deleted", 20, mark)
            cls.screen("deleted")
            vm.key("esc")
            time.sleep(1.0)

            # Saved: the change made on the tab is the setting's own.
            restart = len(vm.trace())
            vm.key("f10")
            cls.summary = vm.wait_for_trace("Foyer: save summary lists", 10, restart)
            time.sleep(1.0)
            vm.key("ret")
            vm.wait_for_trace(STORE_SETTLED, BOOT_TIMEOUT, restart)
        finally:
            vm.stop()
        cls.variables = cls.vm.variables()

    def test_enter_on_the_tree_adds_the_setting(self):
        found = ADDED.search(self.added)
        self.assertIsNotNone(found, self.added)
        self.assertEqual(int(found.group(1)), OC_TWEAKER_FORM)

    def test_the_tab_edits_the_real_setting(self):
        self.assertIn("save summary lists 1 changes", self.summary)
        _, data = self.variables[("Setup", SETUP_GUID)]
        self.assertEqual(data[PERFORMANCE_MODE], 2)

    def test_delete_removes_one_and_delete_all_the_rest(self):
        self.assertIn(f"{self.rows - 1} favourites", self.removed)
        self.assertIn("0 favourites", self.deleted)
        _, flag = self.variables[("CheckFavDelAll", BOARD_GUID)]
        self.assertEqual(flag, b"\x01")
        # The empty list is what the save stored.
        self.assertNotIn(("Pinls", BOARD_GUID), self.variables)


if __name__ == "__main__":
    import unittest
    unittest.main()
