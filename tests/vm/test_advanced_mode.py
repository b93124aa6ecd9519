"""The advanced mode: Delete at POST opens the setup on the frame with the
board's top-level forms as tabs; a click on a tab opens its form, the
arrow keys move the focus among its rows, Enter on a link opens the linked
page with a link back named by the page's path, and Esc goes back a page.
Each page opened is traced as "Foyer: form <id> shown". Screenshots stay
in out/vm/AdvancedMode/."""

import time

from vmtest import MachineTest, enter_setup, rest_and_click

SCREEN = (1024, 768)
SHOWN = "Foyer: advanced mode shown"

# The frame's geometry and colours (board/advanced_mode, the theme).
PAGE = (0x0F, 0x13, 0x18)
BAR = (0x16, 0x1C, 0x23)
CARD = (0x1D, 0x25, 0x2E)
FOCUSED = (0x17, 0x43, 0x3E)
TAB_LEFT, TAB_WIDTH, TAB_STEP, TAB_TOP, TAB_HEIGHT = 44, 120, 124, 81, 29
ROW_LEFT, ROW_TOP, ROW_HEIGHT = 8, 119, 32
MONITOR = (844, 80, 1024, 688)
OC_TWEAKER_TAB = 2        # My Favorite, Main, OC Tweaker, Advanced, ...
ADVANCED_TAB = 3
OC_TWEAKER_FORM = 10008
# The first row's value on the OC Tweaker form: a one-of, whose list opens
# below it with rows of 24 pixels, the first option first.
VALUE_BOX = (520, ROW_TOP + 4, 800, ROW_TOP + ROW_HEIGHT - 4)
FIRST_OPTION = (660, ROW_TOP + ROW_HEIGHT + 10)
ADVANCED_FORM = 10009
STORAGE_FORM = 10045      # the second link of the Advanced form
ISCSI_ROW = 13            # the last driver link of the Advanced form
CLOSE = 10
SETTLE = 10.0


def near(pixel, colour):
    return all(abs(a - b) <= CLOSE for a, b in zip(pixel, colour))


def glyphs(screen, box):
    """Pixels of the box much lighter than any panel colour."""
    return sum(1 for value in screen.crop(box).convert("L").getdata()
               if value > 140)


def accent_pixels(screen, box):
    """Pixels of the box in the accent's hue (#3DD6B5 and its blends)."""
    return sum(1 for r, g, b in screen.crop(box).convert("RGB").getdata()
               if g > 120 and g - r > 60 and b - r > 40)


def tab_box(tab):
    left = TAB_LEFT + tab * TAB_STEP
    return (left, TAB_TOP, left + TAB_WIDTH, TAB_TOP + TAB_HEIGHT)


def row_focused(screen, index):
    top = ROW_TOP + index * ROW_HEIGHT
    return near(screen.getpixel((ROW_LEFT + 600, top + 4)), FOCUSED)


