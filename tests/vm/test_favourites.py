"""The favourites tab: on a machine whose store has no favourites yet, the
board's default favourites are the rows of the "My Favorite" tab, each the
real setting with its value beside it. Screenshots stay in
out/vm/Favourites/."""

import time

from vmtest import BOOT_TIMEOUT, MachineTest

SCREEN = (1024, 768)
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
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT)
        deadline = time.monotonic() + 60
        while SHOWN not in cls.vm.trace():
            if time.monotonic() > deadline:
                raise TimeoutError("setup was not entered:\n"
                                   + cls.vm.trace()[-2000:])
            cls.vm.key("delete")
            time.sleep(0.4)

    def test_the_tab_lists_the_default_favourites_with_their_values(self):
        after = len(self.vm.trace())
        x, y = TAB_LEFT + TAB_WIDTH // 2, TAB_TOP + TAB_HEIGHT // 2
        self.vm.mouse_move(x, y, SCREEN)
        time.sleep(0.5)
        self.vm.click(x, y, size=SCREEN)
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