class AdvancedMode(MachineTest):
    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        enter_setup(cls.vm, SHOWN, settle=0, pause=0.4)

    def wait_for(self, label, condition):
        deadline = time.monotonic() + SETTLE
        while True:
            screen = self.screen(label)
            if condition(screen) or time.monotonic() > deadline:
                return screen
            time.sleep(0.3)

    def click(self, x, y):
        rest_and_click(self.vm, x, y)

    def shown(self, form, after):
        return self.vm.wait_for_trace(f"Foyer: form {form} shown", 20, after)

    def test_1_the_frame_holds_tabs_pages_and_the_monitor(self):
        screen = self.wait_for("entered", lambda s: near(s.getpixel((10, 10)), BAR))
        self.assertEqual(screen.size, SCREEN)
        self.assertTrue(near(screen.getpixel((10, 10)), BAR))
        self.assertTrue(near(screen.getpixel((20, 300)), CARD))
        # Six tab titles in the row, the monitor's labels on its panel.
        for tab in range(6):
            left = TAB_LEFT + tab * TAB_STEP
            box = (left, TAB_TOP, left + TAB_WIDTH, TAB_TOP + TAB_HEIGHT)
            self.assertGreater(glyphs(screen, box), 30, tab)
        self.assertGreater(glyphs(screen, MONITOR), 300)

    def test_2_mouse_and_keys_move_between_tabs_and_pages(self):
        mark = len(self.vm.trace())
        left = TAB_LEFT + ADVANCED_TAB * TAB_STEP
        self.click(left + TAB_WIDTH // 2, TAB_TOP + TAB_HEIGHT // 2)
        self.shown(ADVANCED_FORM, mark)
        # The tab keeps the focus; Down enters the page.
        self.vm.key("down")
        screen = self.wait_for("advanced", lambda s: row_focused(s, 0))
        self.assertTrue(row_focused(screen, 0))
        self.assertFalse(row_focused(screen, 1))

        self.vm.key("down")
        screen = self.wait_for("second-row", lambda s: row_focused(s, 1))
        self.assertTrue(row_focused(screen, 1))
        self.assertFalse(row_focused(screen, 0))

        mark = len(self.vm.trace())
        self.vm.key("ret")
        self.shown(STORAGE_FORM, mark)
        # The link back heads the page and takes the focus first.
        screen = self.wait_for("storage", lambda s: row_focused(s, 0) and not row_focused(s, 1))
        self.assertTrue(row_focused(screen, 0))
        self.assertFalse(row_focused(screen, 1))
        self.assertGreater(glyphs(screen, (ROW_LEFT, ROW_TOP, ROW_LEFT + 400,
                                           ROW_TOP + ROW_HEIGHT)), 100)

        mark = len(self.vm.trace())
        self.vm.key("esc")
        self.shown(ADVANCED_FORM, mark)
        # Back on the Advanced form, whose first row is a link again.
        screen = self.wait_for("back", lambda s: row_focused(s, 0))
        self.assertTrue(row_focused(screen, 0))


    def test_3_a_one_of_changes_by_keys_and_by_mouse(self):
        def value(screen):
            return screen.crop(VALUE_BOX).tobytes()

        mark = len(self.vm.trace())
        left = TAB_LEFT + OC_TWEAKER_TAB * TAB_STEP
        self.click(left + TAB_WIDTH // 2, TAB_TOP + TAB_HEIGHT // 2)
        self.shown(OC_TWEAKER_FORM, mark)
        self.vm.key("down")
        before = value(self.wait_for("one-of", lambda s: row_focused(s, 0)))
        # Keys: Enter opens the list, Down moves to the next option, Enter
        # chooses it.
        for key in ("ret", "down", "ret"):
            self.vm.key(key)
            time.sleep(0.5)
        by_keys = value(self.wait_for("one-of-keys", lambda s: value(s) != before))
        self.assertNotEqual(by_keys, before)
        # Mouse: a click opens the list, a click on its first option
        # chooses that.
        self.click((VALUE_BOX[0] + VALUE_BOX[2]) // 2, (VALUE_BOX[1] + VALUE_BOX[3]) // 2)
        time.sleep(1.0)
        self.screen("one-of-list")
        self.click(*FIRST_OPTION)
        by_mouse = value(self.wait_for("one-of-mouse", lambda s: value(s) not in (before, by_keys)))
        self.assertNotEqual(by_mouse, by_keys)
        self.assertNotEqual(by_mouse, before)

    def test_4_left_and_right_move_along_the_tabs_from_the_page(self):
        # From a row of the page, Right opens the next tab's form and Left
        # the one before; the current tab keeps the accent while the
        # focus is down on the page, and no other tab has it.
        mark = len(self.vm.trace())
        self.click(*[c // 2 for c in (tab_box(OC_TWEAKER_TAB)[0] * 2 + TAB_WIDTH,
                                      TAB_TOP * 2 + TAB_HEIGHT)])
        self.shown(OC_TWEAKER_FORM, mark)
        self.vm.key("down")
        self.wait_for("oc-row", lambda s: row_focused(s, 0))
        mark = len(self.vm.trace())
        self.vm.key("right")
        self.shown(ADVANCED_FORM, mark)
        # Down goes back to the row last focused on that page.
        self.vm.key("down")
        on_a_row = lambda s: any(row_focused(s, i) for i in range(8))
        screen = self.wait_for("advanced-row", on_a_row)
        self.assertTrue(on_a_row(screen))
        self.assertGreater(accent_pixels(screen, tab_box(ADVANCED_TAB)), 20)
        for other in (OC_TWEAKER_TAB, ADVANCED_TAB + 1):
            self.assertEqual(accent_pixels(screen, tab_box(other)), 0, other)
        mark = len(self.vm.trace())
        self.vm.key("left")
        self.shown(OC_TWEAKER_FORM, mark)

    def test_5_prompts_and_values_share_a_baseline(self):
        def ink_rows(screen, left, top):
            box = screen.crop((left, top, left + 12, top + ROW_HEIGHT)).convert("L")
            rows = [y for y in range(box.height)
                    if any(box.getpixel((x, y)) > 140 for x in range(box.width))]
            return rows[0], rows[-1]

        mark = len(self.vm.trace())
        box = tab_box(OC_TWEAKER_TAB)
        self.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        self.shown(OC_TWEAKER_FORM, mark)
        screen = self.screen("baselines")
        # The rows under the first hold a one-of each: the prompt's first
        # capital and the value's first capital end on the same line.
        for index in (1, 2, 3):
            top = ROW_TOP + index * ROW_HEIGHT
            prompt = ink_rows(screen, ROW_LEFT + 12, top)
            value = ink_rows(screen, VALUE_BOX[0], top)
            self.assertEqual(prompt[1], value[1], index)

    def test_6_a_pop_up_takes_the_pointer_until_it_closes(self):
        # F10's save summary is up: a click on a tab behind it opens
        # nothing. After Esc has closed it, the same click opens the tab.
        box = tab_box(ADVANCED_TAB)
        middle = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        self.vm.key("f10")
        time.sleep(2.0)
        mark = len(self.vm.trace())
        self.click(*middle)
        time.sleep(3.0)
        self.screen("summary-up")
        self.assertNotIn(f"Foyer: form {ADVANCED_FORM} shown", self.vm.trace()[mark:])
        self.vm.key("esc")
        time.sleep(1.5)
        mark = len(self.vm.trace())
        self.click(*middle)
        self.shown(ADVANCED_FORM, mark)

    def test_7_a_driver_link_opens_that_drivers_form(self):
        # The Advanced page lists the other drivers' formsets by their own
        # titles after its links; the last is the stock firmware's iSCSI
        # form. Its page opens with a link back to the Advanced page.
        mark = len(self.vm.trace())
        box = tab_box(ADVANCED_TAB)
        self.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        self.shown(ADVANCED_FORM, mark)
        time.sleep(1.0)
        mark = len(self.vm.trace())
        self.click(ROW_LEFT + 100, ROW_TOP + ISCSI_ROW * ROW_HEIGHT + ROW_HEIGHT // 2)
        line = self.vm.wait_for_trace("Foyer: form ", 20, mark)
        self.assertNotIn(f"form {ADVANCED_FORM} shown", line)
        screen = self.wait_for("driver-form", lambda s: row_focused(s, 0))
        self.assertTrue(row_focused(screen, 0))
        self.assertGreater(glyphs(screen, (ROW_LEFT, ROW_TOP, ROW_LEFT + 400, ROW_TOP + ROW_HEIGHT)), 100)
        mark = len(self.vm.trace())
        self.vm.key("esc")
        self.shown(ADVANCED_FORM, mark)


if __name__ == "__main__":
    import unittest
    unittest.main()
